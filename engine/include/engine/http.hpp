#pragma once
// HTTP GET without waiting: transfers advance when the client is polled (on
// every frame once it is attached to the director), and each finished
// transfer's callback runs from the poll, one at a time, never inside get().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Director;

// Percent-encoding of a query value: keeps A-Z a-z 0-9 - . _ ~ and writes
// every other byte (UTF-8 included) as %XX.
std::string percentEncode(std::string_view text);
// The reverse; a malformed escape is kept as it stands.
std::string percentDecode(std::string_view text);

class HttpClient {
public:
    // status: 0 when the server answered with a 2xx status; the HTTP status for
    // any other answer (e.g. 500); below 0 when no answer came: minus libcurl's
    // error code (-7 no connection, -28 time-out, ...).
    using Callback = std::function<void(int status, const std::string& body)>;
    // Bytes received so far and the expected total (0 while unknown).
    using Progress = std::function<void(uint64_t received, uint64_t total)>;

    HttpClient();
    ~HttpClient();  // unfinished transfers are dropped without their callbacks
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Seconds; taken by each request when it starts.
    void setTimeouts(double connectSeconds, double totalSeconds);
    double connectTimeout() const { return connectTimeout_; }
    double timeout() const { return timeout_; }
    // A reply body longer than this fails the transfer.
    void setMaxBodyBytes(uint64_t n) { maxBody_ = n; }

    // Starts a GET of an http:// or https:// URL and returns at once. A URL
    // that cannot be sent still gets its callback, from a later poll.
    void get(const std::string& url, Callback cb, Progress progress = {});

    // Advances the transfers without waiting, then runs the callbacks of the
    // finished ones and the progress of the others.
    void poll();
    size_t pending() const;

    // Polls on every frame of the director. get() attaches to the current
    // engine's director by itself when the client is not attached yet.
    void attach(Director& d);
    void detach();

    // The current engine's client (made on first use, lives with the engine).
    static HttpClient& shared();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double connectTimeout_ = 3;
    double timeout_ = 10;
    uint64_t maxBody_ = 64ull << 20;
    Director* director_ = nullptr;
    std::weak_ptr<const void> engineLife_;
    int pollerId_ = 0;
};

}  // namespace eng
