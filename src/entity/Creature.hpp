#pragma once
// Battle classes beside the armature-based combatants that nothing in the game
// creates: the empty bases ArmatureCreature and Creature, and MobileCreature,
// the moving sprite entity, with its path follower Driver. Driver steps like
// ArmatureDriver but orders its owner by window height and moves it only
// where the shell's barrier map lets it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Armature.hpp"
#include "core/Entity.hpp"
#include "entity/PathDriver.hpp"
#include "utils/timer.hpp"

class ArmatureCreature : public Armature {};

class Creature : public Entity {};

class MobileCreature;

// Orders its owner by the window height and steps only where the shell's
// barrier map lets it; the owner's move follows either way.
class Driver : public PathDriver<MobileCreature, Driver> {
public:
    using PathDriver::PathDriver;
    void reorder(MobileCreature& owner, double y);
    bool mayStand(const Position& p) const;
};

class MobileCreature : public Creature {
public:
    MobileCreature();
    ~MobileCreature() override;
    void on_enter_world() override;
    void on_leave_world() override;
    void update() override;
    void face_target(double x, double y);
    void setSpeed(double s) { m_speed = s; }
    // Runs after every attack animation: the sprite model plays it once and calls back.
    void attack_cb_fun();
    void update_animation();
    void set_direction(int) {}
    void set_state(const std::string& state);
    void on_move_to(double, double) {}
    void move(double x, double y);
    void move_by_touch(double x, double y);
    void setisBeHoud(bool on) { isBeHoud = on; }
    bool getisBeHoud() const { return isBeHoud; }
    virtual bool getInstop() const { return false; }
    virtual void continue_() {}

    double m_speed = 50;
    std::string m_state;
    bool isBeHoud = false;
    int m_direction = 1;
    double m_globalZ = 0;
    std::unique_ptr<Driver> m_driver;
};
