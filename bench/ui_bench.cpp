// Layout reading and window showing speed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "Dorivuraver.hpp"
#include "UI/Dlg/DlgLottery.hpp"
#include "UI/GameUIManager.hpp"
#include "manager/UserManager.hpp"
#include "BenchSupport.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/ui/layout_reader.hpp"

namespace fs = std::filesystem;

namespace {
using bench::options;
using bench::tempDir;
// The largest layout file the game ships (armature exports sit beside the
// layouts under CUI/ but are no layouts).
std::string largestLayout() {
    fs::path root(DORI_ASSET_DIR);
    std::string best;
    uintmax_t size = 0;
    for (auto& e : fs::recursive_directory_iterator(root / "CUI")) {
        std::string folder = e.path().parent_path().filename().string();
        if (folder == "Armature" || folder == "WQanimation") continue;
        if (e.path().extension() == ".json" && e.file_size() > size) {
            size = e.file_size();
            best = fs::relative(e.path(), root).generic_string();
        }
    }
    return best;
}

class PlainDlg : public Dlgbase {
public:
    static DlgPtr make(const WindowSpec& row) {
        auto d = std::make_shared<PlainDlg>();
        d->buildView(row);
        return d;
    }
};
}  // namespace

// Reading the largest layout file and building its widget tree.
static void BM_ReadLargestLayout(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::Engine engine(options({}));
    std::string file = largestLayout();
    eng::ui::readLayout(file);  // the textures it names are cached from here on
    for (auto _ : state) benchmark::DoNotOptimize(eng::ui::readLayout(file));
    state.SetLabel(file);
}
BENCHMARK(BM_ReadLargestLayout)->Unit(benchmark::kMicrosecond);

// Showing and hiding a built window through the window manager.
static void BM_ShowAndHideBuiltWindow(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("ui");
    {
        eng::Engine engine(options(dir));
        eng::HeadlessPlatform host(engine);
        Dorivuraver::run(1);
        host.step();
        auto& m = GameUIManager::instance();
        m.registerClass("CTask", PlainDlg::make);
        m.create_window("CTask");
        for (auto _ : state) {
            m.show_window("CTask");
            m.hide_window("CTask");
        }
        Dorivuraver::shutdown();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ShowAndHideBuiltWindow)->Unit(benchmark::kMicrosecond);

// The same for the confirm box: opening with its data, a press, and the 0.7 s close.
static void BM_ConfirmBoxOpenAndAnswer(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("ui");
    {
        eng::Engine engine(options(dir));
        eng::HeadlessPlatform host(engine);
        Dorivuraver::run(1);
        host.step();
        auto& m = GameUIManager::instance();
        m.create_window("CPromptBox");
        for (auto _ : state) {
            m.setshow_window("CPromptBox", std::any());
            m.hide_window("CPromptBox");
            state.PauseTiming();
            host.runFor(0.8);
            state.ResumeTiming();
        }
        Dorivuraver::shutdown();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ConfirmBoxOpenAndAnswer)->Unit(benchmark::kMicrosecond);

// One frame of the prize machine with its three reels running (the reel tick
// moves, hides and shows the cells it made once).
static void BM_PrizeMachineFrameWithThreeReelsRunning(benchmark::State& state) {
    eng::LogCapture quiet;
    fs::path dir = tempDir("ui");
    {
        eng::Engine engine(options(dir));
        eng::HeadlessPlatform host(engine);
        Dorivuraver::run(1);
        host.step();
        auto& m = GameUIManager::instance();
        m.show_window("Lottery");
        auto machine = m.find_window_as<DlgLottery>("Lottery");
        UserManager::instance().setGold(1'000'000'000);
        auto keepRunning = [&] {
            for (int k = 1; k <= DlgLottery::kReels; ++k)
                if (!machine->startRun[size_t(k)]) machine->onBtn_sm(k);
        };
        keepRunning();
        for (auto _ : state) {
            host.step();
            state.PauseTiming();
            keepRunning();
            state.ResumeTiming();
        }
        Dorivuraver::shutdown();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrizeMachineFrameWithThreeReelsRunning)->Unit(benchmark::kMicrosecond);
