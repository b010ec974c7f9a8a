// The usage log: one reported event, with its queue encoded and written to the
// preference store file. Besides the mean per call, each run reports the median
// of the single calls (median_us): a store write now and then also pays for
// the store's checkpoint, which the median leaves out and the mean does not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "UI/LogServerManager.hpp"
#include "config/Settings.hpp"
#include "core/Singleton.hpp"
#include "data/data_logConfigs.hpp"
#include "engine/engine.hpp"

namespace {

struct Game {
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    explicit Game(bool fileStore = true) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("dorivuraver-bench-" + std::to_string(rd()));
        eng::setLogToStderr(false);
        Settings::resetToDefaults();
        eng::Engine::Options o;
        if (fileStore) o.dataDir = dir;
        engine = std::make_unique<eng::Engine>(o);
        data_logConfigs::load();
        LogServerManager::instance().load();
        LogServerManager::instance().init();
    }
    ~Game() {
        resetGameSingletons();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::setLogToStderr(true);
    }
};

template <class F>
void timeEachCall(benchmark::State& state, F&& call) {
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        call();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (us.empty()) return;
    std::nth_element(us.begin(), us.begin() + long(us.size() / 2), us.end());
    state.counters["median_us"] = us[us.size() / 2];
}

// The Player queue at its bound: every add also drops the oldest entry.
void BM_addLog_PlayerQueueFull(benchmark::State& state) {
    Game g;
    auto& lsm = LogServerManager::instance();
    for (size_t i = 0; i < LogServerManager::kPlayerQueueLimit; ++i) lsm.addLog("id_31001", 1000 + long(i));
    long v = 0;
    timeEachCall(state, [&] { lsm.addLog("id_31001", ++v); });
}
BENCHMARK(BM_addLog_PlayerQueueFull)->Repetitions(3);

// The same with the store in memory: what the game's side of an add costs
// without the file's commit.
void BM_addLog_PlayerQueueFull_StoreInMemory(benchmark::State& state) {
    Game g(false);
    auto& lsm = LogServerManager::instance();
    for (size_t i = 0; i < LogServerManager::kPlayerQueueLimit; ++i) lsm.addLog("id_31001", 1000 + long(i));
    long v = 0;
    timeEachCall(state, [&] { lsm.addLog("id_31001", ++v); });
}
BENCHMARK(BM_addLog_PlayerQueueFull_StoreInMemory)->Repetitions(3);

// A window's closing event while the Reiteration queue holds a few dozen
// undelivered entries (it is emptied at each delivery).
void BM_addLog_WindowEvent(benchmark::State& state) {
    Game g;
    auto& lsm = LogServerManager::instance();
    for (int i = 0; i < 40; ++i) lsm.addLog("id_31", 1);
    timeEachCall(state, [&] { lsm.addLog("id_32", 1); });
}
BENCHMARK(BM_addLog_WindowEvent)->Iterations(200)->Repetitions(3);

}  // namespace
