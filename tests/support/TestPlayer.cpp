#include "TestPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "UI/Dlg/DlgGame.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/GameUIManager.hpp"
#include "core/DebugConsole.hpp"
#include "core/GameWorld.hpp"
#include "data/data_gunConfig.hpp"
#include "engine/director.hpp"
#include "entity/Zombie.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace testPlayer {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The value after a key word in a line of words, or nothing.
std::optional<std::string> after(const std::vector<std::string>& w, const std::string& key) {
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == key) return w[i + 1];
    return std::nullopt;
}

float num(const std::optional<std::string>& s) { return s ? std::stof(*s) : 0.f; }

// The screen point at the middle of a widget, where a finger would touch it.
eng::Vec2 centreOf(const eng::Node& n) {
    const eng::Size s = n.getContentSize();
    return n.convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

bool onScreen(const eng::Node& n) {
    for (const eng::Node* p = &n; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void touchAt(eng::Vec2 at) {
    auto& d = eng::director().getEventDispatcher();
    d.dispatchTouch(eng::TouchPhase::Began, 0, at);
    d.dispatchTouch(eng::TouchPhase::Ended, 0, at);
}

bool tapButton(const GUIbuttonPtr& b) {
    if (!b || !b->button || !onScreen(*b->button)) return false;
    touchAt(centreOf(*b->button));
    return true;
}

}  // namespace

std::vector<Monster> parseMonsters(const std::string& answer) {
    std::vector<Monster> out;
    std::istringstream in(answer);
    for (std::string line; std::getline(in, line);) {
        auto w = words(line);
        if (w.size() < 2 || w[0] != "monster") continue;
        Monster m;
        m.id = std::stoi(w[1]);
        m.record = int(num(after(w, "record")));
        m.kind = after(w, "kind").value_or("");
        for (size_t i = 0; i + 2 < w.size(); ++i) {
            if (w[i] == "at") {
                m.x = std::stof(w[i + 1]);
                m.y = std::stof(w[i + 2]);
            } else if (w[i] == "head" && w[i + 1] != "-") {
                m.headX = std::stof(w[i + 1]);
                m.headY = std::stof(w[i + 2]);
            }
        }
        m.hp = num(after(w, "hp"));
        out.push_back(m);
    }
    return out;
}

BattleLine parseBattle(const std::string& answer) {
    BattleLine b;
    auto w = words(answer);
    b.state = w.size() > 2 ? w[2] : "none";
    b.level = int(num(after(w, "level")));
    b.clock = int(num(after(w, "clock")));
    b.kills = int(num(after(w, "kills")));
    b.monsters = int(num(after(w, "monsters")));
    b.hp = num(after(w, "hp"));
    b.armour = num(after(w, "armour"));
    if (auto r = after(w, "result")) b.won = *r == "won";
    return b;
}

std::string TestPlayer::tryRun(const std::string& line) { return DebugConsole::execute(line); }

std::string TestPlayer::run(const std::string& line) {
    const std::string a = tryRun(line);
    if (DebugConsole::isError(a)) say(line + " -> " + a);
    return a;
}

bool TestPlayer::shown(const std::string& window) {
    const auto names = GameUIManager::instance().shown_window_names();
    return std::find(names.begin(), names.end(), window) != names.end();
}

long long TestPlayer::purse() { return static_cast<long long>(UserManager::instance().getMoney()); }

bool TestPlayer::waitFor(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 10); ++i) {
        if (done()) return true;
        frames_(6);
    }
    return done();
}

bool TestPlayer::tapWhenShown(const std::string& window, const std::string& widget, double seconds) {
    for (int i = 0; i < int(seconds * 10); ++i) {
        if (shown(window) && !DebugConsole::isError(tryRun("tap " + window + " " + widget))) return true;
        frames_(6);
    }
    say("no " + window + " " + widget + " to tap; shown: " + tryRun("windows"));
    return false;
}

bool TestPlayer::equipFirstGun() {
    auto& ui = GameUIManager::instance();
    if (!waitFor([&] { return shown("Menu"); }, 10)) return false;
    frames_(60);
    if (!tapWhenShown("Menu", "Button_07", 3)) return false;
    frames_(60);
    auto wq = ui.find_window_as<DlgWq>("CWq");
    if (!wq) return false;
    tapButton(wq->unlockButton);
    frames_(90);
    tapButton(wq->equipButton);
    frames_(30);
    tapButton(wq->slot1Button);
    frames_(30);
    tapButton(wq->closeButton);
    return waitFor([&] { return shown("Menu") && !shown("CWq"); }, 5);
}

