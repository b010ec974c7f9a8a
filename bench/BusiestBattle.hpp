#pragma once
// The busiest battle of the game, played as a player would: the game started
// to the hub, the level's briefing gun taken, the battle entered through the
// loading step (BattleLoader, then the real HUD "CGame"), and every frame the
// backdrop turned onto the nearest monster with the fire button held and the
// magazine topped up. The level survey (bench/survey/busiest_level.cpp) and
// the battle benchmarks share this, so the frame a benchmark times is the
// moment the survey found.
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "BattleAutoplay.hpp"
#include "Dorivuraver.hpp"
#include "engine/host.hpp"
#include "engine/platform.hpp"
#include "UI/Dlg/BattleLoader.hpp"
#include "UI/Dlg/DlgGame.hpp"
#include "UI/GameUIManager.hpp"
#include "core/GameWorld.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_newHandStepConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "entity/Projectile.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

namespace busiest {

// Found by `busiest_level` (every campaign level, bonus level and endless
// stage played once this way, each to its end): the endless run (9001, the
// stage the chapter map opens) peaks at 91 monsters at once, 894 s into its
// 900 s. The busiest campaign level is 22 (53 at 95 s), then 60 (43), 30
// and 57 (40); a bonus level peaks at 3 targets.
inline constexpr int kLevel = 9001;
inline constexpr int kKind = RaidKind::Endless;
inline constexpr int kPeak = 91;
inline constexpr int kPeakFrame = 53640;

// Monsters alive on the field: walkers, throwers, bosses and bonus targets;
// a thrower's missile is no monster.
inline int liveMonsters() {
    int n = 0;
    for (auto& [id, o] : GameWorld::armatures()) {
        auto* m = dynamic_cast<const MobileArmature*>(o.get());
        if (!m || m->blood <= 0) continue;
        if (auto* p = dynamic_cast<const Projectile*>(m); p && !p->run_in_or_out) continue;
        ++n;
    }
    return n;
}

// The gun the level's briefing card offers, or the first gun.
inline int briefingGun(const RaidConfig& r) { return findGun(r.weaponId) ? r.weaponId : 1; }

// A fresh game, seed 1, started and stepped until the hub "Menu" is shown.
// The tutorial counts as done: a player who reaches the busiest battle has
// long finished it, and its overlay would stay on screen over the battle.
inline bool toHub(eng::FrameHost& host) {
    Dorivuraver::run(1);
    auto& ui = GameUIManager::instance();
    for (int i = 0; i < 600 && !ui.get_win_status("Menu"); ++i) host.step();
    const auto& steps = data_newHandStepConfigs();
    UserManager::instance().setGuideId(steps.empty() ? 1 : steps.back().id + 1);
    if (ui.get_win_status("guide")) ui.hide_window("guide");
    return ui.get_win_status("Menu");
}

// From the hub into the level's battle. `frame` steps the game one frame;
// false when the battle did not start within a few seconds.
inline bool enterBattle(int level, int kind, const std::function<void()>& frame) {
    const RaidConfig* r = findRaid(kind, level);
    if (!r) return false;
    auto& user = UserManager::instance();
    user.setScendGunLock({briefingGun(*r)});
    user.setLock(std::vector<int>(10, 1));
    // Armour enough that the battle runs its whole course: a loss would hide the busy end.
    user.setArmorHP(1000000);
    auto& gdm = GameDataManager::instance();
    gdm.setCurrentCheckpoint(level);
    gdm.setGameConfigDate(*r, kind);
    gdm.setReadyDate(std::vector<int>(8, 0));
    auto& ui = GameUIManager::instance();
    ui.hide_window("Menu");  // as the briefing's start does
    if (!BattleLoader::instance().start(kind)) return false;
    for (int i = 0; i < 600 && !(ui.get_win_status("CGame") && GameSenceManager::instance().inBattle()); ++i) frame();
    return ui.get_win_status("CGame") && GameSenceManager::instance().inBattle();
}

// What the player does before a frame: aim at the nearest monster, hold fire,
// keep the magazine up (as a quick reload would), claim a gift.
inline void play() {
    battleAutoplay::aim();
    auto hud = GameUIManager::instance().find_window_as<DlgGame>("CGame");
    if (!hud) return;
    if (!hud->fireBtnIsHold) hud->fireBegan();
    if (hud->bullet < 5) hud->bullet = std::max(hud->bulletPack, 5);
    hud->Bullets = std::max(hud->Bullets, 1000);
}

inline bool inBattle() {
    return GameSenceManager::current() && GameSenceManager::instance().inBattle() &&
           !GameFireSence::instance().isEnding();
}

// One battle played to its end (or `capFrames`): the most monsters alive at
// once and the first battle frame that had them.
struct Peak {
    int monsters = 0, frame = 0, frames = 0;
};
inline Peak playThrough(const std::function<void()>& frame, int capFrames) {
    Peak p;
    while (inBattle() && p.frames < capFrames) {
        play();
        frame();
        ++p.frames;
        if (const int n = liveMonsters(); n > p.monsters) {
            p.monsters = n;
            p.frame = p.frames;
        }
    }
    return p;
}

// This process's resident memory in MB: {now, peak}.
inline std::pair<double, double> residentMB() {
    const eng::ResidentMemory m = eng::residentMemory();
    return {double(m.currentKiB) / 1024, double(m.peakKiB) / 1024};
}

// The peak resident memory starts again from the current one (Linux's clear_refs).
inline void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace busiest
