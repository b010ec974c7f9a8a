/*
 * Drives a ground monster from entry to death through a list of waypoints and a few flags.
 * setTypeID binds the record and fills move_path; update, run by m_timer, takes one waypoint at a
 * time and starts the attack timer once none is left. That timer only switches to the attack
 * animation: FrameEvent, called at named frames, does the harm, steps the jump flags and selects
 * the hit shapes. Hurt and Hurt_by_mercenary lower blood and lead to Death, which pays out and
 * drops the attack timer.
 */
#include "entity/Zombie.hpp"

#include <algorithm>
#include <cmath>

#include "config/action_config.hpp"
#include "core/GameWorld.hpp"
#include "data/data_monsterConfig.hpp"
#include "entity/BattleMarks.hpp"
#include "entity/Hero.hpp"
#include "entity/Mercenary.hpp"
#include "entity/MonsterRules.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "core/AudioManager.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"

namespace {
GameSenceManager& battle() { return GameSenceManager::instance(); }

}  // namespace

void Zombie::registerType() {
    ArmatureManager::registerType("Zombie", [] { return std::make_shared<Zombie>(); });
}

Zombie::~Zombie() = default;

// The five kind tests answer false while no record is bound, so they may be asked before setTypeID
// has run.
bool Zombie::isGoldRunner() const { return m_monsterCF && m_monsterCF->monsterType == monsterType::goldRunner; }
bool Zombie::isJumper() const { return m_monsterCF && m_monsterCF->moveRule.jump > 0; }
bool Zombie::isZigzag() const { return m_monsterCF && m_monsterCF->moveRule.amplitude > 0; }
// Zigzag wins over throwing: a record with an amplitude walks its path and strikes directly,
// whatever its attack type says.
bool Zombie::isThrower() const {
    return m_monsterCF && !isZigzag() && (m_monsterCF->attackType == attackType::thrower || m_monsterCF->attackType == 1);
}
bool Zombie::isBoss() const { return m_monsterCF && m_monsterCF->boss != 0; }
double Zombie::fullBlood() const { return m_monsterCF ? m_monsterCF->blood : 0; }
float Zombie::scale() const { return m_armature ? m_armature->getScale() : 0; }

bool Zombie::standsAtAttackPoint() const {
    return move_path.empty() && !(m_driver && m_driver->m_moving) && !jumping && !jumpPoint;
}

void Zombie::on_enter_world() {
    MobileArmature::on_enter_world();
    m_armature = eng::ArmatureNode::create(armaturefile, "CUI/Armature/");
    if (m_parent) m_parent->addChild(m_armature, 10);
    // The scale stays 0 until the first update sets it from the distance, so the monster never
    // shows at the wrong size.
    m_armature->setScale(0);
    m_armature->setFrameEventHandler([this](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) { FrameEvent(e.name); });
    play_animation(m_state);
    if (m_parent) sence_size = m_parent->getContentSize();
    updateLifeTime();
    bloodBar = battleMarks::makeBar();
    bloodBar->setPosition(0, m_armature->getContentSize().height / 2 - 40);
    m_armature->addChild(bloodBar);
    // The bar fades and hides itself at once; a hit brings it back through afterHit.
    bloodBar->runAction(eng::Sequence::make(eng::FadeOut::create(0.5), eng::Hide::create()));
    m_timer.start(0, [this](float) { update(); });
    mLife_timer.start(0.3, [this](float) { updateLifeTime(); });
    attack_timer = std::make_unique<timer>();
    instop = false;
    const double winH = eng::director().getWinSize().height;
    // A lower y gives a higher layer, in bands of 20 units: with a window height of 640, y 400
    // gives floor(240 / 20) * 0.04 = 0.48 and y 200 gives 0.88.
    m_globalZ = std::floor((winH - m_position.y) / 20) * 0.04;
    m_armature->setOpacity(0);
    m_armature->runAction(eng::FadeIn::create(0.5));
    jumping = jumpPoint = false;
}

void Zombie::on_leave_world() {
    // The handler and the timer callbacks capture this, so all of them are cut here; the handler
    // goes first, while m_armature is still held.
    if (m_armature) m_armature->setFrameEventHandler(nullptr);
    MobileArmature::on_leave_world();
    bloodBar.reset();
    m_timer.stop();
    mLife_timer.stop();
    if (attack_timer) attack_timer->stop();
}

