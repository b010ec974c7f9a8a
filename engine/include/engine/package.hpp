#pragma once
// Asset packages: a zip archive unpacked into one storage folder, and a
// downloader that asks a server for its version and fetches the package when
// the version is new. Nothing in a package is ever run: its files are assets.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class HttpClient;

struct UnpackLimits {
    uint64_t maxTotalBytes = 512ull << 20;  // all files together, unpacked
    size_t maxEntries = 20000;
};

struct UnpackResult {
    long files = -1;          // files written, -1 on failure
    bool badPackage = false;  // the archive itself was refused (nothing written)
    std::string error;
};

// Unpacks a zip archive (stored or deflated entries) into `storage`. Every
// entry is checked before anything is written: a name that would leave the
// folder (absolute, "..", a drive, a backslash), a link, an encrypted or
// damaged entry or one over the limits rejects the whole package. A path
// inside the folder that is a link is never followed or written through.
UnpackResult unpackZip(const std::vector<unsigned char>& archive, const std::filesystem::path& storage,
                       UnpackLimits limits = {});

class PackageDownloader {
public:
    struct Options {
        std::string versionUrl;  // answers the server's version as text
        std::string packageUrl;  // the zip archive
        std::filesystem::path storage;
        double connectTimeout = 3;
        double timeout = 300;
        UnpackLimits limits;
    };
    enum class Error { NoNewVersion, Network, BadPackage, Storage };

    std::function<void(Error, const std::string& detail)> onError;
    std::function<void(int percent)> onProgress;
    std::function<void(const std::string& version)> onSuccess;

    explicit PackageDownloader(Options o);
    ~PackageDownloader();

    // Asks for the version and, when it differs from the stored one, fetches
    // and unpacks the package. Reports come on the main loop. False when an
    // update is already under way.
    bool update();
    bool busy() const { return busy_; }
    // The version the storage folder holds ("" before the first update).
    std::string localVersion() const;

private:
    void onVersion(int status, const std::string& body);
    void onPackage(int status, const std::string& body, const std::string& version);
    void fail(Error e, const std::string& detail);

    Options opts_;
    std::unique_ptr<HttpClient> http_;
    bool busy_ = false;
    int lastPercent_ = -1;
};

}  // namespace eng
