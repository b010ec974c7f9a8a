#pragma once
// The facade through which the game reaches the world core: the armature
// registry, frame effects, the world clock and the shell's singletons.
#include <memory>
#include <string>

#include "core/Armature.hpp"
#include "core/Camera.hpp"
#include "core/Entity.hpp"
#include "core/Effect.hpp"
#include "core/Singleton.hpp"
#include "utils/timer.hpp"

// The world clock: its tick runs every 0.01 s from load to the program's end and does nothing.
class States : public Singleton<States> {
public:
    States();
    void tick(float) {}
    double game_time = 0;
    double game_addlife_time = 0;

private:
    timer tick_;
};

namespace GameWorld {
// Loads the world core: the clock, layers, registries, audio, shell flags and the key layer.
void load();
bool loaded();

int create_armature(const std::string& type, const ArmatureParams& params = {});
void destroy_armature(int id);
void destroy_allarmature();
ArmatureManager::Registry& armatures();
std::shared_ptr<Effect> effect(const std::string& name);
std::shared_ptr<Model> model(const std::string& name);
double game_time();

// The entity registry, the player and the camera (no play path uses them).
int create_entity(const std::string& type, const EntityParams& params = {});
void destroy_entity(int id);
void destroy_allentity();
const std::map<int, EntityPtr>& entities();
EntityPtr player(EntityPtr e = nullptr);
CameraPtr create_camera();
CameraPtr camera(CameraPtr c = nullptr);
}  // namespace GameWorld
