/*
 * Runs a flying object in one of two modes chosen by run_in_or_out: a missile that grows and hurts
 * the hero on arrival, or a target that shrinks and pays a reward once its blood is gone. The
 * timer calls update, which derives scale, shade and speed from z and feeds the driver one
 * waypoint at a time; when none is left, Attack ends the flight. Hits end it earlier, through
 * Death for a missile and kill for a target. The mode, the attack point and world entry must come
 * before setTypeID, which uses all three.
 */
#include "entity/Projectile.hpp"

#include <algorithm>
#include <cmath>

#include "config/action_config.hpp"
#include "core/GameWorld.hpp"
#include "data/data_monsterConfig.hpp"
#include "entity/BattleMarks.hpp"
#include "entity/Hero.hpp"
#include "entity/Mercenary.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "manager/GameSenceManager.hpp"

namespace {
GameSenceManager& battle() { return GameSenceManager::instance(); }
}  // namespace

void Projectile::registerType() {
    ArmatureManager::registerType("Projectile", [] { return std::make_shared<Projectile>(); });
}

Projectile::~Projectile() = default;

void Projectile::on_enter_world() {
    MobileArmature::on_enter_world();
    m_armature = eng::ArmatureNode::create(armaturefile, "CUI/Armature/");
    if (m_parent) m_parent->addChild(m_armature, 10);
    m_armature->setScale(0);
    play_animation(m_state);
    if (m_parent) sence_size = m_parent->getContentSize();
    m_timer.start(0, [this](float) { update(); });
    instop = false;
    const double winH = eng::director().getWinSize().height;
    m_globalZ = std::floor((winH - m_position.y) / 20) * 0.04;
}

void Projectile::on_leave_world() {
    MobileArmature::on_leave_world();
    m_timer.stop();
}

void Projectile::setTypeID(int id) {
    ID = id;
    m_monsterCF = findMonster(id);
    if (!m_monsterCF) {
        eng::log(eng::strfmt("Projectile:setTypeID: no monster %d; it leaves the battle", id));
        GameWorld::destroy_armature(m_id);
        return;
    }
    harm = m_monsterCF->harm;
    if (run_in_or_out) {
        z = 180;
        blood = m_monsterCF->blood;
    } else {
        z = 0;
        blood = 100;  // no hit lowers a missile's
    }
    const double H = sence_size.height;
    // Both waypoints share the attack point's x; in a scene 640 high they lie at y 512 and then y
    // 370.
    move_path = {{attack_position.x, 4 * H / 5}, {attack_position.x, H / 2 + 50}};
}

void Projectile::update() {
    if (!m_armature) return;
    // z 0 gives scale 0.1, z 180 gives 1.9, and from z 200 on it stays at 2.1.
    m_armature->setScale(float(std::min(z / 100.0, 2.0) + 0.1));
    const auto c = uint8_t(std::min(z + 30, 255));
    m_armature->setColor({c, c, c});
    setSpeed(speed * z / 5 + 50);
    if (instop) return;
    if (m_driver && m_driver->m_moving) {
        // In flight z changes only while the driver moves, so a halted object keeps its size.
        if (run_in_or_out) z = std::max(z - 1, 0);
        else z += 1;
        return;
    }
    if (move_path.empty()) {
        Attack();
        return;
    }
    d_p = move_path.front();
    move_path.erase(move_path.begin());
    move(d_p.x, d_p.y);
}

void Projectile::Attack() {
    // A bonus target at the end of its flight has escaped.
    if (!run_in_or_out) battle().Attack_hero(harm);
    Death();
}

void Projectile::Death() {
    if (m_state == action_config::STATE_DIE) return;  // one fade, one removal
    fadeAway(0.5);
}

void Projectile::pause() { freeze(); }

void Projectile::Continue() { unfreeze(); }

bool Projectile::isBeShoot(eng::Vec2 p) const { return insideCentreCircle(p); }

void Projectile::kill(bool label) {
    auto& m = battle();
    m.set_destroy_monster_num(m.get_destroy_monster_num() + 1);
    const MonsterConfig& r = *m_monsterCF;
    m.Destroy_monster_reward(r.deathRrewardDollar, r.deathRrewardEXP, 0);
    Death();
    if (label) {
        const float s = m_armature ? m_armature->getScale() : 0;
        battleMarks::floatCash(m_parent, {m_position.x, m_position.y}, {m_position.x, m_position.y + 30 * s}, 0.6f * s,
                               r.deathRrewardDollar);
    }
}

void Projectile::Hurt(std::optional<eng::Vec2> p, const Hero* gun) {
    if (!run_in_or_out) {
        // Shot down or blown up: no reward, no kill.
        Death();
        return;
    }
    // A target already shot down is still fading; this keeps further hits from paying its reward
    // again.
    if (blood <= 0 || !m_monsterCF) return;
    if (!p) {
        blood = 0;
    } else {
        const double M = 1 + battle().getComboHarm() / 100.0;
        const double crit = battleMarks::roll() <= (gun ? gun->Crit : 0) ? 1.5 : 1;
        // bodyDefenseValue multiplies the damage, so a larger value means a weaker target: harm
        // 20, value 0.5, a critical hit and a combo bonus of 10 take 20 * 0.5 * 1.5 * 1.1 = 16.5
        // blood.
        blood -= (gun ? gun->harm : 0) * m_monsterCF->bodyDefenseValue * crit * M;
        battleMarks::playSound(m_monsterCF->attackSound);
    }
    if (blood <= 0) kill(true);
}

void Projectile::Hurt_by_mercenary(const Mercenary& merc) {
    if (blood <= 0 || !m_monsterCF) return;
    // The accuracy roll comes before the mode check, so a mercenary can miss a missile, while Hurt
    // brings one down without a roll.
    if (!(merc.accuracy1 > battleMarks::roll())) return;
    if (!run_in_or_out) {
        Death();
        return;
    }
    blood -= merc.harm * m_monsterCF->bodyDefenseValue;
    battleMarks::playSound(m_monsterCF->attackSound);
    // Pays the same reward as a kill by the gun, but without the floating cash label.
    if (blood <= 0) kill(false);
}
