#include "TestPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "GuideHole.hpp"
#include "UI/Dlg/DlgGame.hpp"
#include "UI/Dlg/DlgGetready.hpp"
#include "UI/Dlg/DlgMercenary.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/GameUIManager.hpp"
#include "core/DebugConsole.hpp"
#include "core/GameWorld.hpp"
#include "data/data_armorConfig.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_partnerConfig.hpp"
#include "data/data_shopEquipConfig.hpp"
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

bool TestPlayer::followGuide() {
    if (!guideHole::open()) return false;
    // The overlay opens as its screen shows: the screen settles (a card grows
    // in, buttons slide) before the finger goes into the hole.
    frames_(60);
    auto at = guideHole::target();
    if (!at) return true;
    touchAt(*at);
    frames_(30);
    return true;
}

// While it waits, the tutorial overlay is followed: nothing else can be touched under it.
bool TestPlayer::waitFor(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 10); ++i) {
        if (done()) return true;
        if (!followGuide()) frames_(6);
    }
    return done();
}

bool TestPlayer::tapWhenShown(const std::string& window, const std::string& widget, double seconds) {
    for (int i = 0; i < int(seconds * 10); ++i) {
        if (followGuide()) continue;
        if (shown(window) && !DebugConsole::isError(tryRun("tap " + window + " " + widget))) return true;
        frames_(6);
    }
    say("no " + window + " " + widget + " to tap; shown: " + tryRun("windows"));
    return false;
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

void TestPlayer::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    auto& d = eng::director().getEventDispatcher();
    d.dispatchTouch(eng::TouchPhase::Began, 0, from);
    for (int i = 1; i <= steps; ++i) {
        frames_(1);
        d.dispatchTouch(eng::TouchPhase::Moved, 0, from + (to - from) * (float(i) / float(steps)));
    }
    frames_(3);  // the finger rests before it lifts: nothing glides on
    d.dispatchTouch(eng::TouchPhase::Ended, 0, to);
}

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
        drag(mid, eng::Vec2(mid.x, mid.y + dy), 10);
        frames_(40);
    }
    return wq.use == gun;
}

namespace {
constexpr long long kReserve = 1500;  // kept for ammunition and repairs

// A partner's strength: the damage a second of its level row, a magazine's
// hits over the time to fire it (a shot every interval + 1 frames) and reload.
double strength(int partner, int level) {
    const PartnerConfig* p = data_partnerConfigs().find(partner);
    const PartnerLevelRow* row = p ? p->levelRow(level) : nullptr;
    if (!row || p->bulletPack <= 0) return 0;
    const double shots = p->bulletPack;
    return shots * row->harm * row->accuracy1 / (shots * (row->Frequency + 1) / 60 + row->bulletPackChangeTime);
}
}  // namespace

void TestPlayer::settleAtHub() {
    const bool settled = waitFor([&] {
        if (guideHole::open()) return false;
        if (shown("CSettlement")) tryRun("tap CSettlement Button_01");
        if (shown("Lottery")) tryRun("tap Lottery Button_Clear_0");
        // A new day's login reward opens over the hub: take it.
        if (shown("CDLPrompt")) tryRun("tap CDLPrompt Button_75");
        for (const char* prompt : {"CPromptBox", "CSJPrompt", "diale"})
            if (shown(prompt)) tryRun("key back");
        // The screens the tutorial led into are left once it is done with them.
        for (const char* screen : {"CWq", "Mercenary"})
            if (shown(screen)) tryRun(std::string("tap ") + screen + " Panel/Button_Clear");
        for (const char* over : {"CSettlement", "Lottery", "CDLPrompt", "CPromptBox", "CSJPrompt", "diale", "CWq",
                                 "Mercenary"})
            if (shown(over)) return false;
        return shown("Menu");
    }, 60);
    if (!settled) say("the hub did not settle; shown: " + tryRun("windows"));
}

void TestPlayer::spend() {
    settleAtHub();
    spendOnGuns();
    settleAtHub();
    // Partners get what the guns left above the reserve.
    spendOnPartners(kReserve);
    settleAtHub();
}

