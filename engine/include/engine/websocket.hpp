#pragma once
// A websocket client that never waits: its I/O advances when it is polled (on
// every frame once attached to the director), and its events run from the
// poll, one at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Director;

class WebSocketClient {
public:
    WebSocketClient();
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    std::function<void()> onOpen;
    std::function<void(const std::string& text)> onMessage;
    std::function<void(const std::string& reason)> onClose;
    std::function<void(const std::string& what)> onError;

    // Connects to an IP address (no name lookup) and port and asks for `path`.
    // False, with nothing started, when the address is no IP address.
    bool connect(const std::string& address, uint16_t port, const std::string& path = "/",
                 double connectTimeoutSeconds = 3);
    // Queues one text frame; dropped unless the connection is open.
    void send(const std::string& text);
    void close();
    bool isOpen() const;

    void poll();
    void attach(Director& d);
    void detach();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    Director* director_ = nullptr;
    std::weak_ptr<const void> engineLife_;
    int pollerId_ = 0;
};

}  // namespace eng
