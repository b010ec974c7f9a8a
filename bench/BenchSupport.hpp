#pragma once
// What the benchmarks share: a scratch folder and engine options with a fixed clock.
#include <filesystem>
#include <random>
#include <string>

#include "engine/engine.hpp"

namespace bench {
inline std::filesystem::path tempDir(const char* tag) {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() /
             (std::string("dorivuraver-bench-") + tag + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}
inline eng::Engine::Options options(const std::filesystem::path& data) {
    eng::Engine::Options o;
    o.dataDir = data;
    o.clock = std::make_shared<eng::ManualClock>();
    o.assetDirs = {DORI_ASSET_DIR};
    return o;
}
}  // namespace bench
