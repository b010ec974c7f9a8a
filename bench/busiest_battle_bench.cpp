// The busiest battle of the game (BusiestBattle.hpp), entered as a player
// enters it and played to the moment with the most monsters on the field,
// then one game frame timed per iteration: the scene's clock, the battle
// manager, every monster, the real HUD and the draw.
//   headless, drawing into the recorder or not drawing:  target ≤ 0.3 ms
//   in a window under Xvfb, on the renderer the game picks by itself (without
//     a GPU the engine's rasteriser): target ≤ 3 ms, with the resident memory
//     of the game in that battle: target ≤ 110 MB
// And the start of the game in a window up to the hub "Menu": target ≤ 1 s;
// the hub standing idle in a window: its CPU time, resident memory and threads.
// The window cases skip themselves without a display; the ctest
// benchmarks_desktop_smoke runs them under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "BenchSupport.hpp"
#include "BusiestBattle.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/log.hpp"
#ifdef DORI_HAVE_DESKTOP
#include "engine/desktop.hpp"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Plays the busiest battle up to its peak; false (with the reason set) when
// it could not get there. The last `warmFrames` frames before the peak go
// through `warmFrame`: a window draws them, so the frames timed find the
// pictures already read from their files, as they are in a game played all along.
bool toPeak(benchmark::State& state, eng::FrameHost& host, const std::function<void()>& quietFrame,
            const std::function<void()>& warmFrame = {}, int warmFrames = 0) {
    if (!busiest::toHub(host)) {
        state.SkipWithError("the hub was not shown");
        return false;
    }
    if (!busiest::enterBattle(busiest::kLevel, busiest::kKind, quietFrame)) {
        state.SkipWithError("the battle did not start");
        return false;
    }
    // The survey's own play, frame for frame, so the field is the one it found.
    busiest::playThrough(quietFrame, busiest::kPeakFrame - warmFrames);
    if (warmFrames > 0) busiest::playThrough(warmFrame, warmFrames);
    if (!busiest::inBattle()) {
        state.SkipWithError("the battle ended before its busiest moment");
        return false;
    }
    return true;
}

// Times `frame` after the player's move; the move itself is not the game's cost.
void timeFrames(benchmark::State& state, const std::function<void()>& frame) {
    int least = 1 << 30, most = 0;
    for (auto _ : state) {
        busiest::play();
        const auto t0 = Clock::now();
        frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        const int n = busiest::liveMonsters();
        least = std::min(least, n);
        most = std::max(most, n);
    }
    state.counters["monsters_least"] = least;
    state.counters["monsters_most"] = most;
    state.counters["monsters_at_peak"] = busiest::kPeak;
    const auto [rss, hwm] = busiest::residentMB();
    state.counters["rss_MB"] = rss;
    state.counters["peak_rss_MB"] = hwm;
    state.counters["threads"] = bench::threads();
}

// Arg 0: no drawing, as the headless program runs; 1: drawn into the recorder.
void BM_BusiestBattleFrameHeadless(benchmark::State& state) {
    eng::LogCapture quiet;
    const auto dir = bench::tempDir("busiest");
    busiest::resetPeakResident();
    {
        eng::Engine engine(bench::options(dir));
        eng::HeadlessPlatform host(engine);
        if (toPeak(state, host, [&] { host.step(); })) {
            host.setDrawing(state.range(0) == 1);
            timeFrames(state, [&] { host.step(); });
            state.SetLabel(state.range(0) == 1 ? "drawn into the recorder" : "no drawing");
        }
        Dorivuraver::shutdown();
    }
    std::filesystem::remove_all(dir);
}
// 300 frames are five seconds of the battle: the field stays near its peak, and the battle ends 7 s after it.
BENCHMARK(BM_BusiestBattleFrameHeadless)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

#ifdef DORI_HAVE_DESKTOP

// The window as the game's program makes it, with the renderer it chooses.
std::unique_ptr<eng::FrameHost> window(benchmark::State& state, eng::Engine& engine) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run (ctest benchmarks_desktop_smoke)");
        return nullptr;
    }
    auto host = eng::createDesktopHost(engine, eng::DesktopOptions{});
    if (!host) state.SkipWithError("no window could be made");
    return host;
}

