// The battle HUD's refresh: the update the battle calls every frame (bars,
// clock, money, ammunition and combo labels, the cool-down rule) and the
// HUD's own 0.5 s tick with its button pulses. Target: 50 us each.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"
#include "Dorivuraver.hpp"
#include "GameFireSence.hpp"
#include "UI/Dlg/DlgGame.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/headless.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {

// The game headless with level 1 entered and the real HUD shown.
struct HudRun {
    HudRun() : data(bench::tempDir("hud")) {
        eng::setLogToStderr(false);
        engine = std::make_unique<eng::Engine>(bench::options(data));
        host = std::make_unique<eng::HeadlessPlatform>(*engine);
        Dorivuraver::run(1);
        auto& ui = GameUIManager::instance();
        for (const char* name : {"CLandingUI", "mainloading"}) {
            ui.hide_window(name);
            ui.destroy_window(name);
        }
        host->runFrames(1);
        auto& user = UserManager::instance();
        user.setScendGunLock({1});
        user.setLock({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        user.setbulletNum({200, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        auto& gdm = GameDataManager::instance();
        gdm.setCurrentCheckpoint(1);
        gdm.setGameConfigDate(*findRaid(RaidKind::Campaign, 1), RaidKind::Campaign);
        gdm.setReadyDate(std::vector<int>(8, 0));
        GameFireSence::instance().enter_sence(1, RaidKind::Campaign);
        ui.show_window("CGame");
        host->runFrames(15);
        hud = ui.find_window_as<DlgGame>("CGame");
    }
    ~HudRun() {
        hud.reset();
        Dorivuraver::shutdown();
        host.reset();
        engine.reset();
        std::filesystem::remove_all(data);
        eng::setLogToStderr(true);
    }
    std::filesystem::path data;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::HeadlessPlatform> host;
    std::shared_ptr<DlgGame> hud;
};

void BM_HudFrameUpdate(benchmark::State& state) {
    HudRun run;
    int second = 0;
    for (auto _ : state) {
        run.hud->set(73.5, 40, second++ % 600, "12/30");
        run.hud->setCombo(3, 20, 50);
    }
}
BENCHMARK(BM_HudFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_HudTick(benchmark::State& state) {
    HudRun run;
    bool low = false;
    for (auto _ : state) {
        // Every tick starts a pulse again: the costliest path.
        run.hud->hpBar->setPercent(low ? 40 : 70);
        low = !low;
        run.hud->Kitupdate = run.hud->Grenadeupdate = false;
        run.hud->GrenadeTime = 10;
        run.hud->updateButton();
    }
}
BENCHMARK(BM_HudTick)->Unit(benchmark::kMicrosecond);

}  // namespace