void Zombie::setTypeID(int id) {
    ID = id;
    m_monsterCF = findMonster(id);
    if (!m_monsterCF) {
        eng::log(eng::strfmt("Zombie:setTypeID: no monster %d; it leaves the battle", id));
        GameWorld::destroy_armature(m_id);
        return;
    }
    const MonsterConfig& r = *m_monsterCF;
    blood = r.blood;
    shapes = monsterHit::MonsterShapes(r);
    const Position P{m_position.x, m_position.y};
    // A is a reference: the thrower branch below rewrites attack_position itself through it.
    Position& A = attack_position;
    const double Dx = P.x - A.x, Dy = P.y - A.y;
    const double a = r.moveRule.amplitude;
    move_path.clear();
    // Waypoints lie at 1/8, 1/4 and 1/2 of the way, then at the attack point. From (400, 400) to
    // (400, 0) with amplitude 80 a zigzag gets (410, 350), (380, 300), (440, 200) and (400, 0):
    // the sway changes side at each point and widens with the fraction.
    const double fractions[3] = {1.0 / 8, 1.0 / 4, 1.0 / 2};
    if (isZigzag()) {
        for (int k = 0; k < 3; ++k) {
            const double f = fractions[k], s = k == 1 ? -1 : 1;
            move_path.push_back({P.x - Dx * f + s * a * f, P.y - Dy * f});
        }
    } else if (isThrower()) {
        // A thrower attacks from where it stands, so its path is the single point it already
        // occupies.
        A = P;
        if (m_armature) m_armature->gotoAndPause(1);
    } else {
        for (double f : fractions) move_path.push_back({P.x - Dx * f, P.y - Dy * f});
    }
    move_path.push_back(A);
    // This replaces whatever path was built above. The one waypoint is 100 units inside the left
    // or right edge: r01 = 1 gives x = 100, r01 = 0 gives the width less 100. It needs sence_size,
    // so on_enter_world has to come first.
    if (isGoldRunner()) {
        const int r01 = battleMarks::randomInt(0, 1);
        move_path = {{100 + std::abs(r01 - 1) * (sence_size.width - 200), A.y + 20}};
    }
    AudioManager::instance().preload(monsterRules::preloadSounds(r));
}

void Zombie::update() {
    if (!m_armature) return;
    const double y = m_position.y;
    // Jumpers leave before the walking code below: their height and scale in the air belong to
    // jump(), and the distance formula would overwrite them.
    if (isJumper()) {
        if (instop) return;
        if (move_path.empty() && !jumping && !jumpPoint) {
            startAttackTimer();
            return;
        }
        // A hop runs in stages. This block takes the waypoint and sets jumpPoint, which stops
        // further updates from taking another; the frame Jump_action_callback sets jumping and
        // lets jump() move the monster; Jump_end clears both flags.
        if (!jumping && !jumpPoint) {
            m_armature->setScale(float(std::max(0.0, (512 - y) / 180) + 0.1));
            set_state(action_config::STATE_STAND);
            m_armature->resume();
            set_state(action_config::STATE_JUMP);
            d_p = move_path.front();
            move_path.erase(move_path.begin());
            jumpPoint = true;
            return;
        }
        jump();
        return;
    }
    // Size follows the height on the backdrop: y 332 gives 180 / 180 + 0.1 = 1.1, and from y 512
    // upwards it stays at 0.1.
    m_armature->setScale(float(std::max(0.0, (512 - y) / 180) + 0.1));
    // Speed grows as the monster nears: a record speed of 20 at y 312 gives 20 * 200 / 100 + 10 =
    // 50. The constant 10 keeps a distant monster moving.
    setSpeed((m_monsterCF ? m_monsterCF->speed : 0) * (512 - y) / 100 + 10);
    // While the driver still moves towards the last waypoint no new one is taken, so waypoints are
    // reached in order.
    if (instop || (m_driver && m_driver->m_moving)) return;
    if (move_path.empty()) {
        if (isGoldRunner()) {
            // Escaped at the edge: no kill, no reward.
            GameWorld::destroy_armature(m_id);
            return;
        }
        startAttackTimer();
        return;
    }
    d_p = move_path.front();
    move_path.erase(move_path.begin());
    move(d_p.x, d_p.y);
}

