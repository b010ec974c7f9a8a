/*
 * Passes calls from free functions on to the singletons that hold the registries, the camera and
 * the clock, and keeps no data of its own. load comes first: it touches the singletons in a fixed
 * order and initializes the shell flags and the key layer. Effects and models are different from
 * entities, as they are handed to the caller without being listed in a registry here.
 */
#include "core/GameWorld.hpp"

#include "core/AudioManager.hpp"
#include "core/GameListener.hpp"
#include "core/GameMap.hpp"
#include "core/GameManager.hpp"
#include "core/LayerManager.hpp"
#include "utils/KeypadMainLayer.hpp"

States::States() {
    // The lambda captures this, so the object must stay at one address for as long as the timer
    // runs.
    tick_.start(0.01, [this](float dt) { tick(dt); });
}

void GameWorld::load() {
    // In load order: the clock, the layers, the registries, audio, the shell flags, the key layer.
    States::instance();
    // This does not build the layers; that takes LayerManager::init with a root node.
    LayerManager::instance();
    BarrierMapManager::instance();
    EntityManager::instance();
    ArmatureManager::instance();
    CameraManager::instance();
    GameListener::instance();
    AudioManager::instance();
    // Clears only the UINum value; the flags in the preference store are left as they are.
    GameManager::instance().init();
    KeypadMainLayer::instance().init();
}

// Asks exists() and not instance(), so that the question does not itself create a singleton.
bool GameWorld::loaded() { return States::exists() && ArmatureManager::exists() && KeypadMainLayer::exists(); }

int GameWorld::create_armature(const std::string& type, const ArmatureParams& params) {
    return ArmatureManager::instance().create_armature(type, params);
}
void GameWorld::destroy_armature(int id) { ArmatureManager::instance().destroy_armature(id); }
void GameWorld::destroy_allarmature() { ArmatureManager::instance().destroy_allarmature(); }
ArmatureManager::Registry& GameWorld::armatures() { return ArmatureManager::instance().armatures; }
std::shared_ptr<Effect> GameWorld::effect(const std::string& name) { return std::make_shared<Effect>(name); }
std::shared_ptr<Model> GameWorld::model(const std::string& name) { return std::make_shared<Model>(name); }
// Gives 0 while there is no clock.
double GameWorld::game_time() { return States::exists() ? States::instance().game_time : 0; }

int GameWorld::create_entity(const std::string& type, const EntityParams& params) {
    return EntityManager::instance().create_entity(type, params);
}
void GameWorld::destroy_entity(int id) { EntityManager::instance().destroy_entity(id); }
void GameWorld::destroy_allentity() { EntityManager::instance().destroy_all_entity(); }
const std::map<int, EntityPtr>& GameWorld::entities() { return EntityManager::instance().get_entities(); }
EntityPtr GameWorld::player(EntityPtr e) {
    // A null argument makes this a plain read, so the player cannot be cleared through this call.
    // camera() below follows the same pattern.
    if (e) EntityManager::instance().set_player(std::move(e));
    return EntityManager::instance().get_player();
}
CameraPtr GameWorld::create_camera() { return CameraManager::instance().create_camera(); }
CameraPtr GameWorld::camera(CameraPtr c) {
    if (c) CameraManager::instance().set_current_camera(std::move(c));
    return CameraManager::instance().get_current_camera();
}
