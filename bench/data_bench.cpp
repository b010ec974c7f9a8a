// Loading every design table (target: 5 ms), the three level tables (target:
// 2 ms) and settling a battle (target: 50 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/Singleton.hpp"
#include "data/TotalData.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "data/data_raid_JConfig.hpp"
#include "data/data_raid_WConfig.hpp"
#include "engine/engine.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

// Each pass unloads the tables before loading them again, and both calls sit inside the timed
// loop, so the reported time covers the unload too. The last pass ends with a load, so the tables
// are still in place when this returns.
static void BM_LoadDesignTables(benchmark::State& state) {
    for (auto _ : state) {
        TotalData::unload();
        TotalData::load();
        benchmark::DoNotOptimize(data_gunConfigs().size());
    }
}
BENCHMARK(BM_LoadDesignTables)->Unit(benchmark::kMicrosecond);

// The campaign, endless and bonus tables with their wave groups, in load order.
static void BM_LoadLevelTables(benchmark::State& state) {
    for (auto _ : state) {
        data_raidConfig::unload();
        data_raid_WConfig::unload();
        data_raid_JConfig::unload();
        data_raidConfig::load();
        data_raid_WConfig::load();
        data_raid_JConfig::load();
        benchmark::DoNotOptimize(data_raidConfigs().size() + data_raid_JConfigs().size() + data_raid_WConfigs().size());
    }
}
BENCHMARK(BM_LoadLevelTables)->Unit(benchmark::kMicrosecond);

// Argument 1: the preference store on disk (its write of the mission
// progress is part of a settlement), 0: in memory.
static void BM_Initers(benchmark::State& state) {
    bool wasLogging = eng::logToStderr();
    eng::setLogToStderr(false);
    // Stays empty for argument 0. The cleanup at the end relies on that to know whether a
    // directory was made.
    std::filesystem::path dir;
    eng::Engine::Options options;
    if (state.range(0)) {
        // The process id keeps two benchmark processes running at once out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("dorivuraver-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.dataDir = dir;
    }
    {
        // The engine lives in this inner block so that it is gone before the directory it was
        // given is removed.
        eng::Engine engine(options);
        // An earlier benchmark in the same process may have left the tables loaded.
        if (!TotalData::loaded()) TotalData::load();
        UserManager::instance().init();
        GameDataManager& gdm = GameDataManager::instance();
        gdm.Initer();
        // The four score bands join without gaps from 1 to 100: 74 falls in the third and 75 in
        // the second, while 0 falls in none.
        gdm.setGameConfigDate({.id = 5, .raidRewardDollar = 300, .raidRewardEXP = 120, .raidRewardGold = 2,
                               .raidScore = {{90, 100}, {75, 89}, {40, 74}, {1, 39}}},
                              RaidKind::Campaign);
        gdm.setReadyDate({0, 0, 0, 0, 0, 10, 11, 0});
        const BattleStats stats{.shots = 420, .hits = 260, .headshots = 61, .bestStreak = 12, .kills = 38, .hp = 74,
                                .levelId = 5, .rewards = RewardList{{53, 53, 5}, {101, 101, 500}}, .result = 0,
                                .dollars = 860, .exp = 45, .seconds = 140};
        for (auto _ : state) {
            gdm.Initers(stats);
            benchmark::DoNotOptimize(gdm.getMoney);
        }
        // The singletons are reset while the engine still exists, since it is destroyed only at
        // the closing brace. The benchmark library may call this function several times while it
        // looks for an iteration count, and each call sets everything up again.
        resetGameSingletons();
    }
    if (!dir.empty()) std::filesystem::remove_all(dir);
    eng::setLogToStderr(wasLogging);
}
BENCHMARK(BM_Initers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
