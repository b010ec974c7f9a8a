/*
 * Connects to a listener named in the settings, mirrors the log to it and hands its texts to the
 * debug console. init() checks the address, wires the socket's callbacks and adds a frame poller;
 * on_open() adds the log sink, and a close or an error removes it. Log lines are queued in the
 * shared outbox under its mutex, and flush() sends them in batches from the poller. Callbacks and
 * late answers reach the object through a weak pointer to self_, which the destructor nulls.
 */
#include "core/ClientWebSocket.hpp"

#include <charconv>

#include "config/Settings.hpp"
#include "core/DebugConsole.hpp"
#include "engine/engine.hpp"
#include "engine/lifetime.hpp"
#include "engine/websocket.hpp"

namespace {

// Takes exactly four dotted numbers from 0 to 255 with nothing after them, the first being 127. A
// short form such as 127.1 fails, and so does a host name that merely begins with 127.
bool loopbackV4(const std::string& h) {
    int parts[4];
    const char* p = h.data();
    const char* end = h.data() + h.size();
    for (int i = 0; i < 4; ++i) {
        auto [q, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc() || q == p || parts[i] < 0 || parts[i] > 255 || q - p > 3) return false;
        p = q;
        if (i < 3) {
            if (p == end || *p != '.') return false;
            ++p;
        }
    }
    return p == end && parts[0] == 127;
}

}  // namespace

std::optional<ClientWebSocket::Address> ClientWebSocket::parseAddress(const std::string& text, std::string& why) {
    const std::string scheme = "ws://";
    if (text.rfind(scheme, 0) != 0) {
        why = "expected ws://HOST:PORT";
        return std::nullopt;
    }
    std::string rest = text.substr(scheme.size());
    Address a;
    size_t slash = rest.find('/');
    a.path = slash == std::string::npos ? "/" : rest.substr(slash);
    // Without a slash the position is npos, and substr then takes the whole rest.
    std::string hostPort = rest.substr(0, slash);
    std::string host, port;
    // An IPv6 address has colons of its own, so the brackets mark where it ends; the plain form is
    // split at its last colon.
    if (!hostPort.empty() && hostPort[0] == '[') {
        size_t close = hostPort.find(']');
        if (close == std::string::npos || close + 1 >= hostPort.size() || hostPort[close + 1] != ':') {
            why = "expected ws://[::1]:PORT";
            return std::nullopt;
        }
        host = hostPort.substr(1, close - 1);
        port = hostPort.substr(close + 2);
    } else {
        size_t colon = hostPort.rfind(':');
        if (colon == std::string::npos) {
            why = "the port is missing";
            return std::nullopt;
        }
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
    }
    // Replaced before the check, so connect() is handed an address and not a name to look up.
    if (host == "localhost") host = "127.0.0.1";
    if (!(host == "::1" || loopbackV4(host))) {
        why = "'" + host + "' is no loopback address: the console connects only to this machine";
        return std::nullopt;
    }
    unsigned n = 0;
    auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    // The whole text must be used up, so "80a" is refused. Reading into an unsigned lets 70000 be
    // seen as too large; cast straight to 16 bits it would become 4464.
    if (ec != std::errc() || p != port.data() + port.size() || n == 0 || n > 65535) {
        why = "the port must be a number from 1 to 65535";
        return std::nullopt;
    }
    a.host = host;
    a.port = uint16_t(n);
    // The websocket handshake carries the path in its HTTP request line, which a blank or a line
    // break would cut short.
    for (unsigned char c : a.path)
        if (c <= 0x20 || c == 0x7f) {
            why = "the path holds blanks or control characters";
            return std::nullopt;
        }
    return a;
}

ClientWebSocket::ClientWebSocket() : self_(std::make_shared<ClientWebSocket*>(this)) {}

