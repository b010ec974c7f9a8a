#pragma once
// The ground monster of campaign and endless levels: it walks, zig-zags or
// jumps from the far edge to its attack point, growing as it nears, or stands
// where it appeared and throws; at its attack point it strikes on its attack
// period. A gold runner runs sideways to an edge instead and leaves. Shots are
// tested against the body outline and head circle of the frame its animation
// last named; it dies with its reward, drop and counters.
#include <memory>
#include <string>
#include <vector>

#include "entity/MobileArmature.hpp"
#include "entity/MonsterHitTest.hpp"
#include "engine/ui/widgets.hpp"

class Zombie : public MobileArmature {
public:
    static void registerType();
    ~Zombie() override;

    void on_enter_world() override;
    void on_leave_world() override;
    void setTypeID(int id) override;
    void update() override;
    void updateLifeTime();
    void FrameEvent(const std::string& event);
    void Attack();
    void pause() override;
    void Continue() override;

    bool isBeShoot(eng::Vec2 p) const override;
    bool is_inBody(double x, double y) const;
    void Hurt(std::optional<eng::Vec2> p, const Hero* gun) override;
    void Hurt_by_mercenary(const Mercenary& m) override;
    void Death();

    // Kinds of monster, told by the record.
    bool isGoldRunner() const;
    bool isJumper() const;
    bool isZigzag() const;
    bool isThrower() const;
    bool isBoss() const;
    // At the end of its path and no jump under way: where it attacks.
    bool standsAtAttackPoint() const;
    double fullBlood() const;
    float scale() const;

    std::vector<Position> move_path;
    Position d_p;
    eng::Size sence_size;
    timer m_timer, mLife_timer;
    std::unique_ptr<timer> attack_timer;
    bool jumping = false;
    bool jumpPoint = false;
    int g = 0;
    monsterHit::MonsterShapes shapes;
    std::shared_ptr<eng::ui::LoadingBar> bloodBar;
    int gold_reward_indext = 1;

private:
    void jump();
    void startAttackTimer();
    void payGold();
    void hitBar();
    // After any hit: the bar flashes; at 0 the monster dies with its death sound.
    void afterHit();
    eng::Node* sence() const { return m_parent; }
};
