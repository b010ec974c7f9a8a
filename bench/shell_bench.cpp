// Start-up, frame cost and preference-store speed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "Dorivuraver.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/action.hpp"
#include "BenchSupport.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "utils/timer.hpp"

namespace fs = std::filesystem;

namespace {
using bench::options;
using bench::tempDir;
}  // namespace

// From nothing to the first window request (the engine, the whole start-up).
static void BM_HeadlessStartupToFirstWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("startup");
    for (auto _ : state) {
        // The engine is made and destroyed within each pass. Its destructor runs after the timing
        // has resumed, so it counts towards the result, while the game's shutdown does not. All
        // passes share one directory, so later start-ups open what earlier ones used.
        eng::Engine engine(options(dir));
        Dorivuraver::run(1);
        state.PauseTiming();
        Dorivuraver::shutdown();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartupToFirstWindow)->Unit(benchmark::kMillisecond);

// From nothing to the hub "Menu" shown: the start-up, then the main loading
// screen's frames (one dialog a step, "Menu" first) until it shows the hub.
static void BM_HeadlessStartupToMenu(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("menu");
    long frames = 0;
    for (auto _ : state) {
        eng::Engine engine(options(dir));
        eng::HeadlessPlatform host(engine);
        Dorivuraver::run(1);
        // Reset on each pass, so the "frames" counter reports the last start-up and not a sum.
        frames = 0;
        // The limit of 1000 frames ends the wait if the hub never shows. The status is asked again
        // after the loop, because the loop can end either way.
        while (!GameUIManager::instance().get_win_status("Menu") && frames < 1000) {
            host.step();
            ++frames;
        }
        state.PauseTiming();
        if (!GameUIManager::instance().get_win_status("Menu")) state.SkipWithError("the hub was not shown");
        Dorivuraver::shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartupToMenu)->Unit(benchmark::kMillisecond);

// One frame with 10,000 running actions and 1,000 timers.
static void BM_FrameWithActionsAndTimers(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::Engine engine(options({}));
    eng::HeadlessPlatform host(engine);
    auto scene = eng::Scene::create();
    engine.director().runWithScene(scene);
    host.step();
    for (int i = 0; i < 10000; ++i) {
        auto n = eng::Node::create();
        scene->addChild(n);
        // The two half-second moves cancel out, so a node is back at its start after each second
        // and the action never ends. That keeps the load steady however many frames are measured.
        n->runAction(eng::RepeatForever::create(eng::Sequence::make(eng::MoveBy::create(0.5, eng::Vec2(10, 0)),
                                                                    eng::MoveBy::create(0.5, eng::Vec2(-10, 0)))));
    }
    std::vector<std::unique_ptr<timer>> timers;
    long ticks = 0;
    for (int i = 0; i < 1000; ++i) {
        timers.push_back(std::make_unique<timer>());
        // Half the timers, those with an odd i, get an interval of 0 and the other half 0.05. The
        // callback holds a reference to ticks, so the timers must not fire once ticks is gone.
        timers.back()->start(i % 2 ? 0 : 0.05, [&ticks](float) { ++ticks; });
    }
    // One untimed step takes in the newly added actions and timers before the measurement.
    host.step();
    for (auto _ : state) host.step();
    benchmark::DoNotOptimize(ticks);
    // Reports how many actions are still running, to confirm that the intended load was really
    // there.
    state.counters["actions"] = double(engine.director().getActionManager().count());
    // The timers are dropped by hand because ticks, declared after them, would otherwise be
    // destroyed first.
    timers.clear();
}
BENCHMARK(BM_FrameWithActionsAndTimers)->Unit(benchmark::kMicrosecond);

// The same 10,000 running actions while a hundred short ones end and a hundred
// start every frame, as in a busy battle (fades, call-backs, floating labels).
static void BM_FrameWithActionChurn(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::Engine engine(options({}));
    eng::HeadlessPlatform host(engine);
    auto scene = eng::Scene::create();
    engine.director().runWithScene(scene);
    host.step();
    std::vector<eng::NodePtr> nodes;
    for (int i = 0; i < 10000; ++i) {
        auto n = eng::Node::create();
        scene->addChild(n);
        n->runAction(eng::RepeatForever::create(eng::Sequence::make(eng::MoveBy::create(0.5, eng::Vec2(10, 0)),
                                                                    eng::MoveBy::create(0.5, eng::Vec2(-10, 0)))));
        nodes.push_back(n);
    }
    // Made once outside the loop, so that creating the action is not part of the measured frame.
    auto shortOne = eng::FadeTo::create(1.0 / 60, 200);
    size_t next = 0;
    host.step();
    for (auto _ : state) {
        // The index carries on from frame to frame, so the short actions move through the nodes: 0
        // to 99 in the first frame, 100 to 199 in the second, and back to node 0 in the 101st.
        for (int i = 0; i < 100; ++i) nodes[next++ % nodes.size()]->runAction(shortOne);
        host.step();
    }
    state.counters["actions"] = double(engine.director().getActionManager().count());
}
BENCHMARK(BM_FrameWithActionChurn)->Unit(benchmark::kMicrosecond);

static void BM_PreferenceWrite(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("prefw");
    {
        // The store is scoped so that it is closed before its directory is removed. Opening it
        // happens outside the timed loop.
        eng::PreferenceStore p;
        p.open(dir);
        int64_t i = 0;
        // The value grows with each call, so every write changes what is stored under the key.
        for (auto _ : state) p.setInteger("Money", ++i);
    }
    fs::remove_all(dir);
}
// Runs five times and prints only the aggregates, such as mean and median, since single runs that
// touch the disk can vary a lot.
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_PreferenceRead(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("prefr");
    {
        eng::PreferenceStore p;
        p.open(dir);
        // Written once before the timing, so each read finds an existing value.
        p.setString("CheckpointData", "3,3,2,1,0,0,0,0,0,0");
        for (auto _ : state) benchmark::DoNotOptimize(p.getString("CheckpointData"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PreferenceRead)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
