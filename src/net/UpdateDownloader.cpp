/*
 * Creates one package downloader on the first successful start, wires its events to the log, the
 * update screen and onProgress, and reuses it for later starts. The server setting is read only
 * while the downloader is being made, so a later change of update_server does not reach it.
 */
#include "net/UpdateDownloader.hpp"

#include "config/Settings.hpp"
#include "engine/engine.hpp"
#include "engine/package.hpp"
#include "net/updateUI.hpp"

// Defined here, where PackageDownloader is a complete type; unique_ptr cannot delete it where only
// the forward declaration is seen.
UpdateDownloader::UpdateDownloader() = default;
UpdateDownloader::~UpdateDownloader() = default;

std::filesystem::path UpdateDownloader::storagePath() {
    auto& dir = eng::engine().options().dataDir;
    // Joining an empty path with "update" would give a relative folder in the working directory,
    // so the empty path is passed on for start to refuse.
    return dir.empty() ? std::filesystem::path() : dir / "update";
}

bool UpdateDownloader::start() {
    if (!downloader_) {
        std::string server = Settings::current().getString("update_server");
        while (!server.empty() && server.back() == '/') server.pop_back();
        if (server.empty()) {
            eng::log("update: no update server is set (setting update_server)");
            return false;
        }
        if (storagePath().empty()) {
            eng::log("update: the saves are kept in memory; there is no folder to update into");
            return false;
        }
        eng::PackageDownloader::Options o;
        o.packageUrl = server + kPackagePath;
        o.versionUrl = server + kVersionPath;
        o.storage = storagePath();
        o.connectTimeout = kConnectTimeout;
        downloader_ = std::make_unique<eng::PackageDownloader>(o);
        downloader_->onError = [](eng::PackageDownloader::Error e, const std::string& detail) {
            using E = eng::PackageDownloader::Error;
            if (e == E::NoNewVersion) eng::log("no new version");
            else if (e == E::Network) eng::log("network error");
            else eng::log("update refused: " + detail);
        };
        downloader_->onProgress = [this](int p) {
            eng::log(eng::strfmt("downloading %d%%", p));
            updateUI::instance().Updata(p);
            if (onProgress) onProgress(p);
        };
        downloader_->onSuccess = [](const std::string&) { eng::log("downloading ok"); };
    }
    return downloader_->update();
}
