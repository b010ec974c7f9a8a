#include "core/GameWorld.hpp"

#include "core/AudioManager.hpp"
#include "core/GameListener.hpp"
#include "core/GameManager.hpp"
#include "core/LayerManager.hpp"
#include "utils/KeypadMainLayer.hpp"

States::States() {
    tick_.start(0.01, [this](float dt) { tick(dt); });
}

void GameWorld::load() {
    // In load order: the clock, the layers, the registries, audio, the shell flags, the key layer.
    States::instance();
    LayerManager::instance();
    ArmatureManager::instance();
    GameListener::instance();
    AudioManager::instance();
    GameManager::instance().init();
    KeypadMainLayer::instance().init();
}

bool GameWorld::loaded() { return States::exists() && ArmatureManager::exists() && KeypadMainLayer::exists(); }

int GameWorld::create_armature(const std::string& type, const ArmatureParams& params) {
    return ArmatureManager::instance().create_armature(type, params);
}
void GameWorld::destroy_armature(int id) { ArmatureManager::instance().destroy_armature(id); }
void GameWorld::destroy_allarmature() { ArmatureManager::instance().destroy_allarmature(); }
ArmatureManager::Registry& GameWorld::armatures() { return ArmatureManager::instance().armatures; }
std::shared_ptr<Effect> GameWorld::effect(const std::string& name) { return std::make_shared<Effect>(name); }
std::shared_ptr<Model> GameWorld::model(const std::string& name) { return std::make_shared<Model>(name); }
double GameWorld::game_time() { return States::exists() ? States::instance().game_time : 0; }
