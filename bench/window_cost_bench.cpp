// What a window without a GPU costs the machine, on the game's default path
// (the window as createDesktopHost makes it):
//   the idle hub "Menu": CPU per frame, all threads: target ≤ 10 % of one core at 60 frames a second,
//     resident memory: target ≤ 90 MB
//   the busiest battle at its peak: resident ≤ 110 MB, private ≤ 64 MB
//   the busiest battle's first five seconds after its loading screen: no frame above 20 ms
// The cases skip themselves without a display; the ctest benchmarks_desktop_smoke runs them under xvfb-run.
#ifdef DORI_HAVE_DESKTOP
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "BenchSupport.hpp"
#include "BusiestBattle.hpp"
#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Memory only this process holds, in MB: all of it (its own heap and writes,
// and the pages of files no other process has mapped, such as its own code),
// and the part that is its own writes alone.
struct Private {
    double all = 0, dirty = 0;
};
Private privateMB() {
    std::ifstream in("/proc/self/smaps_rollup");
    long clean = 0, dirty = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Private_Clean:", 0) == 0) clean += std::atol(line.c_str() + line.find(':') + 1);
        if (line.rfind("Private_Dirty:", 0) == 0) dirty += std::atol(line.c_str() + line.find(':') + 1);
    }
    return {double(clean + dirty) / 1024, double(dirty) / 1024};
}

void memoryCounters(benchmark::State& state) {
    const auto [rss, hwm] = busiest::residentMB();
    state.counters["rss_MB"] = rss;
    state.counters["peak_rss_MB"] = hwm;
    const Private p = privateMB();
    state.counters["private_MB"] = p.all;
    state.counters["private_dirty_MB"] = p.dirty;
}

// The engine as the program makes it (the system clock, the desktop audio)
// in a window made the default way.
struct WindowGame {
    explicit WindowGame(benchmark::State& state, const char* tag) : dir(bench::tempDir(tag)) {
        eng::Engine::Options o = bench::options(dir);
        o.clock = nullptr;
        if (auto audio = eng::createDesktopAudio()) o.audio = audio;
        engine = std::make_unique<eng::Engine>(o);
        // The loader thread's results are taken in step, so the battle is the survey's.
        engine->steppedTime = true;
        if (!std::getenv("DISPLAY")) {
            state.SkipWithError("no display: run under xvfb-run (ctest benchmarks_desktop_smoke)");
            return;
        }
        host = eng::createDesktopHost(*engine, eng::DesktopOptions{});
        if (!host) state.SkipWithError("no window could be made");
    }
    ~WindowGame() {
        if (host) Dorivuraver::shutdown();
        host.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::FrameHost> host;
};

// The hub standing still, with its private memory: its frames drawn and presented back to back, the
// CPU time of every thread of the process counted against each.
void BM_IdleHubMemoryInWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    WindowGame g(state, "idle-hub");
    if (!g.host) return;
    if (!busiest::toHub(*g.host)) {
        state.SkipWithError("the hub was not shown");
        return;
    }
    for (int i = 0; i < 120; ++i) g.host->step();  // the hub settled, its pictures read
    busiest::resetPeakResident();
    const double cpu0 = processCpuSeconds();
    long frames = 0;
    for (auto _ : state) {
        g.host->step();
        ++frames;
    }
    const double cpuMs = (processCpuSeconds() - cpu0) * 1000 / double(std::max(frames, 1L));
    state.counters["cpu_ms_per_frame"] = cpuMs;
    state.counters["core_percent_at_60fps"] = cpuMs / (1000.0 / 60) * 100;
    memoryCounters(state);
}
BENCHMARK(BM_IdleHubMemoryInWindow)->Unit(benchmark::kMillisecond)->Iterations(300);

// The busiest battle's memory at its peak, every frame up to it drawn as in a game played along.
void BM_BusiestBattleMemoryInWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    WindowGame g(state, "busiest-memory");
    if (!g.host) return;
    auto& host = *g.host;
    auto quiet_frame = [&] { g.engine->director().mainLoop(host.frameTime()); };
    if (!busiest::toHub(host) || !busiest::enterBattle(busiest::kLevel, busiest::kKind, [&] { host.step(); })) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // Drawn for the first minute (every picture the battle shows comes up), then stepped to the peak.
    busiest::playThrough([&] { host.step(); }, 3600);
    busiest::playThrough(quiet_frame, busiest::kPeakFrame - 3600 - 120);
    busiest::playThrough([&] { host.step(); }, 120);
    if (!busiest::inBattle()) {
        state.SkipWithError("the battle ended before its busiest moment");
        return;
    }
    busiest::resetPeakResident();
    for (auto _ : state) {
        busiest::play();
        host.step();
    }
    memoryCounters(state);
}
BENCHMARK(BM_BusiestBattleMemoryInWindow)->Unit(benchmark::kMillisecond)->Iterations(60);

// From the briefing's start through the loading screen (drawn) into the
// battle, then its first five seconds frame by frame: the slowest frame.
void BM_BusiestBattleFirstSecondsInWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        WindowGame g(state, "busiest-start");
        if (!g.host) break;
        // The loading screen at the pace of its loader thread, as a player meets it.
        g.engine->steppedTime = false;
        auto& host = *g.host;
        if (!busiest::toHub(host)) {
            state.SkipWithError("the hub was not shown");
            break;
        }
        for (int i = 0; i < 60; ++i) host.step();
        // Every frame timed from the briefing's start: those of the loading
        // screen, and those from the one that enters the battle on.
        double slowestLoading = 0, slowest = 0, total = 0;
        int frames = 0;
        auto due = Clock::now();
        auto timed = [&] {
            std::this_thread::sleep_until(due);  // at the window's pace of 60 frames a second
            due += std::chrono::microseconds(16667);
            const auto t0 = Clock::now();
            host.step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (!busiest::inBattle()) {
                slowestLoading = std::max(slowestLoading, ms);
                return;
            }
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
        };
        if (!busiest::enterBattle(busiest::kLevel, busiest::kKind, timed)) {
            state.SkipWithError("the battle did not start");
            break;
        }
        while (frames < 300 && busiest::inBattle()) {
            busiest::play();
            timed();
        }
        state.counters["slowest_loading_frame_ms"] = slowestLoading;
        state.counters["slowest_frame_ms"] = slowest;
        state.counters["mean_frame_ms"] = total / std::max(frames, 1);
        state.counters["frames"] = frames;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BusiestBattleFirstSecondsInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
#endif
