#pragma once
// What the benchmarks share: a scratch folder and engine options with a fixed clock.
#include <time.h>

#include <filesystem>
#include <fstream>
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
// CPU time of the whole process, every thread, in seconds.
inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
// Threads of this process now.
inline int threads() {
    std::ifstream in("/proc/self/status");
    std::string key;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return 0;
}
}  // namespace bench