namespace {
int savedFor(const UserManager::IntList& list, int gun) {
    return gun >= 1 && size_t(gun) <= list.size() ? int(list[size_t(gun - 1)]) : 0;
}
// The gun in the first weapon slot, the one a battle starts with.
int inHand() {
    auto slots = UserManager::instance().getScendGunLock();
    return slots.empty() ? 0 : int(slots[0]);
}
}  // namespace

bool TestPlayer::selectGun(DlgWq& wq, int gun) {
    if (wq.use == gun) return true;
    if (gun < 1 || size_t(gun) > wq.cells.size() || !wq.cells[size_t(gun - 1)].root) return false;
    auto& cell = *wq.cells[size_t(gun - 1)].root;
    const eng::Node* view = cell.getParent() ? cell.getParent()->getParent() : nullptr;
    if (!view) return false;
    // A cell out of the list's view is dragged in first, a part of the view at a time.
    const eng::Vec2 lo = view->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Size vs = view->getContentSize();
    const eng::Vec2 mid(lo.x + vs.width / 2, lo.y + vs.height / 2);
    for (int tries = 0; tries < 12 && wq.use != gun; ++tries) {
        const eng::Vec2 at = centreOf(cell);
        if (at.y > lo.y + 20 && at.y < lo.y + vs.height - 20) {
            touchAt(at);
            frames_(20);
            continue;
        }
        // A cell below the view comes up with a drag upwards, and the other way.
        const float dy = std::min(vs.height / 3, std::abs(at.y - mid.y)) * (at.y < mid.y ? 1.f : -1.f);
        auto& d = eng::director().getEventDispatcher();
        const eng::Vec2 from = mid, to(mid.x, mid.y + dy);
        d.dispatchTouch(eng::TouchPhase::Began, 0, from);
        for (int i = 1; i <= 10; ++i) {
            frames_(1);
            d.dispatchTouch(eng::TouchPhase::Moved, 0, from + (to - from) * (float(i) / 10));
        }
        d.dispatchTouch(eng::TouchPhase::Ended, 0, to);
        frames_(40);
    }
    return wq.use == gun;
}

void TestPlayer::spend() {
    auto& ui = GameUIManager::instance();
    if (!tapWhenShown("Menu", "Button_07", 3)) return;
    frames_(60);
    auto wq = ui.find_window_as<DlgWq>("CWq");
    if (!wq) return;
    auto& u = UserManager::instance();
    constexpr long long kReserve = 1500;  // kept for ammunition and repairs
    // A better gun the player's level opens, bought with dollars and put in hand.
    for (const GunConfig& g : data_gunConfigs()) {
        if (g.id <= inHand() || savedFor(u.getLock(), g.id) > 0) continue;
        if (u.getlevel() < g.unlockLevel || purse() - g.unlockDollar < kReserve) continue;
        if (!selectGun(*wq, g.id)) {
            say("gun " + std::to_string(g.id) + " could not be picked on the weapons screen");
            break;
        }
        tapButton(wq->unlockButton);
        frames_(90);
        if (savedFor(u.getLock(), g.id) == 0) break;
        tapButton(wq->equipButton);
        frames_(30);
        tapButton(wq->slot1Button);
        frames_(30);
        if (inHand() != g.id) say("gun " + std::to_string(g.id) + " bought but not put in hand");
        break;
    }
    if (!selectGun(*wq, inHand())) say("the gun in hand could not be picked");
    // Upgrades of the gun in hand while the reserve stays.
    for (int i = 0; i < 3; ++i) {
        const GunConfig* g = findGun(wq->use);
        const int level = savedFor(u.getLock(), wq->use);
        const int* price = g && level > 0 ? g->upgradePrice(level) : nullptr;
        if (!price || purse() - *price < kReserve) break;
        tapButton(wq->upgradeButton);
        frames_(150);
        if (savedFor(u.getLock(), wq->use) == level) break;
    }
    // Ammunition for the gun in hand.
    for (int i = 0; i < 4; ++i) {
        if (savedFor(u.getbulletNum(), inHand()) >= 200) break;
        if (!tapButton(wq->ammoButton)) break;
        frames_(10);
    }
    tapButton(wq->closeButton);
    waitFor([&] { return !shown("CWq"); }, 5);
}

void TestPlayer::prepare() {
    auto& u = UserManager::instance();
    // Armour repaired, medkits and grenades packed, each through its price prompt.
    auto buy = [&](const std::string& path) {
        if (DebugConsole::isError(tryRun("tap CGetready Panel/ImageView_bg/" + path))) return;
        frames_(10);
        if (shown("CPromptBox")) tryRun("tap CPromptBox Button_20");
        frames_(10);
    };
    buy("ImageView_02/Button_02");
    if (u.getkit() < 2) buy("ImageView_03/ImageView_01/Button_01");
    if (u.getGrenade() < 2) buy("ImageView_03/ImageView_03/Button_01");
}

