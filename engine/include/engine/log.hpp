#pragma once
// The debug log: one line per call, to the sinks that tests install to
// capture what the game writes, to the log file when one is open, and to
// standard error. Debug lines (log) reach standard error only when asked
// (setDebugToStderr); the lines for the person at the terminal (notice:
// start-up, warnings, errors) always do.
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void log(std::string_view line);
void notice(std::string_view line);

// printf-style formatting into a std::string. The format must be a literal:
// message texts are passed as "%s" arguments, never as the format.
std::string strfmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vstrfmt(const char* fmt, va_list ap);

using LogSink = std::function<void(std::string_view)>;
// Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Whether lines go to standard error at all (on by default).
void setLogToStderr(bool on);
bool logToStderr();
// Whether debug lines go there too (on by default; the program turns it off
// unless it runs verbose).
void setDebugToStderr(bool on);
bool debugToStderr();

// Every line from now on is also written to `file`, flushed line by line. A
// file left from an earlier run becomes `file`.old; so does this run's when
// it passes maxBytes, and a new one starts. False, with why, when it cannot
// be written.
bool openLogFile(const std::filesystem::path& file, std::string& why,
                 uint64_t maxBytes = uint64_t(16) << 20);
void closeLogFile();

// Records every line written while it lives; optionally keeps stderr quiet.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;  // any line containing text
    size_t count(std::string_view text) const;   // lines containing text
    // Index of the first line containing text at or after `from`, or -1.
    long find(std::string_view text, size_t from = 0) const;
    void clear() { lines_.clear(); }
    std::string joined() const;

private:
    std::vector<std::string> lines_;
    int id_;
    bool prevStderr_;
};

}  // namespace eng
