/*
 * Runs a WebSocket client without a thread of its own: socket completions are handled inside
 * poll(), which the director calls each frame once the client is attached. The handlers there
 * don't call the user; they queue events in Impl, and poll() then passes these to the callbacks.
 * connect() starts a chain of TCP connect, handshake and a read that renews itself, and send() and
 * close() do nothing until that chain has set open. A second connect() swaps in a new Impl, so
 * state never carries over between connections.
 */
#include "engine/websocket.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <vector>

#include "engine/engine.hpp"
#include "engine/lifetime.hpp"

namespace eng {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Handlers capture a bare pointer to this. That holds because ioc is a member: handlers still
// pending when Impl dies are destroyed without being called.
struct WebSocketClient::Impl {
    enum class Kind { Open, Message, Close, Error };
    struct Event {
        Kind kind;
        std::string text;
    };

    asio::io_context ioc;  // before ws: ws lives on its executor
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    // The front string is the one being written and must stay put until its write completes;
    // push_back on a deque doesn't move it.
    std::deque<std::string> out;
    std::vector<Event> events;
    std::string hostHeader, path;
    bool open = false, writing = false, closing = false, closeReported = false;
    // Cleared when the client is destroyed or reconnects, which tells a poll() still delivering
    // events to stop.
    bool alive = true;

    // A failure before the handshake gives only Error; on an open connection Error is followed by
    // Close.
    void fail(const std::string& what) {
        bool wasOpen = open;
        open = false;
        events.push_back({Kind::Error, what});
        if (wasOpen) reportClose(what);
    }
    void reportClose(const std::string& why) {
        if (closeReported) return;
        closeReported = true;
        open = false;
        events.push_back({Kind::Close, why});
    }

    void onConnect(error_code ec) {
        if (ec) return fail("connect: " + ec.message());
        // The websocket stream has its own timeouts, set next, so the connect deadline must be
        // switched off or it would cut the live connection.
        beast::get_lowest_layer(*ws).expires_never();
        ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws->read_message_max(1 << 16);
        ws->async_handshake(hostHeader, path, [this](error_code e) { onHandshake(e); });
    }
    void onHandshake(error_code ec) {
        if (ec) return fail("handshake: " + ec.message());
        open = true;
        events.push_back({Kind::Open, {}});
        read();
        if (!out.empty() && !writing) write();
    }
    void read() {
        ws->async_read(buffer, [this](error_code ec, size_t) {
            if (ec) {
                // After close() was asked for, any read error counts as the normal end.
                if (ec == websocket::error::closed || closing) reportClose("closed");
                else fail("read: " + ec.message());
                return;
            }
            events.push_back({Kind::Message, beast::buffers_to_string(buffer.data())});
            buffer.consume(buffer.size());
            read();
        });
    }
    // Beast allows one write at a time, so the writing flag guards this and the handler starts the
    // next one.
    void write() {
        writing = true;
        ws->text(true);
        ws->async_write(asio::buffer(out.front()), [this](error_code ec, size_t) {
            writing = false;
            if (ec) {
                out.clear();
                if (!closing) fail("write: " + ec.message());
                return;
            }
            out.pop_front();
            // With A in flight and B queued when close() is called, B still goes out and only then
            // does the close handshake start.
            if (!out.empty() && open) write();
            else if (closing && open) closeNow();
        });
    }
    void closeNow() {
        ws->async_close(websocket::close_code::normal, [this](error_code) { reportClose("closed"); });
    }
    void teardown() {
        if (ws) {
            error_code ec;
            beast::get_lowest_layer(*ws).socket().close(ec);
        }
        ioc.stop();
    }
};

WebSocketClient::WebSocketClient() : impl_(std::make_shared<Impl>()) {}

// The poller holds a bare this, so it must be removed before the client goes.
WebSocketClient::~WebSocketClient() {
    impl_->alive = false;
    detach();
    impl_->teardown();
}

// Takes a literal IP address and looks up no names. True means only that the attempt began; its
// outcome arrives through poll().
bool WebSocketClient::connect(const std::string& address, uint16_t port, const std::string& path,
                              double connectTimeoutSeconds) {
    error_code ec;
    auto addr = asio::ip::make_address(address, ec);
    if (ec) return false;
    if (!director_ && Engine::hasCurrent()) attach(Engine::current().director());
    if (impl_->ws) {
        // A fresh start: the old connection's pending work dies with its context.
        impl_->alive = false;
        impl_->teardown();
        impl_ = std::make_shared<Impl>();
    }
    auto& im = *impl_;
    // An IPv6 address needs brackets to set it apart from the port: "::1" with 8080 gives
    // "[::1]:8080".
    im.hostHeader = (addr.is_v6() ? "[" + address + "]" : address) + ":" + std::to_string(port);
    im.path = path.empty() ? "/" : path;
    im.ws = std::make_unique<websocket::stream<beast::tcp_stream>>(im.ioc);
    auto& stream = beast::get_lowest_layer(*im.ws);
    stream.expires_after(std::chrono::milliseconds(long(connectTimeoutSeconds * 1000)));
    Impl* p = &im;
    stream.async_connect(tcp::endpoint(addr, port), [p](error_code e) { p->onConnect(e); });
    return true;
}

void WebSocketClient::send(const std::string& text) {
    auto& im = *impl_;
    if (!im.open || im.closing) return;
    im.out.push_back(text);
    if (!im.writing) im.write();
}

void WebSocketClient::close() {
    auto& im = *impl_;
    if (!im.open || im.closing) return;
    im.closing = true;
    if (!im.writing) im.closeNow();
}

bool WebSocketClient::isOpen() const { return impl_->open; }

void WebSocketClient::poll() {
    // A callback may destroy the client or reconnect; this copy keeps the old Impl valid until the
    // loop has checked alive.
    auto keep = impl_;
    auto& im = *keep;
    // An io_context that ran out of work counts as stopped and would run nothing more without a
    // restart.
    if (im.ioc.stopped()) im.ioc.restart();
    im.ioc.poll();
    auto events = std::move(im.events);
    im.events.clear();
    for (auto& e : events) {
        if (!im.alive) return;
        switch (e.kind) {
            case Impl::Kind::Open:
                if (onOpen) onOpen();
                break;
            case Impl::Kind::Message:
                if (onMessage) onMessage(e.text);
                break;
            case Impl::Kind::Close:
                if (onClose) onClose(e.text);
                break;
            case Impl::Kind::Error:
                if (onError) onError(e.text);
                break;
        }
    }
}

void WebSocketClient::attach(Director& d) {
    detach();
    director_ = &d;
    engineLife_ = engineLifetime();
    pollerId_ = d.addFramePoller([this] { poll(); });
}

void WebSocketClient::detach() {
    if (!director_) return;
    // Once the engine's lifetime has expired, director_ may dangle, so it is dropped without a
    // call.
    if (!engineLife_.expired()) director_->removeFramePoller(pollerId_);
    director_ = nullptr;
    pollerId_ = 0;
}

}  // namespace eng
