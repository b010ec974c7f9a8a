/*
 * Keeps game objects in a table by integer id and runs them through their life. A factory found by
 * type name makes the object, its fields and parent are set, it is listed, and then it is told
 * that it has entered the world. On destruction the object first leaves the world and drops its
 * model, and then its entry goes. An entity holds its own position and passes position and
 * animation requests on to its model when it has one. A type has to be registered before the first
 * creation that names it.
 */
#include "core/Entity.hpp"

#include <stdexcept>

#include "core/LayerManager.hpp"
#include "engine/log.hpp"
#include "utils/gameutils.hpp"

Entity::Entity() {
    // Without a layer manager the parent stays null until set_parent is called.
    if (LayerManager::exists()) m_parent = LayerManager::instance().get_layer_model();
}

Entity::~Entity() = default;

void Entity::on_enter_world() { m_in_world = true; }

void Entity::on_leave_world() {
    m_in_world = false;
    if (m_model) {
        m_model->remove_sprite();
        // The base set_model destroys the old model and leaves m_model empty, so leaving twice
        // finds nothing more to take down.
        set_model(nullptr);
    }
}

void Entity::set_position(double x, double y) {
    m_position.x = x;
    m_position.y = y;
    if (m_model) m_model->set_position(float(x), float(y));
}

eng::Sprite* Entity::get_real_sprite() const { return m_model ? m_model->get_real_sprite() : nullptr; }

void Entity::set_model(std::shared_ptr<Model> model) {
    if (m_model) m_model->destroy();
    m_model = std::move(model);
    // Only the parent is handed over here; m_position reaches the new model at the next
    // set_position.
    if (m_model) m_model->set_parent(m_parent);
}

void Entity::play_animation(const std::string& name, bool once, std::function<void()> callback) {
    // Without a model the callback is dropped uncalled, yet the request is still logged.
    if (m_model) m_model->play(name, once, std::move(callback));
    eng::log(eng::strfmt("play_animation %s %s", m_entity_type.c_str(), name.c_str()));
}

// --- registry ----------------------------------------------------------------------

std::map<std::string, EntityManager::Factory>& EntityManager::factories() {
    // Built on first use, so register_type works even from a static initializer in another source
    // file, whatever the order of initialization.
    static std::map<std::string, Factory> f;
    return f;
}

void EntityManager::register_type(const std::string& type, Factory make) { factories()[type] = std::move(make); }

bool EntityManager::has_type(const std::string& type) { return factories().count(type) != 0; }

void EntityManager::init() {
    entities.clear();
    entity_id_begin = 0;
    player.reset();
}

int EntityManager::create_entity(const std::string& type, const EntityParams& params) {
    int id = ++entity_id_begin;
    create_entity_by_id(id, type, params);
    return id;
}

std::optional<int> EntityManager::create_entity_by_id(int id, const std::string& type, const EntityParams& params) {
    // Tested before the type, so a taken id gives nothing even when the type is unknown.
    if (entities.count(id)) return std::nullopt;
    auto f = factories().find(type);
    if (f == factories().end() || !f->second) throw std::invalid_argument("no entity class named '" + type + "'");
    EntityPtr e = f->second();
    if (!e) throw std::invalid_argument("the entity class '" + type + "' made nothing");
    if (!player) player = e;
    e->m_id = id;
    e->m_entity_type = type;
    // The fields go through the class, so they cannot rename the entity.
    for (const auto& [name, value] : params.fields) e->set_field(name, value);
    // A null parent in the parameters keeps the one chosen by the constructor.
    if (params.parent) e->set_parent(params.parent);
    // Listed before the hook runs, so on_enter_world can already find the entity through
    // get_entity.
    entities[id] = e;
    e->on_enter_world();
    return id;
}

void EntityManager::destroy_entity(int id) {
    eng::log("1:" + std::to_string(id));
    auto it = entities.find(id);
    if (it == entities.end()) return;
    eng::log("2:" + std::to_string(id));
    EntityPtr e = it->second;  // alive until it has left the world
    e->on_leave_world();
    // Erased by id and not through the iterator, which would be invalid if on_leave_world had
    // already removed this entry.
    entities.erase(id);
}

void EntityManager::destroy_all_entity() {
    std::vector<int> ids;
    // The ids are copied first because destroy_entity erases from the map that this loop walks.
    for (const auto& kv : entities) ids.push_back(kv.first);
    for (int id : ids) destroy_entity(id);
}

EntityPtr EntityManager::get_entity(int id) const {
    auto it = entities.find(id);
    return it == entities.end() ? nullptr : it->second;
}

void EntityManager::update() {
    // A monster's update may destroy entities: walk the ids present now.
    std::vector<int> ids;
    for (const auto& kv : entities)
        if (kv.second->m_entity_type == "Monster") ids.push_back(kv.first);
    // An entity destroyed earlier in this pass is looked up as null and skipped. The local pointer
    // keeps the running one alive even if it destroys itself, and monsters made meanwhile wait for
    // the next call.
    for (int id : ids)
        if (EntityPtr e = get_entity(id)) e->update();
}

std::vector<int> EntityManager::get_targetid_in_circle(double cx, double cy, double r) const {
    std::vector<int> out;
    // The map is walked in key order, so the ids come out ascending.
    for (const auto& [id, e] : entities) {
        if (player && e->m_id == player->m_id) continue;
        if (gameutils::is_point_in_circle(e->m_position.x, e->m_position.y, cx, cy, r)) out.push_back(id);
    }
    return out;
}
