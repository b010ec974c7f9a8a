// The star board's removal on a full board: a tap on a cluster of n stars,
// the fall and the column closing, as the board runs them (the waits between
// the steps left out).
//
// - BM_BoardRemovalRules: the board's own work (cluster search, scoring, the
//   grid and cell table through the fall and the closing, the links, the end
//   test) on cells whose pictures were taken away. Target: 20 µs.
// - BM_BoardRemovalOnScreen: the same with the pictures and the real HUD, so
//   every star's pop and slide is started: what the frames of the tap, the
//   fall and the closing pay.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "BenchSupport.hpp"
#include "ClusterBoard.hpp"
#include "Dorivuraver.hpp"
#include "UI/Dlg/DlgStarGame.hpp"
#include "UI/GameUIManager.hpp"
#include "core/LayerManager.hpp"
#include "engine/headless.hpp"
#include "manager/UserManager.hpp"

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// A full board with a cluster of n stars of colour 1, filling the rows from
// the bottom left, and one more pair in the top row so that the level goes
// on; no other two neighbours share a colour.
UserManager::StarBoardRecord fullBoard(int n) {
    UserManager::StarBoardRecord r;
    r.map.assign(10, std::vector<std::string>(10));
    for (int c = 1; c <= 10; ++c)
        for (int row = 1; row <= 10; ++row) {
            int colour = (row - 1) * 10 + (c - 1) < n ? 1 : 2 + (c + row) % 4;
            r.map[c - 1][row - 1] = std::to_string(colour);
        }
    r.map[9][9] = r.map[8][9];
    r.levels = 1;
    r.score = 0;
    return r;
}

void removal(benchmark::State& state, bool onScreen) {
    eng::LogCapture quiet;
    fs::path dir = bench::tempDir("board");
    {
        eng::Engine engine(bench::options(dir));
        eng::HeadlessPlatform host(engine);
        Dorivuraver::run(1);
        host.step();
        eng::NodePtr parent;
        if (onScreen) {
            GameUIManager::instance().show_window("Game");
            parent = GameUIManager::instance().find_window_as<DlgStarGame>("Game")->boardParent();
        } else {
            parent = eng::Node::create();
            LayerManager::instance().get_layer_ui()->addChild(parent);
        }
        auto& board = ClusterBoard::instance();
        const int n = int(state.range(0));
        UserManager::instance().setLastGameData(fullBoard(n));
        for (auto _ : state) {
            board.lastGamestart(parent);
            board.TouchEnabled = true;
            if (!onScreen)
                for (auto& column : board.starlist)
                    for (Star* s : column)
                        if (s) {
                            s->view->removeFromParent();
                            s->view.reset();
                        }
            // The tap with its search and pops, then the fall.
            auto t0 = Clock::now();
            board.touch_began(70, 64);  // cell (1, 1)
            board.fallNow();
            auto t1 = Clock::now();
            // The stars slide down as the game lets them; the closing's own wait is dropped.
            board.layer->stopAllActions();
            if (onScreen) host.runFor(0.25);
            auto t2 = Clock::now();
            board.closeNow();
            auto t3 = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
            if (board.score != 5LL * n * n || board.isOver() || !board.TouchEnabled)
                state.SkipWithError("the removal did not go as planned");
            board.layer->stopAllActions();
            board.layer->removeAllChildren();
            board.layer->removeFromParent();
            board.score = 0;
            quiet.clear();
        }
        Dorivuraver::shutdown();
    }
    fs::remove_all(dir);
}
}  // namespace

// Argument: the size of the cluster tapped (2: a pair; 10: the bottom row, so 90 stars fall).
static void BM_BoardRemovalRules(benchmark::State& state) { removal(state, false); }
BENCHMARK(BM_BoardRemovalRules)->Arg(2)->Arg(10)->Arg(25)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

static void BM_BoardRemovalOnScreen(benchmark::State& state) { removal(state, true); }
BENCHMARK(BM_BoardRemovalOnScreen)->Arg(2)->Arg(10)->Arg(25)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);
