// battle_view: the real game in a window, a battle in progress: the level's
// waves walking in at several depths, the gun in hand firing with the button
// held at the nearest monster (a stand-in HUD draws the crosshair), then a
// screenshot. With --then the battle goes on to its end screens first: the
// pause menu opened as the HUD's pause button opens it, or the battle won or
// lost and its result screen counted up to the end.
//
//   battle_view --level 3 [--kind 1] [--gun 5] [--seconds 14] [--far] [--then pause|win|lost] --out shot.png
#include <CLI/CLI.hpp>

#include <iostream>
#include <unistd.h>

#include "BattleAutoplay.hpp"
#include "Dorivuraver.hpp"
#include "StandInHud.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

int main(int argc, char** argv) {
    CLI::App app{"battle_view: a battle in progress, photographed"};
    int level = 3, kind = RaidKind::Campaign, gun = 5;
    double seconds = 14;
    std::string out;
    app.add_option("--level", level, "level id");
    app.add_option("--kind", kind, "1 campaign, 2 bonus, 3 endless");
    app.add_option("--gun", gun, "the gun in hand");
    app.add_option("--seconds", seconds, "battle time before the picture");
    bool farthest = false;
    app.add_flag("--far", farthest, "aim at the farthest monster, not the nearest");
    std::string then;
    app.add_option("--then", then, "pause, win or lost: the picture shows the pause menu or the result screen")
        ->check(CLI::IsMember({"pause", "win", "lost"}));
    app.add_option("--out", out, "the screenshot to write (PNG)")->required();
    CLI11_PARSE(app, argc, argv);

    eng::Engine::Options opts;
    opts.assetDirs = {DORI_ASSET_DIR};
    opts.clock = std::make_shared<eng::ManualClock>();
    // One store per run: ctest runs the pictures side by side.
    opts.dataDir = std::filesystem::temp_directory_path() / ("battle_view-" + std::to_string(::getpid()));
    std::filesystem::remove_all(opts.dataDir);
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{opts.dataDir};  // declared before the engine, so it goes after it
    eng::Engine engine(opts);
    auto host = eng::createDesktopHost(engine, eng::DesktopOptions{});
    if (!host) {
        std::cerr << "battle_view: no display\n";
        return 77;
    }
    Dorivuraver::run(3);
    auto& ui = GameUIManager::instance();
    for (const char* name : {"CLandingUI", "mainloading"}) {
        ui.hide_window(name);
        ui.destroy_window(name);
    }
    ui.registerClass("CGame", StandInHud::factory(nullptr));
    host->step();
    const RaidConfig* r = findRaid(kind, level);
    if (!r) {
        std::cerr << "battle_view: no level " << level << " of kind " << kind << "\n";
        return 2;
    }
    auto& user = UserManager::instance();
    user.setScendGunLock({gun});
    std::vector<int> lock(10, 1);
    user.setLock(lock);
    user.setArmorHP(100000);
    auto& gdm = GameDataManager::instance();
    gdm.setCurrentCheckpoint(level);
    gdm.setGameConfigDate(*r, kind);
    gdm.setReadyDate(std::vector<int>(8, 0));
    GameFireSence::instance().enter_sence(level, kind);
    ui.show_window("CGame");
    auto& hud = *ui.find_window_as<StandInHud>("CGame");
    const int frames = int(seconds * 60);
    for (int f = 0; f < frames && GameSenceManager::instance().inBattle(); ++f) {
        battleAutoplay::aimAndHold(hud, farthest);
        host->step();
    }
    if (then == "pause") {
        GameSenceManager::instance().gamePuse();
        ui.show_window("CPause");
        for (int f = 0; f < 60; ++f) host->step();
    } else if (!then.empty()) {
        hud.hold = false;
        hud.bannerSeconds = 0.5;
        GameFireSence::instance().gameResult(then);
        // Until the count-up has ended and the continue button stands.
        for (int f = 0; f < 1200; ++f) {
            const eng::Node* go = ui.find_widget("CSettlement", "Button_01");
            if (go && go->isVisible()) break;
            host->step();
        }
    }
    if (!host->saveScreenshot(out)) {
        std::cerr << "battle_view: no screenshot written\n";
        return 1;
    }
    std::cout << "battle_view: level " << level << " after " << seconds << " s, " << GameWorld::armatures().size()
              << " on the field, " << GameSenceManager::instance().get_destroy_monster_num() << " killed -> " << out
              << "\n";
    Dorivuraver::shutdown();
    return 0;
}
