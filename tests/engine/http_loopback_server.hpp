/*
 * Gives network tests local peers that behave in known ways: a server that answers and records, a
 * port that accepts but stays silent, and a port that refuses. The server runs its handler on
 * httplib's threads while the test reads the record from its own, so one mutex guards both the
 * record and the handler. The system picks the port numbers, so tests that run side by side do not
 * compete for a fixed one.
 */
#pragma once
// A real HTTP server on the loopback address for tests, on its own thread,
// recording every request it gets.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Seen {
        std::string path;
        std::string rawQuery;  // as it came, still percent-encoded
        // A multimap, so a key sent twice keeps both values.
        std::multimap<std::string, std::string> params;  // decoded
        // A missing key and an empty value both give an empty string; look in `params` to tell
        // them apart.
        std::string param(const std::string& k) const {
            auto it = params.find(k);
            return it == params.end() ? std::string() : it->second;
        }
    };

    // `handler` answers each request; the default answers 200 "ok".
    explicit LoopbackHttpServer(std::function<void(const httplib::Request&, httplib::Response&)> handler = {}) {
        handler_ = std::move(handler);
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The request is recorded before the handler runs, so a client that has its answer
                // finds the request in seen().
                std::lock_guard<std::mutex> lock(mu_);
                Seen s;
                s.path = req.path;
                // For "/x?a=1%202" rawQuery becomes "a=1%202", while params holds "1 2"; without a
                // '?' it stays empty.
                auto q = req.target.find('?');
                if (q != std::string::npos) s.rawQuery = req.target.substr(q + 1);
                for (auto& [k, v] : req.params) s.params.emplace(k, v);
                seen_.push_back(std::move(s));
            }
            std::function<void(const httplib::Request&, httplib::Response&)> h;
            {
                // The handler is copied under the lock and called without it. The mutex is not
                // recursive, so a handler that calls count() or setHandler() would otherwise
                // deadlock.
                std::lock_guard<std::mutex> lock(mu_);
                h = handler_;
            }
            if (h) h(req, res);
            else res.set_content("ok", "text/plain");
        });
        // One request per connection: stopping never waits for an idle client.
        server_.set_keep_alive_max_count(1);
        // Binding happens here rather than on the thread, so the port is known before anything
        // listens. The wait below then lets the constructor return only once the server runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttpServer() {
        // stop() makes the listening call return, so the join can finish. It must come before the
        // members go, since the thread uses them.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void setHandler(std::function<void(const httplib::Request&, httplib::Response&)> h) {
        std::lock_guard<std::mutex> lock(mu_);
        handler_ = std::move(h);
    }
    // Answers every request with this status.
    void answerStatus(int status) {
        setHandler([status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content("status", "text/plain");
        });
    }
    // Returns a copy, so the caller can walk it while more requests arrive.
    std::vector<Seen> seen() const {
        std::lock_guard<std::mutex> lock(mu_);
        return seen_;
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(mu_);
        return seen_.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mu_);
        seen_.clear();
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mu_;
    std::vector<Seen> seen_;
    std::function<void(const httplib::Request&, httplib::Response&)> handler_;
};

// Binds to port 0, which lets the system choose, and reads the chosen number back. The socket does
// not listen yet, and the caller has to close it.
inline int bindLoopbackPort(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// A loopback port that accepts connections and never answers (the kernel
// completes the handshake; nobody reads).
class SilentTcpPort {
public:
    SilentTcpPort() {
        fd_ = bindLoopbackPort(port_);
        ::listen(fd_, 16);
    }
    ~SilentTcpPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port where nothing listens.
inline int closedLoopbackPort() {
    // Closed again at once, so a connection to this number is refused instead of timing out.
    int port = 0;
    ::close(bindLoopbackPort(port));
    return port;
}