void BM_BusiestBattleFrameInWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    const auto dir = bench::tempDir("busiest-window");
    busiest::resetPeakResident();
    {
        eng::Engine::Options o = bench::options(dir);
        o.clock = nullptr;  // the system clock, as the program runs
        if (auto audio = eng::createDesktopAudio()) o.audio = audio;
        eng::Engine engine(o);
        // The loader thread's results are taken in step, so this run plays the survey's battle.
        engine.steppedTime = true;
        if (auto host = window(state, engine)) {
            // Up to the peak the frames are not drawn, as the window's catch-up frames.
            auto quietFrame = [&] { engine.director().mainLoop(host->frameTime()); };
            if (toPeak(state, *host, quietFrame, [&] { host->step(); }, 30)) {
                timeFrames(state, [&] { host->step(); });
                state.SetLabel(eng::desktopRenderer(*host) + ", X window");
            }
            Dorivuraver::shutdown();
        }
    }
    std::filesystem::remove_all(dir);
}
// A second of the battle a run: the window frames are slow enough that more only lengthens the smoke run.
BENCHMARK(BM_BusiestBattleFrameInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// From making the engine and the window to the hub "Menu" on screen: the
// landing screen, then the main loading screen's bar (one percent a frame)
// while it makes the hub's dialogs. Arg 1 paces the frames at 60 a second as
// the window's own loop does, which is what a player waits; arg 0 steps them
// as fast as they go, which is the work itself.
void BM_WindowStartupToMenu(benchmark::State& state) {
    eng::LogCapture quiet;
    const bool paced = state.range(0) == 1;
    long frames = 0;
    std::string renderer;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = bench::tempDir("window-menu");
        state.ResumeTiming();
        {
            eng::Engine::Options o = bench::options(dir);
            o.clock = nullptr;
            if (auto audio = eng::createDesktopAudio()) o.audio = audio;
            eng::Engine engine(o);
            auto host = window(state, engine);
            if (!host) {
                std::filesystem::remove_all(dir);
                break;
            }
            renderer = eng::desktopRenderer(*host);
            Dorivuraver::run();
            auto& ui = GameUIManager::instance();
            frames = 0;
            auto due = Clock::now();
            while (!ui.get_win_status("Menu") && frames < 1000) {
                if (paced) std::this_thread::sleep_until(due);
                due += std::chrono::microseconds(16667);
                host->step();
                ++frames;
            }
            state.PauseTiming();
            if (!ui.get_win_status("Menu")) state.SkipWithError("the hub was not shown");
            Dorivuraver::shutdown();
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
    state.counters["paced_wait_s"] = double(frames) / 60;
    state.SetLabel(renderer + (paced ? ", 60 frames a second" : ", frames back to back"));
}
BENCHMARK(BM_WindowStartupToMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hub standing in a window with nothing touched, as the player finds it:
// the process's CPU time per frame (every thread: the rasteriser's too), and
// what sixty such frames a second take of one core.
void BM_IdleHubInWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    const auto dir = bench::tempDir("idle-hub");
    {
        eng::Engine::Options o = bench::options(dir);
        o.clock = nullptr;
        if (auto audio = eng::createDesktopAudio()) o.audio = audio;
        eng::Engine engine(o);
        if (auto host = window(state, engine)) {
            if (!busiest::toHub(*host)) {
                state.SkipWithError("the hub was not shown");
            } else {
                for (int i = 0; i < 60; ++i) host->step();  // the hub's opening moves are over
                double cpu = 0;
                for (auto _ : state) {
                    const double t0 = bench::processCpuSeconds();
                    host->step();
                    const double t = bench::processCpuSeconds() - t0;
                    cpu += t;
                    state.SetIterationTime(t);
                }
                state.counters["core_percent_at_60fps"] = 100 * 60 * cpu / double(state.iterations());
                state.counters["rss_MB"] = busiest::residentMB().first;
                state.counters["threads"] = bench::threads();
                state.SetLabel(eng::desktopRenderer(*host) + ", X window");
            }
            Dorivuraver::shutdown();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleHubInWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

#endif

}  // namespace
