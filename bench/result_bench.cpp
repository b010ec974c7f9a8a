// The result screen: opening it after a settlement, which credits the battle's
// rewards and saves everything it earned in one write, and one count-up frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "HubRun.hpp"
#include "Dorivuraver.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "manager/GameDataManager.hpp"


namespace {
// A won campaign level 1 with kills, headshots and four kinds of rewards.
void settleBattle() {
    auto& gdm = GameDataManager::instance();
    gdm.setCurrentCheckpoint(1);
    if (const RaidConfig* r = findRaid(RaidKind::Campaign, 1)) gdm.setGameConfigDate(*r, RaidKind::Campaign);
    gdm.setReadyDate(std::vector<int>(8, 0));
    BattleStats s;
    s.shots = 180;
    s.hits = 140;
    s.headshots = 40;
    s.bestStreak = 9;
    s.kills = 30;
    s.hp = 80;
    s.result = 0;
    s.dollars = 900;
    s.exp = 240;
    s.seconds = 95;
    s.rewards = RewardList{{5, 5, 1}, {53, 53, 2}, {101, 101, 300}, {53, 53, 1}};
    gdm.Initers(s);
}

}  // namespace

// The show of the result screen for a new settlement: its look, the rewards
// credited and shown, the whole saving, the count-up started.
static void BM_OpenResultScreenAndSave(benchmark::State& state) {
    bench::withHub(state, "result", [&](eng::HeadlessPlatform& host, GameUIManager& m) {
        m.hide_window("Menu");
        m.create_window("CSettlement");
        for (auto _ : state) {
            state.PauseTiming();
            settleBattle();
            state.ResumeTiming();
            m.show_window("CSettlement");
            state.PauseTiming();
            m.hide_window("CSettlement");
            host.runFor(0.7);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_OpenResultScreenAndSave)->Unit(benchmark::kMicrosecond);

// One frame of the game while the results count up.
static void BM_FrameWhileResultsCountUp(benchmark::State& state) {
    bench::withHub(state, "result", [&](eng::HeadlessPlatform& host, GameUIManager& m) {
        m.hide_window("Menu");
        int frames = 0;
        settleBattle();
        m.show_window("CSettlement");
        for (auto _ : state) {
            host.step();
            if (++frames == 60) {
                state.PauseTiming();
                settleBattle();
                m.show_window("CSettlement");
                frames = 0;
                state.ResumeTiming();
            }
        }
    });
}
BENCHMARK(BM_FrameWhileResultsCountUp)->Unit(benchmark::kMicrosecond);
