// Console scripts on the running game: every line answers "ok ..." or
// "error: ..."; the game lives on (a quit starts it again).
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "Dorivuraver.hpp"
#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "core/DebugConsole.hpp"
#include "engine/host.hpp"

namespace {

// Real frames, but only a few per input: a wait of an hour must not take one.
class BudgetHost : public eng::FrameHost {
public:
    int budget = 0;
    void step() override {
        if (budget-- > 0 && !eng::director().isEnded()) eng::director().mainLoop(frameTime(), nullptr);
    }
    void runFor(double seconds) override {
        for (double t = 0; t < seconds && budget > 0; t += frameTime()) step();
    }
    void runUntilEnded() override {}
    double frameTime() const override { return 1.0 / 60; }
    bool isHeadless() const override { return true; }
};

std::unique_ptr<eng::Engine> g_engine;
BudgetHost g_host;

void startGame() {
    if (g_engine) {
        Dorivuraver::shutdown();
        g_engine.reset();
    }
    eng::setLogToStderr(false);
    eng::Engine::Options o;
    o.assetDirs = {DORI_ASSET_DIR};
    g_engine = std::make_unique<eng::Engine>(o);
    Dorivuraver::run(7);
    g_host.budget = 2;
    g_host.step();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startGame();
    return 0;
}

// As the program does: the game goes before the statics it uses.
extern "C" void DoriFuzzerFinish() {
    Dorivuraver::shutdown();
    g_engine.reset();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto file = fuzz::tempFile("fuzz.script");
    fuzz::writeFile(file, data, size);
    g_host.budget = 30;
    std::ostringstream out;
    auto* old = std::cout.rdbuf(out.rdbuf());
    runScript(g_host, file.string());
    std::cout.rdbuf(old);
    // A script stops at its first error; a console session goes on: every line.
    DebugConsole::setHost(&g_host);
    std::istringstream lines(fuzz::text(data, size));
    std::string line;
    for (int n = 0; n < 64 && std::getline(lines, line) && !eng::director().isEnded(); ++n) {
        std::string answer = DebugConsole::execute(line);
        if (answer.rfind("ok", 0) != 0 && answer.rfind("error", 0) != 0) std::abort();  // every answer is one of the two
    }
    DebugConsole::setHost(nullptr);
    if (eng::director().isEnded()) startGame();
    return 0;
}
