#pragma once
// The remote debug console: a websocket client to a listener on this machine
// (the setting debug_console; off when it is empty). Once connected, every
// debug line is numbered and mirrored to the listener, and every text the
// listener sends is answered as a debug-console command (never run as code).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.hpp"

namespace eng {
class WebSocketClient;
}

class ClientWebSocket : public Singleton<ClientWebSocket> {
public:
    struct Address {
        std::string host;  // an IP address
        uint16_t port = 0;
        std::string path;
    };
    // "ws://HOST:PORT[/PATH]" with HOST a loopback address (127.x.x.x, [::1]
    // or localhost); nothing, with the reason in `why`, for anything else.
    static std::optional<Address> parseAddress(const std::string& text, std::string& why);

    ClientWebSocket();
    ~ClientWebSocket();

    // Starts connecting when the setting names a loopback listener; false when
    // the console stays off.
    bool init();
    bool isOpen() const;

    void on_open();
    void on_message(const std::string& text);
    void on_close(const std::string& why);
    void on_error(const std::string& what);

private:
    // Lines may be logged from any thread; they are numbered there and go out
    // from the main loop. Shared with the log sink, which may outlive this.
    struct Outbox {
        std::mutex mu;
        long _pnum = 0;
        std::vector<std::string> lines;
        void forward_print(std::string_view line);
    };
    void flush();
    void stopForwarding();

    std::unique_ptr<eng::WebSocketClient> socket;
    std::shared_ptr<Outbox> outbox_ = std::make_shared<Outbox>();
    int sink_ = 0;
    int poller_ = 0;
    std::weak_ptr<const void> engineLife_;
    std::shared_ptr<ClientWebSocket*> self_;
};