void TestPlayer::fight(LevelResult& r) {
    auto& ui = GameUIManager::instance();
    double nextGrenade = 0, nextKit = 0;
    for (int tick = 0; tick < 20 * 60 * 10; ++tick) {
        const BattleLine b = parseBattle(tryRun("battle"));
        const double now = eng::director().totalTime();
        if (b.state == "over") break;
        if (shown("buyView")) tryRun("tap buyView Button_Left");
        if (b.state != "running") {
            frames_(6);
            continue;
        }
        r.reached = true;
        auto game = ui.find_window_as<DlgGame>("CGame");
        // The nearest living monster stands in front: the highest z order.
        std::map<int, int> z;
        for (auto& [id, o] : GameWorld::armatures())
            if (auto* m = dynamic_cast<const MobileArmature*>(o.get()); m && m->get_real_armature())
                z[id] = m->get_real_armature()->getLocalZOrder();
        const auto field = parseMonsters(tryRun("monsters"));
        const Monster* target = nullptr;
        for (const Monster& m : field) {
            if (!target || z[m.id] > z[target->id]) target = &m;
        }
        if (target) {
            const float x = target->headX.value_or(target->x), y = target->headY.value_or(target->y);
            tryRun("aim " + std::to_string(x) + " " + std::to_string(y));
            if (!holding_) holding_ = !DebugConsole::isError(tryRun("press CGame Button_fire"));
        } else if (holding_) {
            tryRun("release");
            holding_ = false;
        }
        if (game) {
            // An empty magazine with a reserve: the reload button.
            if (game->bullet == 0 && game->Bullets > 0) tryRun("tap CGame Button_change");
            const bool boss = std::any_of(field.begin(), field.end(), [](const Monster& m) { return m.boss(); });
            if (boss && game->Grenade > 0 && now >= nextGrenade) {
                tryRun("tap CGame Button_grenade");
                nextGrenade = now + 3;
            }
            if (b.hp < 40 && game->kit > 0 && now >= nextKit) {
                tryRun("tap CGame Button_Medical");
                nextKit = now + 3;
            }
        }
        frames_(6);
    }
    if (holding_) tryRun("release");
    holding_ = false;
    const BattleLine end = parseBattle(tryRun("battle"));
    r.seconds = end.clock;
    r.kills = end.kills;
    r.won = end.won.value_or(false);
}

void TestPlayer::backToHub(LevelResult& r) {
    if (!waitFor([&] { return shown("CSettlement"); }, 15)) {
        say("no result screen; shown: " + tryRun("windows"));
        return;
    }
    auto& gdm = GameDataManager::instance();
    r.grade = gdm.rank;
    r.dollars = static_cast<long long>(gdm.getMoney);
    // Continue shows once the count-up is done.
    waitFor([&] {
        if (shown("CSettlement")) tryRun("tap CSettlement Button_01");
        if (shown("Lottery")) tryRun("tap Lottery Button_Clear_0");
        // A new day's login reward opens over the hub: take it.
        if (shown("CDLPrompt")) tryRun("tap CDLPrompt Button_75");
        for (const char* prompt : {"CPromptBox", "CSJPrompt", "diale"})
            if (shown(prompt)) tryRun(std::string("key back"));
        return shown("Menu") && !shown("CSettlement") && !shown("Lottery") && !shown("CDLPrompt");
    }, 60);
    r.purse = purse();
}

LevelResult TestPlayer::play(int level) {
    LevelResult r;
    r.level = level;
    r.gun = inHand();
    r.gunLevel = savedFor(UserManager::instance().getLock(), r.gun);
    r.playerLevel = int(UserManager::instance().getlevel());
    if (DebugConsole::isError(run("play " + std::to_string(level)))) {
        r.note = "no such level";
        return r;
    }
    r.level = GameDataManager::instance().CurrentCheckpoint;
    r.kind = level == 9001 ? "endless" : r.level > 1000 ? "bonus" : "campaign";
    frames_(30);
    if (!tapWhenShown("CTask", "Panel/ImageView_bg/Button_02", 5)) {
        r.note = "the briefing did not start";
        tryRun("key back");
        return r;
    }
    waitFor([&] { return shown("CGetready"); }, 5);
    frames_(30);
    prepare();
    if (!tapWhenShown("CGetready", "Panel/ImageView_bg/Button_01", 5)) {
        r.note = "the preparation did not start";
        return r;
    }
    // The new-monster intro, where there is one, is touched away.
    waitFor([&] {
        if (shown("CNewMonster")) touchAt(eng::Vec2(568, 320));
        return parseBattle(tryRun("battle")).state == "running";
    }, 60);
    fight(r);
    backToHub(r);
    if (!r.reached) r.note = "the battle never ran";
    return r;
}

}  // namespace testPlayer
