/*
 * Finds and reads files in two ways. FileUtils looks up asset names in an ordered list of folders,
 * while readFileLimited and LineReader take a direct path, share openRegular for the checks at
 * opening, and enforce size limits again as bytes arrive. Lookups report failure as an empty
 * optional; the limited readers also fill an error text.
 */
#include "engine/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/log.hpp"

namespace eng {

namespace fs = std::filesystem;

void FileUtils::addSearchPath(const fs::path& p, bool front) {
    // Folders are searched in order, so one added at the front hides files of the same name in the
    // others.
    if (front) paths_.insert(paths_.begin(), p);
    else paths_.push_back(p);
}

// Judges the text of the name alone, without touching the disk. The depth may not drop below zero
// at any point: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" reaches -1 and fails even
// though it climbs down again.
bool FileUtils::staysInside(const std::string& name) {
    fs::path n(name);
    if (n.is_absolute() || n.has_root_name() || n.has_root_directory()) return false;
    int depth = 0;
    for (auto& part : n) {
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return true;
}

std::optional<fs::path> FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    fs::path n(name);
    if (!staysInside(name)) {
        notice("asset name '" + name + "' leaves the asset folders; it is not read");
        return std::nullopt;
    }
    for (auto& base : paths_) {
        fs::path p = base / n;
        // With the error code, a folder that is missing or unreadable counts as no match instead
        // of throwing, and the search goes on.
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
    // Built from the string's range, not its C string, so zero bytes are kept.
    return std::vector<unsigned char>(t->begin(), t->end());
}


namespace {

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// Opens a regular file for reading, or says why not. O_NONBLOCK keeps a FIFO
// from waiting for a writer before it is refused.
int openRegular(const fs::path& file, size_t maxBytes, std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot be read: " + errnoText(errno);
        return -1;
    }
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The text is made before close, which may change errno.
        error = "cannot be read: " + errnoText(errno);
        ::close(fd);
        return -1;
    }
    const char* kind = S_ISREG(st.st_mode)    ? nullptr
                       : S_ISDIR(st.st_mode)  ? "is a folder, not a file"
                       : S_ISFIFO(st.st_mode) ? "is a FIFO (named pipe), not a file"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "is a device, not a file"
                       : S_ISSOCK(st.st_mode) ? "is a socket, not a file"
                                              : "is not a regular file";
    if (kind) {
        error = kind;
        ::close(fd);
        return -1;
    }
    // Refuses a large file before any of it is read. A file of exactly maxBytes is accepted.
    if (uint64_t(st.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::optional<std::string> readFileLimited(const fs::path& file, size_t maxBytes, std::string& error) {
    int fd = openRegular(file, maxBytes, error);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt read before any data arrives; that is no failure, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot be read: " + errnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + size_t(n) > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return out;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

// A reader can be opened again: the old descriptor is closed and the position, buffer and byte
// count start afresh. After a failure fd_ is negative, so next gives End and the destructor closes
// nothing. The caller must therefore check the result here to tell a failed open from an empty
// file.
bool LineReader::open(const fs::path& file, size_t maxLine, size_t maxBytes, std::string& error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = openRegular(file, maxBytes, error);
    maxLine_ = maxLine;
    maxBytes_ = maxBytes;
    total_ = pos_ = 0;
    buf_.clear();
    eof_ = false;
    return fd_ >= 0;
}

// Serves lines from buf_, where pos_ marks the start of the next one, and reads another chunk only
// when no complete line is left.
LineReader::Got LineReader::next(std::string& line, std::string& error) {
    if (fd_ < 0) return Got::End;
    for (;;) {
        size_t nl = buf_.find('\n', pos_);
        // An unfinished line is measured too, so a file without newlines is refused soon after
        // passing the limit instead of filling the buffer. With maxLine_ 5, "hello\r\n" measures 6
        // and passes because the extra character is the '\r', while "hello!\n" fails.
        size_t have = (nl == std::string::npos ? buf_.size() : nl) - pos_;
        // The limit holds for the line without its "\r\n".
        if (have > maxLine_ + 1 || (have == maxLine_ + 1 && (nl == std::string::npos || buf_[nl - 1] != '\r'))) {
            error = "a line is longer than " + std::to_string(maxLine_) + " characters";
            return Got::Error;
        }
        // At the end of the file a last line without a newline still counts. "a\nb" gives two
        // lines, and so does "a\nb\n", since nothing is left after its final newline.
        if (nl != std::string::npos || (eof_ && pos_ < buf_.size())) {
            size_t end = nl == std::string::npos ? buf_.size() : nl;
            line.assign(buf_, pos_, end - pos_);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pos_ = nl == std::string::npos ? buf_.size() : nl + 1;
            return Got::Line;
        }
        if (eof_) return Got::End;
        // Used bytes are dropped once per read, not once per line, which spares moving the buffer
        // for each short line. pos_ must return to 0 with them.
        buf_.erase(0, pos_);
        pos_ = 0;
        char chunk[4096];
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot be read: " + errnoText(errno);
            return Got::Error;
        }
        if (n == 0) {
            eof_ = true;
            // Goes round once more so that a leftover last line is returned before End.
            continue;
        }
        // Counts what was read over the whole file, so growth after the size check at opening is
        // caught.
        total_ += size_t(n);
        if (total_ > maxBytes_) {
            error = "is larger than " + std::to_string(maxBytes_) + " bytes";
            return Got::Error;
        }
        buf_.append(chunk, size_t(n));
    }
}

}  // namespace eng
