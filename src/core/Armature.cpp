/*
 * Keeps battle objects listed by id and gives them their display nodes. A class registers a
 * factory under a type name; creation looks it up, fills in the new object, lists it and then
 * tells it that it has entered the world. Destroying reverses this and parks the object in a
 * graveyard that a frame poller empties.
 */
#include "core/Armature.hpp"

#include "core/LayerManager.hpp"
#include "engine/engine.hpp"

Armature::Armature() {
    if (LayerManager::exists()) m_parent = LayerManager::instance().get_layer_model();
}

Armature::~Armature() = default;

void Armature::create(const std::string& name) {
    m_armature = eng::ArmatureNode::create(name, "CUI/Armature/");
    if (m_parent) m_parent->addChild(m_armature, 10);
}

void Armature::on_enter_world() { m_in_world = true; }

void Armature::on_leave_world() {
    m_in_world = false;
    // The node leaves the scene before the reference is dropped; afterwards there would be nothing
    // to call.
    if (m_armature) m_armature->removeFromParent();
    set_armature(nullptr);
}

void Armature::set_position(float x, float y) {
    m_position.x = x;
    m_position.y = y;
    if (m_armature) m_armature->setPosition(x, y);
}

void Armature::play_animation(const std::string& name) {
    eng::log(name);
    if (m_armature) m_armature->play(name);
}

std::map<std::string, ArmatureManager::Factory>& ArmatureManager::factories() {
    // Built on first use, so a type can register during static initialization, whatever the order
    // of the source files.
    static std::map<std::string, Factory> f;
    return f;
}

void ArmatureManager::registerType(const std::string& name, Factory f) { factories()[name] = std::move(f); }
bool ArmatureManager::hasType(const std::string& name) { return factories().count(name) != 0; }

ArmatureManager::ArmatureManager() {
    init();
    poller_ = eng::director().addFramePoller([this] { collect(); });
}

ArmatureManager::~ArmatureManager() {
    if (eng::Engine::hasCurrent()) eng::director().removeFramePoller(poller_);
}

void ArmatureManager::init() {
    armatures.clear();
    armature_id_begin = 0;
    player.reset();
}

int ArmatureManager::create_armature(const std::string& type, const ArmatureParams& params) {
    armature_id_begin += 1;
    return create_armature_by_id(armature_id_begin, type, params);
}

int ArmatureManager::create_armature_by_id(int id, const std::string& type, const ArmatureParams& params) {
    if (armatures.count(id)) return 0;
    auto it = factories().find(type);
    if (it == factories().end()) throw UnknownArmatureType("no battle object type '" + type + "'");
    std::shared_ptr<Armature> obj = it->second();
    // playerSet_ survives init(), so no later object is recorded here even after the first has
    // gone.
    if (player.expired() && !playerSet_) {
        player = obj;
        playerSet_ = true;
    }
    obj->m_id = id;
    obj->m_armature_type = type;
    obj->armaturefile = params.armaturefile;
    if (params.parent) obj->set_parent(params.parent);
    armatures[id] = obj;
    // Called last, so an override already finds its id, its parent and itself in the registry.
    obj->on_enter_world();
    return id;
}

void ArmatureManager::destroy_armature(int id) {
    eng::log("1:" + std::to_string(id));
    auto it = armatures.find(id);
    if (it == armatures.end()) return;
    eng::log("2:" + std::to_string(id));
    std::shared_ptr<Armature> obj = it->second;
    obj->on_leave_world();
    // on_leave_world may have destroyed others: look the id up again.
    it = armatures.find(id);
    // The comparison with obj spares a new object that has taken the same id meanwhile.
    if (it != armatures.end() && it->second == obj) armatures.erase(it);
    graveyard_.push_back(std::move(obj));
}

void ArmatureManager::destroy_allarmature() {
    // The ids are copied because destroying erases from the map being walked.
    std::vector<int> ids;
    for (auto& [id, o] : armatures) ids.push_back(id);
    for (int id : ids) destroy_armature(id);
    armature_id_begin = 0;
}

void ArmatureManager::collect() {
    // Moved out first, so a destructor that destroys more objects fills a fresh list for the next
    // call.
    auto g = std::move(graveyard_);
    graveyard_.clear();
}
