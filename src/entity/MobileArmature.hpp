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
#include "utils/timer.hpp"

class Hero;
class Mercenary;
class MobileArmature;
struct MonsterConfig;

// The local draw order of an object standing at backdrop height y: nearer
// (smaller y) is drawn over farther, and shots pick the greatest.
int depthOrder(double y);

class ArmatureDriver {
public:
    static constexpr double sc_mindis = 5;  // arrival distance

    explicit ArmatureDriver(MobileArmature* owner);
    ~ArmatureDriver();
    ArmatureDriver(const ArmatureDriver&) = delete;
    ArmatureDriver& operator=(const ArmatureDriver&) = delete;

    // A move order over the points in order.
    void move_by_piexl_path(std::vector<Position> path);
    void move_by_touch_path(std::vector<Position> path);
    // One step; runs every frame from the driver's own timer.
    void update();
    void stop();
    void destroy();

    MobileArmature* m_owner = nullptr;
    std::vector<Position> m_path;
    bool m_moving = false;
    double m_last_time_check = 0;
    timer m_timer;

private:
    void order(std::vector<Position> path, const char* state);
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
    virtual bool getInstop() const = 0;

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
};
