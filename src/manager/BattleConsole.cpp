/*
 * Turns the running battle into text for the debug console and steers its aim. Nothing is kept
 * between calls: each one looks up the current manager and scene again. state() is the gate:
 * status and monsters ask it first and touch the scene only when it is not "none". The monster
 * lines and the monster count both come from living(), so they agree.
 */
#include "manager/BattleConsole.hpp"

#include <algorithm>
#include <cmath>

#include "GameFireSence.hpp"
#include "core/GameWorld.hpp"
#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "entity/MonsterHitTest.hpp"
#include "entity/Projectile.hpp"
#include "entity/Zombie.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"

namespace BattleConsole {

namespace {

std::string n(double v) { return eng::strfmt("%.1f", v); }

// The living battle objects in id order, so lines come out the same every run.
std::vector<std::pair<int, const MobileArmature*>> living() {
    std::vector<std::pair<int, const MobileArmature*>> all;
    // Objects with no blood left may still be fading out in the world; they are skipped.
    for (auto& [id, o] : GameWorld::armatures())
        if (auto* m = dynamic_cast<const MobileArmature*>(o.get()); m && m->blood > 0) all.emplace_back(id, m);
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return all;
}

std::string kindOf(const MobileArmature& m) {
    if (auto* p = dynamic_cast<const Projectile*>(&m)) return p->run_in_or_out ? "target" : "missile";
    auto* z = dynamic_cast<const Zombie*>(&m);
    if (!z) return "object";
    // The first match names the monster, so a gold runner that also jumps is a gold-runner. A boss
    // gets a prefix, as in boss-thrower.
    std::string k = z->isGoldRunner() ? "gold-runner"
                    : z->isThrower()  ? "thrower"
                    : z->isJumper()   ? "jumper"
                    : z->isZigzag()   ? "zigzag"
                                      : "walker";
    return z->isBoss() ? "boss-" + k : k;
}

// The head circle's centre on the backdrop; a flying object's centre circle.
std::optional<eng::Vec2> headOf(const MobileArmature& m) {
    const eng::ArmatureNode* node = m.get_real_armature();
    if (!node) return std::nullopt;
    const float s = node->getScale();
    if (auto* z = dynamic_cast<const Zombie*>(&m)) {
        const HeadCircle* h = z->shapes.head();
        if (!h) return std::nullopt;
        // Shape coordinates are unscaled, so a centre 10 to the right at scale 1.5 lies 15 right
        // of the monster's position.
        return eng::Vec2(float(m.m_position.x + h->centre.x * s), float(m.m_position.y + h->centre.y * s));
    }
    const eng::Size c = node->getContentSize();
    return eng::Vec2(m.m_position.x + c.width / 2 * s, m.m_position.y + c.height / 2 * s);
}

}  // namespace

std::string state() {
    GameSenceManager* m = GameSenceManager::current();
    if (!m || !GameFireSence::exists()) return "none";
    const GameFireSence& s = GameFireSence::instance();
    // Out of battle, m_fuben tells a finished battle from one that has not begun.
    if (!m->inBattle()) return s.m_fuben ? "over" : "none";
    if (s.isEnding()) return "ending";
    // A missing or idle battle timer is reported as paused; the end banner is tested first, so it
    // is never mistaken for a pause.
    if (!m->timer || m->timer->isIdle()) return "paused";
    return "running";
}

std::string status() {
    const std::string st = state();
    if (st == "none") return "none";
    const GameSenceManager& m = *GameSenceManager::current();
    const GameFireSence& s = GameFireSence::instance();
    std::string line = st + " level " + std::to_string(s.fubenID) + " kind " + std::to_string(s.fuben_Type) +
                       " clock " + std::to_string(s.m_fubenTime) + " hp " + n(s.fubenHp) + " armour " + n(s.armor) +
                       " shots " + std::to_string(m.fire_all_indest) + " hits " + std::to_string(m.hit_rate) +
                       " headshots " + std::to_string(m.combo_num_all) + " kills " +
                       std::to_string(m.destroy_monster_num) + " monsters " + std::to_string(living().size());
    // The sense is inverted: 0 from getisWin means won.
    if (st == "over") line += std::string(" result ") + (GameDataManager::instance().getisWin() == 0 ? "won" : "lost");
    return line;
}

std::vector<std::string> monsters() {
    std::vector<std::string> lines;
    if (state() == "none") return lines;
    for (auto [id, m] : living()) {
        std::string l = "monster " + std::to_string(id) + " record " + std::to_string(m->ID) + " kind " + kindOf(*m) +
                        " at " + n(m->m_position.x) + " " + n(m->m_position.y) + " hp " + n(m->blood);
        if (auto h = headOf(*m)) l += " head " + n(h->x) + " " + n(h->y);
        else l += " head -";
        lines.push_back(l);
    }
    return lines;
}

std::optional<eng::Vec2> aim(eng::Vec2 p) {
    GameSenceManager* m = GameSenceManager::current();
    if (!m || !m->inBattle() || !GameFireSence::exists()) return std::nullopt;
    GameFireSence& s = GameFireSence::instance();
    if (!s.sence) return std::nullopt;
    const eng::Size win = eng::director().getWinSize(), w = s.sence_size;
    const float k = GameFireSence::kBackdropScale;
    // The clamp keeps the backdrop covering the window, and needs the scaled backdrop to be at
    // least as large as it. With k = 2 and both widths 1136, aiming at x 568 puts the backdrop at
    // 1136 + 568 - 1136 = 568. Aiming at 100 asks for 1504, is held at 1136, and so reaches only x
    // 284.
    const float halfW = k * w.width / 2, halfH = k * w.height / 2;
    // The crosshair at the window centre aims at (halfW - b + win / 2) / k.
    s.sence->setPosition(std::clamp(halfW + win.width / 2 - k * p.x, win.width - halfW, halfW),
                         std::clamp(halfH + win.height / 2 - k * p.y, win.height - halfH, halfH));
    // Read back after the move, so the caller gets the point reached, not the one asked for.
    return m->aimPoint();
}

// The hooks capture nothing, so they can be installed before any battle exists.
DebugConsole::Battle hooks() {
    DebugConsole::Battle b;
    b.status = [] { return status(); };
    b.monsters = [] { return monsters(); };
    b.aim = [](eng::Vec2 p) { return aim(p); };
    return b;
}

}  // namespace BattleConsole
