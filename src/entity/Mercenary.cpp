/*
 * Runs the partner's side of a battle: create reads its figures from the partner record and starts
 * a timer whose ticks drive updata, which counts up to the next shot and then either fires or
 * reloads. Frame events of the armature bring it back to its standing pose. Hits lower blood, and
 * at zero the ticks go on but no shot follows. Pausing stops timer and view together, and destroy
 * ends both.
 */
#include "entity/Mercenary.hpp"

#include <algorithm>

#include "core/GameWorld.hpp"
#include "entity/BattleMarks.hpp"
#include "engine/action.hpp"
#include "engine/log.hpp"

std::shared_ptr<Mercenary> Mercenary::create(int id, int level) {
    auto m = std::make_shared<Mercenary>();
    if (!m->setTypeID(id, level)) return nullptr;
    m->view = eng::ArmatureNode::create("gunwake_" + m->model, "CUI/Armature/");
    m->view->play("Attack_action");
    // The armature belongs to the partner, so a shared pointer in its handler would form a cycle
    // and keep both alive.
    std::weak_ptr<Mercenary> weak = m;
    m->view->setFrameEventHandler([weak](eng::ArmatureNode&, const eng::ArmatureFrameEvent& e) {
        if (auto self = weak.lock()) self->actionCallBack(e.name);
    });
    m->view->setScale(2.5f);
    m->bloodBar = battleMarks::makeBar();
    m->bloodBar->setPosition(0, 170);
    m->bloodBar->setVisible(false);
    m->view->addChild(m->bloodBar, 100);
    // A raw pointer is enough because the timer is a member and the destructor stops it.
    m->m_timer.start(0, [raw = m.get()](float) { raw->updata(); });
    return m;
}

Mercenary::~Mercenary() { m_timer.stop(); }

// Both lookups come before the first assignment, so a failed call leaves the fields untouched.
// Levels count from 1.
bool Mercenary::setTypeID(int id, int hiredLevel) {
    const PartnerConfig* r = data_partnerConfigs().find(id);
    if (!r) {
        eng::log(eng::strfmt("Mercenary: no partner %d; the battle has no partner", id));
        return false;
    }
    const PartnerLevelRow* row = hiredLevel >= 1 ? r->levelRow(hiredLevel) : nullptr;
    if (!row) {
        eng::log(eng::strfmt("Mercenary: partner %d has no row for level %d; the battle has no partner", id,
                             hiredLevel));
        return false;
    }
    ID = id;
    level = hiredLevel;
    m_MercenaryCF = r;
    blood = fullBlood = row->blood;
    harm = row->harm;
    accuracy1 = row->accuracy1;
    Frequency = row->Frequency;
    bulletPackChangeTime = row->bulletPackChangeTime;
    headshot = row->headshot;
    bulletPack = r->bulletPack;
    skillType = r->skillType;
    skillValue = r->skillValue;
    headshotDamageValue = r->headshotDamageValue;
    fightSound = r->fightSound;
    injuredSound = r->injuredSound;
    reloadSound = r->reloadSound;
    model = r->model;
    muzzlePoint = r->muzzlePoint;
    // Starts the count at the threshold, so the first tick only passes it and the second can
    // shoot.
    counter = Frequency;
    return true;
}

void Mercenary::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
}

eng::Vec2 Mercenary::getPosition() const { return view ? view->getPosition() : eng::Vec2(); }

void Mercenary::updata() {
    const bool anything = !GameWorld::armatures().empty();
    if (counter > Frequency) {
        // Returning before the increment keeps the shot ready for the tick on which an object
        // appears.
        if (!anything || blood <= 0) return;
        if (bulletPack > 0) {
            // With Frequency 30 the count leaves this tick at 1 and exceeds 30 after thirty more,
            // so shots come 31 ticks apart.
            counter = 0;
            --bulletPack;
            fire();
        } else {
            // Reached on every tick while the magazine is empty; the reloading flag turns the
            // repeats away, and the first tick after the refill shoots.
            reload();
        }
    }
    counter += 1;
}

void Mercenary::reload() {
    if (reloading || !view) return;
    if (bulletPackChangeTime <= 0) {
        // No time to wait: the magazine is full at once.
        bulletPack = m_MercenaryCF ? m_MercenaryCF->bulletPack : 0;
        return;
    }
    reloading = true;
    view->play("Reload_action");
    // On the view, so a reload under way completes during the battle's pause.
    view->runAction(eng::Sequence::make(eng::DelayTime::create(bulletPackChangeTime), eng::CallFunc::create([this] {
        reloading = false;
        bulletPack = m_MercenaryCF ? m_MercenaryCF->bulletPack : 0;
    })));
}

void Mercenary::stand() {
    if (view) view->play("Standby_action");
    state = "STAND";
}

void Mercenary::actionCallBack(const std::string& event) {
    if (event == "att_end") stand();
}

void Mercenary::fire() {
    if (view) {
        view->play("Attack_action");
        // Moves the muzzle point's origin from the box's corner to its centre: in a 200 by 300
        // box, (150, 240) becomes (50, 90).
        eng::Size c = view->getContentSize();
        battleMarks::playOnce("mercenary_fire" + std::to_string(battleMarks::randomInt(6, 8)), view.get(), -10,
                              {muzzlePoint.x - c.width / 2, muzzlePoint.y - c.height / 2}, 0.3f, 0.05);
    }
    battleMarks::playSound(fightSound);
    if (attack_cb) attack_cb();
}

void Mercenary::Puse() {
    if (view) view->pause();
    m_timer.stop();
}

void Mercenary::Continue() {
    if (view) view->resume();
    // The idle check keeps a running timer from being started again; counter is kept, so the wait
    // resumes where it stopped.
    if (m_timer.isIdle()) m_timer.start(0, [this](float) { updata(); });
}

void Mercenary::beAttack(double n) {
    blood = std::max(blood - n, 0.0);
    if (bloodBar) {
        // Blood 150 of 200 shows 75 percent; a full value of zero shows an empty bar instead of
        // dividing by it.
        bloodBar->setPercent(float(fullBlood > 0 ? 100 * blood / fullBlood : 0));
        battleMarks::flashBar(*bloodBar);
    }
    if (blood <= 0) Death();
}

void Mercenary::Death() {
    if (view) view->play("Death_action");
}

void Mercenary::addBlood() { blood = fullBlood; }

void Mercenary::destroy() {
    m_timer.stop();
    if (!view) return;
    view->setFrameEventHandler(nullptr);
    view->removeFromParent();  // with its actions: a reload under way ends here
    view.reset();
}
