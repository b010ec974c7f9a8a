#pragma once
// The debug log: one line per call, to standard error, with sinks that tests
// can install to capture what the game writes.
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

void log(std::string_view line);

// printf-style formatting into a std::string. The format must be a literal:
// message texts are passed as "%s" arguments, never as the format.
std::string strfmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vstrfmt(const char* fmt, va_list ap);

using LogSink = std::function<void(std::string_view)>;
// Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Whether lines also go to standard error (on by default).
void setLogToStderr(bool on);
bool logToStderr();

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
