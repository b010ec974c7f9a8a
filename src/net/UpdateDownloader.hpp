#pragma once
// The content update: the engine's package downloader aimed at the update
// server (the setting update_server). Nothing in the game starts it. A
// package holds assets only; it is unpacked inside the storage folder and
// nothing of it is ever run.
#include <filesystem>
#include <functional>
#include <memory>

#include "core/Singleton.hpp"

namespace eng {
class PackageDownloader;
}

class UpdateDownloader : public Singleton<UpdateDownloader> {
public:
    static constexpr const char* kPackagePath = "/game/testgame/package.zip";
    static constexpr const char* kVersionPath = "/game/testgame/version/";
    static constexpr double kConnectTimeout = 3;

    UpdateDownloader();
    ~UpdateDownloader();

    // The folder updates go to: "update" in the save folder (empty when the
    // saves are kept in memory).
    static std::filesystem::path storagePath();

    // Makes the downloader on first use and starts an update. False, with a
    // debug line, when no update server is set, there is no storage folder or
    // an update is under way.
    bool start();

    // Progress in percent goes to the log, the update screen and here.
    std::function<void(int percent)> onProgress;

private:
    std::unique_ptr<eng::PackageDownloader> downloader_;
};
