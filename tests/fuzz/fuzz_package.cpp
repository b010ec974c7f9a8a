// Update packages: a downloaded zip archive is refused or unpacked, and never
// writes outside its storage folder.
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "engine/package.hpp"

namespace fs = std::filesystem;

namespace {
// Everything in the folder, as paths relative to it.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        out.push_back(fs::relative(it->path(), dir).generic_string());
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = fuzz::tempFile("package");
    const fs::path storage = root / "storage";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(storage);
    // Small limits, so a bomb is refused quickly.
    eng::UnpackLimits limits;
    limits.maxTotalBytes = 4u << 20;
    limits.maxEntries = 256;
    std::vector<unsigned char> archive(data, data + size);
    eng::UnpackResult r = eng::unpackZip(archive, storage, limits);
    if (r.files < 0 && r.error.empty()) __builtin_trap();  // a refusal always says why
    if (r.badPackage && !listing(storage).empty()) __builtin_trap();  // refused: nothing written
    // Nothing lands beside the storage folder.
    for (auto& name : listing(root))
        if (name != "storage" && name.rfind("storage/", 0) != 0) __builtin_trap();
    return 0;
}
