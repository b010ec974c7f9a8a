#pragma once
// Benchmarks of the game's screens: the whole game run headless to the hub,
// then the body with the platform and the window manager.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.hpp"
#include "Dorivuraver.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/log.hpp"

namespace bench {
template <class F>
void withHub(benchmark::State& state, const char* tag, F body) {
    eng::LogCapture quiet;
    std::filesystem::path dir = tempDir(tag);
    {
        eng::Engine engine(options(dir));
        eng::HeadlessPlatform host(engine);
        Dorivuraver::run(1);
        for (int i = 0; i < 300 && !GameUIManager::instance().get_win_status("Menu"); ++i) host.step();
        if (!GameUIManager::instance().get_win_status("Menu")) state.SkipWithError("the hub was not shown");
        else body(host, GameUIManager::instance());
        Dorivuraver::shutdown();
    }
    std::filesystem::remove_all(dir);
}
}  // namespace bench
