#include "engine/log.hpp"

#include <cstdio>
#include <mutex>

namespace eng {

namespace {
struct LogState {
    std::mutex mu;
    std::vector<std::pair<int, LogSink>> sinks;
    int next = 1;
    bool toStderr = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void log(std::string_view text) {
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
    std::vector<std::pair<int, LogSink>> sinks;
    bool err;
    {
        std::lock_guard<std::mutex> lock(s.mu);
        sinks = s.sinks;
        err = s.toStderr;
    }
    if (err) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto& [id, sink] : sinks) sink(line);
}

std::string vstrfmt(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(size_t(n), '\0');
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
