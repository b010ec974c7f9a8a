/*
 * Turns a gun record and the player's saved level into a firing gun on screen. create() loads the
 * values through setTypeID(), builds the armature and routes its frame events to actionCallBack().
 * fire() moves the state to ATTACK and calls attack_cb; the end event of the attack animation
 * brings back STAND, which lets the next shot through.
 */
#include "entity/Hero.hpp"

#include <cmath>

#include "entity/BattleMarks.hpp"
#include "engine/log.hpp"
#include "manager/UserManager.hpp"

int Hero::ownedLevel(const GunConfig& gun) {
    auto lock = UserManager::instance().getLock();
    int level = gun.id >= 1 && size_t(gun.id) <= lock.size() ? lock[size_t(gun.id - 1)] : 0;
    // With levelMax 5 the levels 1 to 6 stand and a saved 7 reads as 6; only the local value
    // changes, not the save.
    const int top = gun.levelMax + 1;
    if (level > top) {
        eng::log(eng::strfmt("gun %d: saved level %d is above the top level %d; the top level is taken", gun.id,
                             level, top));
        level = top;
    }
    if (level < 0) {
        eng::log(eng::strfmt("gun %d: saved level %d is below 0; taken as not owned", gun.id, level));
        level = 0;
    }
    return level;
}

const GunLevelRow* Hero::statsRow(const GunConfig& gun, int level) {
    return level > 0 ? gun.levelRow(level) : nullptr;
}

int Hero::magazineOf(const GunConfig& gun) {
    const GunLevelRow* row = statsRow(gun, ownedLevel(gun));
    return row ? row->bulletPack : gun.bulletPack;
}

std::shared_ptr<Hero> Hero::create(int id) {
    if (!findGun(id)) {
        eng::log(eng::strfmt("Hero:create: no gun %d", id));
        return nullptr;
    }
    auto h = std::make_shared<Hero>();
    h->setTypeID(id);
    h->view = eng::ArmatureNode::create(h->m_model, "CUI/Armature/");
    h->view->play("Standby_action");
    // The hero owns the view and the view keeps this handler, so a strong pointer here would keep
    // both alive.
    std::weak_ptr<Hero> weak = h;
    h->view->setFrameEventHandler([weak](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) {
        if (auto self = weak.lock()) self->actionCallBack(e.name);
    });
    h->view->setScale(1.3f);
    return h;
}

void Hero::setTypeID(int id) {
    ID = id;
    m_heroCF = findGun(id);
    if (!m_heroCF) return;
    const GunConfig& g = *m_heroCF;
    m_model = g.model;
    shuting_bullets = g.bulletNumber;
    level = ownedLevel(g);
    const GunLevelRow* row = statsRow(g, level);
    // The base values go in first, and the row of an owned level then replaces these six; the
    // fields after the block come from the base record at every level.
    harm = g.harm;
    accuracy1 = g.accuracy1;
    Frequency = g.Frequency;
    bulletPackChangeTime = g.bulletPackChangeTime;
    Crit = g.Crit;
    bulletPack = g.bulletPack;
    if (row) {
        harm = row->harm;
        accuracy1 = row->accuracy1;
        Frequency = row->Frequency;
        bulletPackChangeTime = row->bulletPackChangeTime;
        Crit = row->Crit;
        bulletPack = row->bulletPack;
    }
    accuracy2 = g.accuracy2;
    headshotDamageValue = g.headshotDamageValue;
    superheatStart = g.superheatStart;
    superheatGrowth = g.superheatGrowth;
    superheatCD = g.superheatCD;
    superheatRepair = g.superheatRepair;
    fightSound = g.fightSound;
    reloadSound = g.reloadSound;
    emptyBulletSound = g.emptyBulletSound;
    muzzlePoint = g.muzzlePoint;
}

void Hero::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
}

eng::Vec2 Hero::getPosition() const { return view ? view->getPosition() : eng::Vec2(); }

void Hero::stand() {
    if (view) view->play("Standby_action");
    state = "STAND";
}

void Hero::actionCallBack(const std::string& event) {
    if (event == "Attack_action_callback" || event == "att_end") stand();
    // "hurt_end" does nothing; no export of ours raises "effect_end".
}

void Hero::fire() {
    if (state == "ATTACK") return;  // still in its attack: the bullet is spent for nothing
    if (view) view->play("Attack_action");
    battleMarks::playSound(fightSound);
    if (view) {
        // Turns a muzzle point measured from the corner into an offset from the centre: (200, 150)
        // in a 300 x 200 view gives (50, 50).
        eng::Size c = view->getContentSize();
        battleMarks::playOnce("mercenary_fire" + std::to_string(battleMarks::randomInt(1, 5)), view.get(), -10,
                              {muzzlePoint.x - c.width / 2, muzzlePoint.y - c.height / 2}, 1, 0.05);
    }
    // Set before the callbacks, so a fire() called from within one returns at once.
    state = "ATTACK";
    // A launcher's 0 still makes one call, with 0 as argument; 5 pellets make five calls, each
    // passed 5.
    const int calls = std::max(shuting_bullets, 1);
    for (int i = 0; i < calls; ++i)
        if (attack_cb) attack_cb(shuting_bullets);
}

void Hero::destroy() {
    if (!view) return;
    view->setFrameEventHandler(nullptr);
    view->removeFromParent();
    view.reset();
}
