// The screens where the player spends: making each dialog (the main loading
// screen makes all three, one a frame), showing it, and the frames while the
// weapons screen's ten stat bars fill.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "HubRun.hpp"
#include "Dorivuraver.hpp"
#include "UI/Dlg/DlgMercenary.hpp"
#include "UI/Dlg/DlgShop.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"

// Making one screen's dialog: its layout, lists, cards and pictures.
static void BM_MakeScreenDialog(benchmark::State& state) {
    static const char* names[] = {"CWq", "CShop", "Mercenary"};
    const char* name = names[state.range(0)];
    bench::withHub(state, "shop", [&](eng::HeadlessPlatform&, GameUIManager&) {
        const WindowSpec* row = GameUIManager::registryRow(name);
        for (auto _ : state) {
            DlgPtr d = state.range(0) == 0 ? DlgWq::create(*row)
                       : state.range(0) == 1 ? DlgShop::create(*row)
                                             : DlgMercenary::create(*row);
            benchmark::DoNotOptimize(d.get());
        }
    });
    state.SetLabel(name);
}
BENCHMARK(BM_MakeScreenDialog)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A show of the weapons screen from the hub (ten cells refreshed, the gun
// selected, the bars started) and its hide, the closing wait stepped through.
static void BM_ShowWeaponsScreen(benchmark::State& state) {
    bench::withHub(state, "shop", [&](eng::HeadlessPlatform& host, GameUIManager& m) {
        for (auto _ : state) {
            m.show_window("CWq");
            state.PauseTiming();
            m.hide_window("CWq");
            host.runFor(0.7);
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_ShowWeaponsScreen)->Unit(benchmark::kMicrosecond);

// One frame of the game while the weapons screen's bars fill.
static void BM_FrameWhileWeaponBarsFill(benchmark::State& state) {
    bench::withHub(state, "shop", [&](eng::HeadlessPlatform& host, GameUIManager& m) {
        m.show_window("CWq");
        auto wq = m.find_window_as<DlgWq>("CWq");
        int frames = 0;
        for (auto _ : state) {
            host.step();
            if (++frames == 150) {
                state.PauseTiming();
                wq->setShowId(1);  // the bars start again from 0
                frames = 0;
                state.ResumeTiming();
            }
        }
    });
}
BENCHMARK(BM_FrameWhileWeaponBarsFill)->Unit(benchmark::kMicrosecond);
