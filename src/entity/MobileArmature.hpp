#pragma once
// The battle objects that move over the battlefield (ground monsters,
// missiles, bonus targets): an armature with a speed, an animation state and
// a path follower that steps it a fixed distance every frame towards its
// target and keeps its draw order in line with its depth.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Armature.hpp"
#include "core/Position.hpp"
#include "entity/PathDriver.hpp"
#include "utils/timer.hpp"

class Hero;
class Mercenary;
class MobileArmature;
struct MonsterConfig;

// The local draw order of an object standing at backdrop height y: nearer
// (smaller y) is drawn over farther, and shots pick the greatest.
int depthOrder(double y);

// Orders its owner's node within the backdrop by depth; every point may be stood on.
class ArmatureDriver : public PathDriver<MobileArmature, ArmatureDriver> {
public:
    using PathDriver::PathDriver;
    void reorder(MobileArmature& owner, double y);
    bool mayStand(const Position&) const { return true; }
};

class MobileArmature : public Armature {
public:
    MobileArmature();
    ~MobileArmature() override;

    void on_enter_world() override;
    void on_leave_world() override;
    void setSpeed(double speed) { m_speed = speed; }
    void set_state(const std::string& state);
    void update_animation();
    void attack_cb_fun();
    void move(double x, double y);
    void move_by_touch(double x, double y);
    void face_target(double x, double y);
    void setisBeHoud(bool on) { isBeHoud = on; }
    bool getisBeHoud() const { return isBeHoud; }
    // Nothing of its own: the classes below have their per-frame updates.
    virtual void update();
    void set_direction(int) {}
    void on_move_to(double, double) {}
    // True while the object is paused or dying: the follower leaves it alone.
    virtual bool getInstop() const { return instop; }

    // What the battle manager asks of every object it spawns and shoots at.
    virtual void set_AttackPosition(double x, double y) { attack_position = {x, y}; }
    virtual void setTypeID(int id) = 0;
    // Does a shot at this backdrop point hit it?
    virtual bool isBeShoot(eng::Vec2 p) const = 0;
    // A hit of the player's gun at the point; without a point, a grenade blast.
    virtual void Hurt(std::optional<eng::Vec2> p, const Hero* gun) = 0;
    virtual void Hurt_by_mercenary(const Mercenary& m) = 0;
    virtual void pause() = 0;
    virtual void Continue() = 0;

    double m_speed = 50;
    std::string m_state;
    bool isBeHoud = false;
    int m_direction = 1;
    std::unique_ptr<ArmatureDriver> m_driver;

    int ID = 0;  // the monster id it was made for
    const MonsterConfig* m_monsterCF = nullptr;
    double blood = 0;
    Position attack_position;
    // The draw order the grenade effect is put at (set once, at entry).
    double m_globalZ = 0;
    bool instop = false;

protected:
    // The flying objects' hit test: a circle of radius 40 unscaled units
    // around the centre of the armature's box; never at scale 0.
    bool insideCentreCircle(eng::Vec2 p) const;
    // The flying objects' pause and resume: a dying one keeps its stop flag.
    void freeze();
    void unfreeze();
    // Dying: the death animation, stopped for good, fading out over the
    // seconds and then leaving the registry.
    void fadeAway(double seconds);
};
