#pragma once
// Asset files by the relative paths the game names ("CUI/game/Menu.json").
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    // Searched in order; the front one wins.
    void addSearchPath(const std::filesystem::path& p, bool front = false);
    const std::vector<std::filesystem::path>& searchPaths() const { return paths_; }
    // The full path of an existing asset, or nothing.
    std::optional<std::filesystem::path> fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return fullPath(name).has_value(); }
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<unsigned char>> readBytes(const std::string& name) const;

private:
    std::vector<std::filesystem::path> paths_;
};

}  // namespace eng
