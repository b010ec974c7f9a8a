// The battle headless: one frame with sixty monsters walking and the gun
// firing eight pellets a frame (target: 0.3 ms), and a whole campaign level
// played with fire held at the field (target: 500 times real time or faster).
#include <benchmark/benchmark.h>

#include <chrono>

#include "BattleAutoplay.hpp"
#include "BenchSupport.hpp"
#include "BusiestBattle.hpp"
#include "Dorivuraver.hpp"
#include "StandInHud.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/headless.hpp"
#include "entity/Hero.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {

// The game started headless up to the point where a battle can be entered.
struct BattleRun {
    explicit BattleRun(const char* tag) : data(bench::tempDir(tag)) {
        eng::setLogToStderr(false);
        engine = std::make_unique<eng::Engine>(bench::options(data));
        host = std::make_unique<eng::HeadlessPlatform>(*engine);
        Dorivuraver::run(1);
        auto& ui = GameUIManager::instance();
        for (const char* name : {"CLandingUI", "mainloading"}) {
            ui.hide_window(name);
            ui.destroy_window(name);
        }
        ui.registerClass("CGame", StandInHud::factory(nullptr));
        host->runFrames(1);
        auto& user = UserManager::instance();
        user.setScendGunLock({1});
        user.setLock({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    ~BattleRun() {
        Dorivuraver::shutdown();
        host.reset();
        engine.reset();
        std::filesystem::remove_all(data);
        eng::setLogToStderr(true);
    }
    void start(int level, int kind) {
        auto& gdm = GameDataManager::instance();
        gdm.setCurrentCheckpoint(level);
        gdm.setGameConfigDate(*findRaid(kind, level), kind);
        gdm.setReadyDate(std::vector<int>(8, 0));
        GameFireSence::instance().enter_sence(level, kind);
        GameUIManager::instance().show_window("CGame");
    }
    StandInHud& hud() { return *GameUIManager::instance().find_window_as<StandInHud>("CGame"); }

    std::filesystem::path data;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessPlatform> host;
};

void BM_BattleFrameSixtyMonstersEightPellets(benchmark::State& state) {
    BattleRun run("battle-frame");
    RaidConfig quiet = *findRaid(RaidKind::Campaign, 1);
    quiet.id = 990;
    quiet.times.clear();
    quiet.warm.clear();
    raidConfig(quiet);
    run.start(990, RaidKind::Campaign);
    auto& scene = GameFireSence::instance();
    auto& battle = GameSenceManager::instance();
    scene.armor = 1e15;  // the blows of those that arrive change nothing
    // Sixty walkers on the far line, spread out, heading for the near arc.
    const int kinds[] = {1, 2, 3, 4, 5, 14};
    for (int i = 0; i < 60; ++i) {
        const int id = GameWorld::create_armature("Zombie", {findMonster(kinds[i % 6])->model, scene.sence.get()});
        auto m = std::dynamic_pointer_cast<MobileArmature>(GameWorld::armatures().at(id));
        m->set_position(float(980 + (i % 12) * 18), float(440 - (i / 12) * 6));
        m->set_AttackPosition(700 + (i % 12) * 60, 120);
        m->setTypeID(kinds[i % 6]);
        m->blood = 1e15;
    }
    run.host->runFrames(2);
    auto hero = battle.get_hero();
    hero->shuting_bullets = 8;
    hero->Frequency = 0;
    StandInHud& hud = run.hud();
    hud.bullet = hud.bulletPack = 1 << 30;
    int64_t frames = 0;
    for (auto _ : state) {
        battleAutoplay::aimAndHold(hud);
        hero->state = "STAND";  // a shot every frame
        run.host->runFrames(1);
        ++frames;
    }
    state.counters["monsters"] = double(GameWorld::armatures().size());
    state.counters["pellets_hitting_per_frame"] = double(battle.hit_rate) / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_BattleFrameSixtyMonstersEightPellets)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_CampaignLevelPlayedThrough(benchmark::State& state) {
    double battleSeconds = 0, wallSeconds = 0;
    int wins = 0;
    const int level = int(state.range(0));
    for (auto _ : state) {
        BattleRun run("battle-level");
        // The gun the level's briefing offers, and armour enough for every
        // wave to come: the level is played to its end, not to a loss.
        UserManager::instance().setScendGunLock({busiest::briefingGun(*findRaid(RaidKind::Campaign, level))});
        UserManager::instance().setArmorHP(1000000);
        run.start(level, RaidKind::Campaign);
        StandInHud& hud = run.hud();
        const auto t0 = std::chrono::steady_clock::now();
        auto& battle = GameSenceManager::instance();
        int frames = 0;
        while (battle.inBattle() && frames < 60 * 60 * 10) {
            battleAutoplay::aimAndHold(hud);
            run.host->runFrames(1);
            ++frames;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        battleSeconds += frames / 60.0;
        wins += GameDataManager::instance().winLoss == 0;
    }
    state.counters["times_real_time"] = battleSeconds / wallSeconds;
    state.counters["battle_seconds"] = battleSeconds / double(state.iterations());
    state.counters["won"] = double(wins) / double(state.iterations());
    if (wins < state.iterations()) state.SkipWithError("a battle was lost: it was not played to its end");
}
BENCHMARK(BM_CampaignLevelPlayedThrough)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(1)->Arg(10)->Arg(30);

}  // namespace
