#pragma once
// The flying battle object: a thrower's missile, which rises and comes down
// at the player, growing, and strikes on arrival unless shot down; or, in a
// bonus level, a bonus target, which comes in near and large and flies away,
// shrinking and darkening, escaping at the end unless shot down for its reward.
#include <vector>

#include "entity/MobileArmature.hpp"

class Projectile : public MobileArmature {
public:
    static void registerType();
    ~Projectile() override;

    void on_enter_world() override;
    void on_leave_world() override;
    void setIn_or_Out(bool target) { run_in_or_out = target; }
    void setTypeID(int id) override;
    void update() override;
    void Attack();
    void Death();
    void pause() override;
    void Continue() override;
    bool isBeShoot(eng::Vec2 p) const override;
    void Hurt(std::optional<eng::Vec2> p, const Hero* gun) override;
    void Hurt_by_mercenary(const Mercenary& m) override;

    bool run_in_or_out = false;  // false a missile, true a bonus target
    double harm = 0;
    int z = 0;  // nearness: rises while a missile flies, falls while a target does
    double speed = 10;
    std::vector<Position> move_path;
    Position d_p;
    eng::Size sence_size;
    timer m_timer;

private:
    void kill(bool label);
};