void TestPlayer::spendOnGuns() {
    auto& ui = GameUIManager::instance();
    if (!shown("CWq") && !tapWhenShown("Menu", "Button_07", 3)) return;
    frames_(60);
    auto wq = ui.find_window_as<DlgWq>("CWq");
    if (!wq) return;
    auto& u = UserManager::instance();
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
    // Ammunition for the gun in hand, topped up to 200 while the purse pays.
    for (int i = 0; i < 20; ++i) {
        const int before = savedFor(u.getbulletNum(), inHand());
        if (before >= 200 || !tapButton(wq->ammoButton)) break;
        frames_(10);
        if (savedFor(u.getbulletNum(), inHand()) == before) break;
    }
    tapButton(wq->closeButton);
    waitFor([&] { return !shown("CWq"); }, 5);
}

bool TestPlayer::showCard(DlgMercenary& m, int partner) {
    // A swipe across the carousel brings the next card to the middle.
    for (int tries = 0; tries < 12 && m.nowHeadIndex != partner; ++tries) {
        const float dx = m.nowHeadIndex < partner ? -300.f : 300.f;
        drag(eng::Vec2(568, 326), eng::Vec2(568 + dx, 326), 10);
        frames_(40);
    }
    return m.nowHeadIndex == partner;
}

// The partners, on the mercenary screen: every partner the level opens is
// hired for dollars while the purse keeps `keep`; the strongest hired partner
// fights; then the one who fights is levelled up while the purse keeps `keep`.
void TestPlayer::spendOnPartners(long long keep) {
    auto& u = UserManager::instance();
    const PartnerConfig* first = data_partnerConfigs().find(1);
    if (!first || u.getlevel() < first->unlockLevel) return;
    if (!shown("Mercenary") && !tapWhenShown("Menu", "Button_06", 3)) return;
    frames_(60);
    while (followGuide()) {
    }
    auto m = GameUIManager::instance().find_window_as<DlgMercenary>("Mercenary");
    if (!m || !shown("Mercenary")) return;
    auto level = [](int id) { return DlgMercenary::partnerLevel(id); };
    for (const PartnerConfig& p : data_partnerConfigs()) {
        if (level(p.id) > 0 || u.getlevel() < p.unlockLevel || purse() - p.unlockDollar < keep) continue;
        if (!showCard(*m, p.id)) {
            say("partner " + std::to_string(p.id) + " could not be brought to the middle");
            break;
        }
        tapButton(m->buttonlvUP);
        frames_(40);
        if (level(p.id) == 0) say("partner " + std::to_string(p.id) + " was not hired");
    }
    int best = 0;
    for (const PartnerConfig& p : data_partnerConfigs())
        if (level(p.id) > 0 && (!best || strength(p.id, level(p.id)) > strength(best, level(best)))) best = p.id;
    if (best && u.getMercenaryIndex() != best && showCard(*m, best)) {
        tapButton(m->buttonRest);
        frames_(30);
        if (u.getMercenaryIndex() != best) say("partner " + std::to_string(best) + " was not sent into battle");
    }
    for (int i = 0; best && i < 4; ++i) {
        const int v = level(best);
        const int* price = v < kPartnerMaxLevel ? nth(data_partnerConfigs().find(best)->updateDollarArray, v) : nullptr;
        if (!price || purse() - *price < keep || !showCard(*m, best)) break;
        tapButton(m->buttonlvUP);
        frames_(40);
        if (level(best) == v) break;
    }
    tapButton(m->closeButton);
    waitFor([&] { return !shown("Mercenary"); }, 5);
}

namespace {
// What a pack of medkits costs on the preparation screen, in gold bricks.
int64_t kitPackGold() {
    const ShopEquipConfig* pack = data_shopEquipConfigs().find(4);
    return pack ? pack->buy.amount : 0;
}
}  // namespace