void Zombie::jump() {
    if (!jumping || !m_armature) return;
    const double y = m_position.y;
    // The hop is a vertical throw; x does not change. The step is 25 - g with g growing by 1 per
    // update, so it rises by 24, 23 and so on, and after 49 steps is back at its starting height.
    // It goes on falling until y is below d_p.y, which is the landing.
    if (d_p.y <= y) {
        g += 1;
        set_position(m_position.x, float(y + 25 - g));
        // Growth in the air stops at the size the walking formula gives for the landing height, so
        // the next take-off does not make the size jump.
        const double cap = (512 - d_p.y) / 180;
        const double s = std::min(double(m_armature->getScale()) + 0.002, cap) + 0.1;
        m_armature->setScale(float(s));
        // Once g outgrows 25 * s the monster is on its way down, and it is sorted by the depth of
        // its landing point instead of its height in the air.
        if (25 * s - g < 0)
            if (eng::Node* parent = m_armature->getParent()) parent->reorderChild(m_armature, depthOrder(d_p.y));
    } else {
        // The animation was paused at take-off. Resuming it lets it play on to Jump_end, which
        // ends the hop; g is cleared for the next one.
        m_armature->resume();
        g = 0;
    }
}

void Zombie::startAttackTimer() {
    // update calls this on every run at the attack point, so a timer already running must be left
    // alone or its period would never elapse. After Death the pointer is null and nothing starts.
    if (!attack_timer || !attack_timer->isIdle() || !m_monsterCF) return;
    attack_timer->start(m_monsterCF->attackTime, [this](float) { Attack(); });
}

void Zombie::FrameEvent(const std::string& event) {
    if (event == "Attack_action_callback") {
        if (isThrower()) {
            // The missile leaves from half the drawn height above the monster's position.
            const float h = m_armature ? m_armature->getContentSize().height * scale() / 2 : 0;
            battle().monster_Projectile(*this, {m_position.x, m_position.y + h});
        } else if (m_monsterCF) {
            battle().Attack_hero(m_monsterCF->harm);
        }
    } else if (event == "Attack_end") {
        set_state(action_config::STATE_STAND);
        if (isThrower() && m_armature) m_armature->gotoAndPause(1);
        // A boss does not stay put: two new waypoints send it up and sideways, then back to the
        // height of its attack point. With a width of 1000 the first x lies in 200 to 800, the
        // second in 400 to 600.
        if (isBoss()) {
            const double W = sence_size.width;
            move_path.push_back({W / 2 + battleMarks::randomInt(-300, 300), m_position.y + battleMarks::randomInt(100, 200)});
            move_path.push_back({W / 2 + battleMarks::randomInt(-100, 100), attack_position.y});
        }
    } else if (event == "Jump_action_callback") {
        jumping = true;
        if (m_armature) m_armature->pause();
    } else if (event == "Jump_end") {
        jumping = jumpPoint = false;
        if (m_armature) m_armature->pause();
    } else {
        // Other names are passed to the hit shapes, which take the outline and head circle of the
        // current frame from them.
        shapes.onFrameEvent(event);
    }
}

void Zombie::Attack() {
    if (m_state != action_config::STATE_ATTACK) set_state(action_config::STATE_ATTACK);
}

void Zombie::updateLifeTime() {
    if (!m_armature) return;
    // Brightness follows size: scale 1 gives 130, and from about 1.96 it stays at 255. Running
    // every 0.3 s, this also takes back the white tint a hit leaves.
    const auto c = uint8_t(std::min(255.0, 130.0 * scale()));
    if (isGoldRunner()) m_armature->setColor({c, c, 0});
    else if (m_monsterCF) m_armature->setColor(m_monsterCF->monsterColor);
    else m_armature->setColor({c, c, c});
}

void Zombie::pause() {
    if (attack_timer) attack_timer->stop();
    instop = true;
    if (m_armature) m_armature->pause();
}

