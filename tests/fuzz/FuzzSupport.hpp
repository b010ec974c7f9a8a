#pragma once
// What the fuzz targets share: a quiet engine over the game's assets, and the
// input as text or as a temporary file.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.hpp"

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// One engine for the whole run (in-memory store, the game's assets), quiet:
// the readers log every fault they find.
inline eng::Engine& engine(std::vector<std::filesystem::path> extraAssets = {}) {
    static std::unique_ptr<eng::Engine> e;
    if (!e) {
        eng::setLogToStderr(false);
        eng::Engine::Options o;
        o.assetDirs = {DORI_ASSET_DIR};
        for (auto& p : extraAssets) o.assetDirs.push_back(p);
        e = std::make_unique<eng::Engine>(o);
    }
    return *e;
}

// A file of this process's own temporary folder, removed at exit.
inline std::filesystem::path tempFile(const std::string& name) {
    static struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string t = (std::filesystem::temp_directory_path() / "dorivuraver-fuzz-XXXXXX").string();
            path = ::mkdtemp(t.data()) ? std::filesystem::path(t) : std::filesystem::temp_directory_path();
        }
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } dir;
    return dir.path / name;
}

inline void writeFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
}

}  // namespace fuzz