void TestPlayer::prepare() {
    auto& u = UserManager::instance();
    // Each purchase asks its price in a box, which answers once it has
    // closed: the player waits for the purchase to show and the box to go.
    auto confirm = [&](const std::function<bool()>& bought) {
        frames_(10);
        if (!shown("CPromptBox")) return;  // not sold, or not affordable
        frames_(20);                        // the box flies in
        tryRun("tap CPromptBox Button_20");
        waitFor([&] { return bought() && !shown("CPromptBox"); }, 2);
    };
    auto buy = [&](const std::string& path, const std::function<bool()>& bought) {
        if (!DebugConsole::isError(tryRun("tap CGetready Panel/ImageView_bg/" + path))) confirm(bought);
    };
    // The tutorial's armour step opens over this screen: its upgrade is taken.
    const int64_t armourBefore = u.getArmorlevel();
    if (followGuide()) confirm([&] { return u.getArmorlevel() > armourBefore; });
    if (const int64_t kits = u.getkit(); kits < 2)
        buy("ImageView_03/ImageView_03/Button_01", [&] { return u.getkit() > kits; });
    if (const int64_t grenades = u.getGrenade(); grenades < 2)
        buy("ImageView_03/ImageView_01/Button_01", [&] { return u.getGrenade() > grenades; });
    // Armour, from the level that opens it: upgraded with the gold bricks
    // left over a pack of medkits (dollars are not spent on it), then
    // repaired to full for dollars.
    const GlobalConfig* rules = data_globalConfigs().find(1);
    if (u.getlevel() >= (rules ? rules->armorUnlockLevel : 6)) {
        while (u.getArmorlevel() < int64_t(data_armorConfigs().size()) &&
               u.getGold() - DlgGetready::kArmourUpgradeGold >= kitPackGold()) {
            const int64_t before = u.getArmorlevel();
            buy("ImageView_02/Button_01", [&] { return u.getArmorlevel() > before; });
            if (u.getArmorlevel() == before) break;
        }
    }
    const ArmorConfig* a = data_armorConfigs().find(int(u.getArmorlevel()));
    if (a && u.getArmorHP() < a->armorValue)
        buy("ImageView_02/Button_02", [&] { return u.getArmorHP() >= a->armorValue; });
}

void TestPlayer::fight(LevelResult& r) {
    auto& ui = GameUIManager::instance();
    double nextGrenade = 0, nextKit = 0;
    for (int tick = 0; tick < 20 * 60 * 10; ++tick) {
        // The tutorial's battle steps: the fire finger lifts and the hole is touched.
        if (guideHole::open()) {
            if (holding_) tryRun("release");
            holding_ = false;
            followGuide();
            continue;
        }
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
    settleAtHub();
    r.purse = purse();
}

void TestPlayer::record(LevelResult& r) {
    auto& u = UserManager::instance();
    r.gun = inHand();
    r.gunLevel = savedFor(u.getLock(), r.gun);
    r.playerLevel = int(u.getlevel());
    r.partner = int(u.getMercenaryIndex());
    r.partnerLevel = r.partner ? DlgMercenary::partnerLevel(r.partner) : 0;
    r.armourLevel = int(u.getArmorlevel());
}

LevelResult TestPlayer::playTutorial() {
    LevelResult r;
    r.button = r.level = 1;
    r.kind = "campaign";
    if (!waitFor([&] { return shown("Menu"); }, 10)) {
        r.note = "the hub never showed";
        return r;
    }
    // The overlay leads from the hub through the weapons screen, the map,
    // the briefing and the preparation into the first battle.
    const bool started = waitFor([&] {
        if (shown("CNewMonster")) touchAt(eng::Vec2(568, 320));
        return parseBattle(tryRun("battle")).state == "running";
    }, 120);
    if (!started) {
        r.note = "the tutorial did not lead into a battle";
        say(r.note + "; shown: " + tryRun("windows"));
        return r;
    }
    r.level = GameDataManager::instance().CurrentCheckpoint;
    record(r);
    fight(r);
    backToHub(r);
    if (!r.reached) r.note = "the battle never ran";
    return r;
}

LevelResult TestPlayer::play(int level) {
    LevelResult r;
    r.level = level;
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
    record(r);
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