void Zombie::Continue() {
    const bool dying = m_state == action_config::STATE_DIE;
    // A dying monster keeps instop as pause() left it, so it does not set off along its path while
    // it fades.
    if (!dying) instop = false;
    if (!m_armature) return;
    if (jumping) return;  // in the air: the animation waits for the landing
    m_armature->resume();
    if (dying) return;
    if (isThrower() && m_state != action_config::STATE_ATTACK) m_armature->gotoAndPause(1);
    // pause() stopped the attack timer, so a monster already in place needs it started again, with
    // a full period ahead.
    if (standsAtAttackPoint() && !isGoldRunner()) startAttackTimer();
}

// --- hits ---------------------------------------------------------------------------

bool Zombie::isBeShoot(eng::Vec2 p) const {
    return shapes.bodyHit(blood, monsterHit::placementOf(*this), p);
}

bool Zombie::is_inBody(double x, double y) const {
    // No placement is applied here, unlike in isBeShoot: x and y must already be in the outline's
    // own coordinates.
    const HitOutline* o = shapes.outline();
    return o && monsterHit::insideOutline(*o, {x, y});
}

void Zombie::hitBar() {
    if (!bloodBar) return;
    const double full = fullBlood();
    // A killing hit can take blood below 0, hence the floor; 30 of 120 hit points show as 25.
    bloodBar->setPercent(float(std::max(0.0, full > 0 ? 100 * blood / full : 0)));
}

void Zombie::Hurt(std::optional<eng::Vec2> p, const Hero* gun) {
    // The guard on blood makes a dead monster ignore further hits while it fades, so Death and its
    // rewards come once.
    if (blood <= 0 || !m_monsterCF) return;
    const MonsterConfig& r = *m_monsterCF;
    if (!p) {
        // The grenade: a fifth of a boss's full hit points, everything else at once.
        if (isBoss()) blood -= fullBlood() / 5;
        else blood = 0;
        if (blood <= 0) Death();
        payGold();
        return;
    }
    auto& m = battle();
    // The combo factor is read before comboEff runs below, so a headshot is not raised by the
    // combo it adds to itself. A combo harm of 20 gives 1.2.
    const double M = 1 + m.getComboHarm() / 100.0;
    double K = 1;
    if (const Mercenary* merc = m.mercenary(); merc && merc->skillType == 3) K = merc->skillValue;
    if (m_armature) m_armature->setColor({255, 255, 255});
    const monsterHit::Placement at = monsterHit::placementOf(*this);
    const float s = at.scale;
    const auto q = monsterHit::localPoint(*p, at);
    const eng::Vec2 local = q ? eng::Vec2(float(q->x), float(q->y)) : eng::Vec2();
    const double harm = gun ? gun->harm : 0;
    const bool blast = gun && gun->shuting_bullets == 0;
    if (shapes.headHit(at, *p)) {
        eng::log("···爆头");
        m.comboEff();
        battleMarks::floatHeadshot(sence(), {p->x, p->y + 40 * s}, {p->x, p->y + 100 * s}, 0.5f * s);
        battleMarks::floatCash(sence(), {m_position.x, m_position.y + 100 * s}, {m_position.x, m_position.y + 150 * s},
                               0.6f * s, r.headshotDollar);
        m.Destroy_monster_reward(0, 0, r.headshotDollar);
        if (!blast) battleMarks::playOnce(r.headshotEffect2, m_armature.get(), 100, local, 1, 0.03);
        const double crit = battleMarks::roll() <= (gun ? gun->Crit : 0) ? 1.5 : 1;
        // Harm 10, headshot value 2, head defence 1, a critical hit and a combo factor of 1.2 take
        // 10 * 2 * 1 * 1.5 * 1.2 = 36. The defence value multiplies, so a smaller one protects
        // more. Without a gun harm is 0.
        blood -= harm * (gun ? gun->headshotDamageValue : 0) * r.headDefenseValue * crit * M * K;
        hitBar();
        monsterRules::playSound(r.headshotSoundPath());
    } else {
        if (!blast) battleMarks::playOnce(r.headshotEffect1, m_armature.get(), 100, local, 1, 0.04);
        const double crit = battleMarks::roll() <= (gun ? gun->Crit : 0) ? 1.5 : 1;
        blood -= harm * r.bodyDefenseValue * crit * M * K;
        hitBar();
        monsterRules::playSound(r.bodyHitSoundPath());
    }
    afterHit();
    payGold();
}

