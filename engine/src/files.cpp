#include "engine/files.hpp"

#include <fstream>
#include <sstream>

namespace eng {

namespace fs = std::filesystem;

void FileUtils::addSearchPath(const fs::path& p, bool front) {
    if (front) paths_.insert(paths_.begin(), p);
    else paths_.push_back(p);
}

std::optional<fs::path> FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    fs::path n(name);
    if (n.is_absolute()) {
        if (fs::is_regular_file(n, ec)) return n;
        return std::nullopt;
    }
    for (auto& base : paths_) {
        fs::path p = base / n;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    auto p = fullPath(name);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::vector<unsigned char>> FileUtils::readBytes(const std::string& name) const {
    auto t = readText(name);
    if (!t) return std::nullopt;
    return std::vector<unsigned char>(t->begin(), t->end());
}

}  // namespace eng
