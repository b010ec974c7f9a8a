/*
 * Sends log lines to stderr, to a file that is rotated by size and to registered sinks, and
 * formats printf-style strings. log() and notice() both end in write(), which reads the shared
 * LogState under its lock and then delivers without it; the log file has a lock of its own. The
 * debug switch only touches stderr, so log() lines still reach the file and the sinks.
 */
#include "engine/log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

struct LogFile {
    std::mutex mu;
    std::FILE* f = nullptr;
    fs::path path;
    uint64_t written = 0;
    uint64_t maxBytes = 0;

    // Under mu.
    void close() {
        if (f) std::fclose(f);
        f = nullptr;
    }
    // Needs path set and f closed. The file already at path becomes path + ".old", replacing an
    // earlier one of that name.
    bool open(std::string& why) {
        std::error_code ec;
        if (fs::exists(path, ec)) {
            fs::rename(path, fs::path(path.string() + ".old"), ec);
            if (ec) {
                why = "cannot move the last one aside: " + ec.message();
                return false;
            }
        }
        f = std::fopen(path.c_str(), "w");
        if (!f) {
            why = std::strerror(errno);
            return false;
        }
        written = 0;
        return true;
    }
    void write(std::string_view line) {
        std::lock_guard<std::mutex> lock(mu);
        if (!f) return;
        // Tested before the line goes out, so a file may pass the limit by its last line: with a
        // limit of 100 and 90 written, a 20 character line makes it 111, and the next line starts
        // a new file. If reopening fails, f stays null and later lines skip the file.
        if (written > maxBytes) {
            close();
            std::string why;
            if (!open(why)) return;
        }
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fflush(f);
        written += line.size() + 1;
    }
};

struct LogState {
    std::mutex mu;
    std::vector<std::pair<int, LogSink>> sinks;
    int next = 1;
    bool toStderr = true;
    bool debugToStderr = true;
};

// Both live until the program's very end, so lines written while other
// statics are destroyed still have somewhere to go.
LogState& state() {
    static auto* s = new LogState;
    return *s;
}
LogFile& file() {
    static auto* f = new LogFile;
    return *f;
}

void write(std::string_view text, bool debug) {
    // Text read from a store or a peer may hold NUL bytes; the log shows them
    // as \x00, never raw.
    std::string escaped;
    std::string_view line = text;
    if (text.find('\0') != std::string_view::npos) {
        for (char c : text) {
            if (c == '\0') escaped += "\\x00";
            else escaped += c;
        }
        line = escaped;
    }
    auto& s = state();
    // Sinks run from this copy outside the lock, so a sink may itself add or remove sinks; one
    // just removed on another thread can still get this line.
    std::vector<std::pair<int, LogSink>> sinks;
    bool err;
    {
        std::lock_guard<std::mutex> lock(s.mu);
        sinks = s.sinks;
        err = s.toStderr && (!debug || s.debugToStderr);
    }
    if (err) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    file().write(line);
    for (auto& [id, sink] : sinks) sink(line);
}

}  // namespace

void log(std::string_view line) { write(line, true); }

void notice(std::string_view line) { write(line, false); }

bool openLogFile(const fs::path& path, std::string& why, uint64_t maxBytes) {
    auto& f = file();
    std::lock_guard<std::mutex> lock(f.mu);
    f.close();
    f.path = path;
    f.maxBytes = maxBytes;
    return f.open(why);
}

void closeLogFile() {
    auto& f = file();
    std::lock_guard<std::mutex> lock(f.mu);
    f.close();
}

std::string vstrfmt(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    // A va_list can be walked once, so the measuring pass uses the copy. For "%d" with 42 it
    // returns 2, without the terminator.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(size_t(n), '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with the same NUL.
    std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
    return out;
}

std::string strfmt(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vstrfmt(fmt, ap);
    va_end(ap);
    return s;
}

int addLogSink(LogSink sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    int id = s.next++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void setLogToStderr(bool on) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    s.toStderr = on;
}

bool logToStderr() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    return s.toStderr;
}

void setDebugToStderr(bool on) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    s.debugToStderr = on;
}

bool debugToStderr() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mu);
    return s.debugToStderr;
}

// Captures must end in the reverse order of their start, as each puts back the stderr setting it
// found. The sink holds this, so the object has to stay where it is.
LogCapture::LogCapture(bool quiet) : prevStderr_(logToStderr()) {
    id_ = addLogSink([this](std::string_view l) { lines_.emplace_back(l); });
    if (quiet) setLogToStderr(false);
}

LogCapture::~LogCapture() {
    removeLogSink(id_);
    setLogToStderr(prevStderr_);
}

bool LogCapture::contains(std::string_view text) const { return find(text) >= 0; }

size_t LogCapture::count(std::string_view text) const {
    size_t n = 0;
    for (auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

// Gives the index of the first matching line at or after from, or -1; pass the last hit plus 1 to
// find the next.
long LogCapture::find(std::string_view text, size_t from) const {
    for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].find(text) != std::string::npos) return long(i);
    return -1;
}

std::string LogCapture::joined() const {
    std::string s;
    for (auto& l : lines_) {
        s += l;
        s += '\n';
    }
    return s;
}

}  // namespace eng