// Callers must have checked m_monsterCF, which is read here unguarded for the sound.
void Zombie::afterHit() {
    if (bloodBar) battleMarks::flashBar(*bloodBar);
    if (blood > 0) return;
    Death();
    monsterRules::playSound(m_monsterCF->deathSoundPath());
}

void Zombie::payGold() {
    if (!isGoldRunner() || m_monsterCF->goldMonsterblood <= 0) return;
    const double T = fullBlood() - blood;
    const double step = m_monsterCF->goldMonsterblood;
    // With a step of 50 and the index at its initial 1, a total loss of 120 gives 2.4 and pays
    // once, not twice; the index becomes 3, so the next pay comes at a loss of 150.
    if (T / step < gold_reward_indext) return;
    battle().Destroy_monster_reward(m_monsterCF->goldMonsterDollar, 0, 0);
    gold_reward_indext = int(std::floor(T / step)) + 1;
    const float s = scale();
    battleMarks::floatCash(sence(), {m_position.x, m_position.y + 80 * s}, {m_position.x, m_position.y + 120 * s},
                           0.6f * s, m_monsterCF->goldMonsterDollar);
}

void Zombie::Hurt_by_mercenary(const Mercenary& merc) {
    if (blood <= 0 || !m_monsterCF) return;
    const MonsterConfig& r = *m_monsterCF;
    if (m_armature) m_armature->setColor({255, 255, 255});
    const float s = scale();
    const HeadCircle* head = shapes.head();
    const eng::Vec2 c = head ? eng::Vec2(float(head->centre.x), float(head->centre.y)) : eng::Vec2();
    const float x = m_position.x, y = m_position.y;
    // A mercenary's headshot is decided by chance, not by where a shot lands, so the effect is
    // drawn at the head centre. Combo, critical hits and the gun play no part in its harm.
    if (merc.headshot > battleMarks::roll()) {
        eng::log("···爆头");
        battleMarks::floatHeadshot(sence(), {x, y + 40 * s}, {x, y + 100 * s}, 0.5f * s);
        battleMarks::floatCash(sence(), {x, y + 60 * s}, {x, y + 100 * s}, 0.6f * s, r.headshotDollar);
        battleMarks::playOnce(r.headshotEffect2, m_armature.get(), 100, c, 1, 0.04);
        blood -= merc.harm * merc.headshotDamageValue * r.headDefenseValue;
        hitBar();
        monsterRules::playSound(r.headshotSoundPath());
        battle().Destroy_monster_reward(0, 0, r.headshotDollar);
    } else {
        const int r1 = battleMarks::randomInt(0, 20), r2 = battleMarks::randomInt(-50, 50);
        battleMarks::playOnce(r.headshotEffect1, m_armature.get(), 100, {c.x + r1, c.y - 50 + r2}, 1, 0.06);
        blood -= merc.harm * r.bodyDefenseValue;
        hitBar();
        monsterRules::playSound(r.bodyHitSoundPath());
    }
    afterHit();
}

void Zombie::Death() {
    fadeAway(1);
    if (attack_timer) attack_timer->stop();
    // Dropping the timer, not just stopping it, keeps update and Continue from starting another
    // attack during the fade.
    attack_timer.reset();
    auto& m = battle();
    // The kill is counted before the record is looked at, so it counts even without one.
    m.set_destroy_monster_num(m.get_destroy_monster_num() + 1);
    if (!m_monsterCF) return;
    const MonsterConfig& r = *m_monsterCF;
    m.Destroy_monster_reward(r.deathRrewardDollar, r.deathRrewardEXP, 0);
    const float s = scale(), x = m_position.x, y = m_position.y;
    battleMarks::floatCash(sence(), {x, y + 80 * s}, {x, y + 120 * s}, 0.6f * s, r.deathRrewardDollar);
    if (auto drop = monsterRules::rollDrop(r, eng::engine().random())) {
        m.Destroy_monster_Item_reward(drop->item, drop->count);
        battleMarks::floatDrop(sence(), drop->item, {x, y + 40 * s}, {x, y + 120 * s}, s);
    }
    if (isBoss()) GameDataManager::instance().setkillboss(1);
    else if (isGoldRunner()) GameDataManager::instance().setgoldZombies(1);
}