ClientWebSocket::~ClientWebSocket() {
    *self_ = nullptr;
    stopForwarding();
    // The poller belongs to the engine that init() ran on; if that one has gone, there is nothing
    // left to remove it from.
    if (poller_ && !engineLife_.expired()) eng::director().removeFramePoller(poller_);
    socket.reset();
}

bool ClientWebSocket::init() {
    std::string setting = Settings::current().getString("debug_console");
    if (setting.empty()) return false;
    std::string why;
    auto addr = parseAddress(setting, why);
    if (!addr) {
        eng::log("ClientWebSocket: the setting debug_console ('" + setting + "'): " + why +
                 "; the remote console stays off");
        return false;
    }
    socket = std::make_unique<eng::WebSocketClient>();
    std::weak_ptr<ClientWebSocket*> weak = self_;
    auto with = [weak](auto fn) {
        return [weak, fn](auto&&... args) {
            if (auto p = weak.lock(); p && *p) fn(**p, args...);
        };
    };
    socket->onOpen = with([](ClientWebSocket& c) { c.on_open(); });
    socket->onMessage = with([](ClientWebSocket& c, const std::string& t) { c.on_message(t); });
    socket->onClose = with([](ClientWebSocket& c, const std::string& t) { c.on_close(t); });
    socket->onError = with([](ClientWebSocket& c, const std::string& t) { c.on_error(t); });
    if (!socket->connect(addr->host, addr->port, addr->path)) {
        eng::log("ClientWebSocket: cannot connect to " + setting);
        socket.reset();
        return false;
    }
    engineLife_ = eng::engineLifetime();
    // Added only once connect() has accepted, so a failed start leaves no poller behind.
    poller_ = eng::director().addFramePoller(with([](ClientWebSocket& c) { c.flush(); }));
    return true;
}

bool ClientWebSocket::isOpen() const { return socket && socket->isOpen(); }

void ClientWebSocket::on_open() {
    eng::log("ClientWebSocket:on_open");
    // From here on every debug line is also sent to the listener.
    if (!sink_) {
        auto box = outbox_;
        sink_ = eng::addLogSink([box](std::string_view line) { box->forward_print(line); });
    }
}

void ClientWebSocket::Outbox::forward_print(std::string_view line) {
    std::lock_guard<std::mutex> lock(mu);
    // The count runs on across reconnects, so lines dropped by flush() or stopForwarding() show as
    // a gap in the numbers.
    ++_pnum;
    lines.push_back("[" + std::to_string(_pnum) + "] " + std::string(line));
}

void ClientWebSocket::flush() {
    std::vector<std::string> out;
    {
        std::lock_guard<std::mutex> lock(outbox_->mu);
        // The batch is taken under the lock and sent outside it: a line logged while sending would
        // otherwise lock the same mutex twice. It is taken even when the socket is closed, so
        // unsent lines are dropped and do not pile up.
        out.swap(outbox_->lines);
    }
    if (!socket || !socket->isOpen()) return;
    for (auto& l : out) socket->send(l);
}

void ClientWebSocket::on_message(const std::string& text) {
    eng::log("comd:" + text);
    std::weak_ptr<ClientWebSocket*> weak = self_;
    DebugConsole::submit(text, [weak](const std::string& answer) {
        // The answer to a timed command comes frames later, so both the object and its socket are
        // checked again here.
        if (auto p = weak.lock(); p && *p && (*p)->socket) (*p)->socket->send(answer);
    });
}

void ClientWebSocket::stopForwarding() {
    // The sink goes first; with the lines cleared first, it could fill the outbox again.
    if (sink_) eng::removeLogSink(sink_);
    sink_ = 0;
    std::lock_guard<std::mutex> lock(outbox_->mu);
    outbox_->lines.clear();
}

void ClientWebSocket::on_close(const std::string& why) {
    // The debug writer is back to the local log alone.
    stopForwarding();
    eng::log("ClientWebSocket:on_close " + why);
}

void ClientWebSocket::on_error(const std::string& what) {
    stopForwarding();
    eng::log("ClientWebSocket:on_error " + what);
}
