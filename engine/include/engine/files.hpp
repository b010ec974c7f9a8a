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
    // The full path of an existing asset, or nothing. Names come from data
    // files, so they must stay inside the asset folders: an absolute name, or
    // one whose ".." parts climb out, is refused (with a debug line).
    std::optional<std::filesystem::path> fullPath(const std::string& name) const;
    // Whether a relative name stays below its folder ("a/../b" does, "../b" not).
    static bool staysInside(const std::string& name);
    bool exists(const std::string& name) const { return fullPath(name).has_value(); }
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<unsigned char>> readBytes(const std::string& name) const;

private:
    std::vector<std::filesystem::path> paths_;
};

// Reads a regular file of at most maxBytes. A folder, FIFO, device or socket
// is refused without reading it (a FIFO would wait, a device never end). On
// failure: nothing, and `error` says why ("is a folder", "is larger than ...",
// "cannot be read: Permission denied").
std::optional<std::string> readFileLimited(const std::filesystem::path& file, size_t maxBytes, std::string& error);

// The lines of a regular file, checked as they are read: a line longer than
// maxLine, or more than maxBytes in all, ends the reading with an error
// before more of it is held. A "\r" before the line break is dropped.
class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    // The same checks as readFileLimited.
    bool open(const std::filesystem::path& file, size_t maxLine, size_t maxBytes, std::string& error);
    enum class Got { Line, End, Error };
    Got next(std::string& line, std::string& error);

private:
    int fd_ = -1;
    size_t maxLine_ = 0, maxBytes_ = 0, total_ = 0;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
};

}  // namespace eng
