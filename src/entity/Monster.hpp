#pragma once
// A ground monster drawn by a frame-animated sprite instead of an armature.
// Nothing creates one: it always zig-zags wide, stops one point short of its
// attack point, and a shot only plays a splash on it.
#include <string>
#include <vector>

#include "entity/Creature.hpp"

struct MonsterConfig;

class Monster : public MobileCreature {
public:
    void set_field(const std::string& name, const std::any& value) override;
    void on_enter_world() override;
    void on_leave_world() override;
    void set_AttackPosition(double x, double y) { attack_position = {x, y}; }
    void setTypeID(int id);
    void update() override;
    void updateLifeTime() {}
    // Plays the splash where a shot lands inside its picture; no damage.
    void isBeShoot(eng::Vec2 p);
    void Instop() { instop = true; }
    void continue_() override { instop = false; }
    bool getInstop() const override { return instop; }

    std::string model;  // the effect frame module it is drawn from
    int ID = 0;
    const MonsterConfig* m_monsterCF = nullptr;
    int moveRule[2] = {500, 0};
    std::vector<Position> move_path;
    Position attack_position;
    eng::Size sence_size;
    timer m_timer, m_lifeTimer;
    bool instop = false;
};
