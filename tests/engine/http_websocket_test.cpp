/*
 * Runs eng::WebSocketClient against a real websocket server on a second thread of the test
 * process. The callbacks fire while a test calls poll(), so they fill an Events list on the test's
 * own thread and that list needs no lock. The server's record of received texts is shared by both
 * threads and sits behind a mutex. A test hooks the events before connect(), then polls until the
 * event it waits for is in the list.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/websocket.hpp"
#include "http_loopback_server.hpp"

namespace {

namespace beast = boost::beast;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One websocket connection on loopback: answers "echo:" + text, closes on "bye".
class LoopbackWsServer {
public:
    // Port 0 lets the system pick a free port, read back on the next line. The acceptor listens
    // before the thread starts, so a client may connect before accept() is reached.
    LoopbackWsServer() : acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] {
            try {
                tcp::socket s(ioc_);
                acceptor_.accept(s);
                beast::websocket::stream<tcp::socket> ws(std::move(s));
                ws.accept();
                for (;;) {
                    beast::flat_buffer b;
                    ws.read(b);
                    std::string text = beast::buffers_to_string(b.data());
                    {
                        std::lock_guard<std::mutex> lock(mu_);
                        got_.push_back(text);
                    }
                    if (text == "bye") {
                        ws.close(beast::websocket::close_code::normal);
                        beast::flat_buffer rest;
                        beast::error_code ec;
                        ws.read(rest, ec);  // until the close handshake ends
                        return;
                    }
                    ws.text(true);
                    ws.write(asio::buffer("echo:" + text));
                }
            } catch (const std::exception&) {
                // The client went away.
            }
        });
    }
    // accept() and read() wait without a timeout, so the join returns only once a client has
    // connected and its session has ended or failed.
    ~LoopbackWsServer() {
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::vector<std::string> got() {
        std::lock_guard<std::mutex> lock(mu_);
        return got_;
    }

private:
    asio::io_context ioc_;
    tcp::acceptor acceptor_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::vector<std::string> got_;
};

// The hooks hold this, so the object has to stay where it is while they can be called. Close
// reasons and error texts are dropped, so a test does not depend on their wording.
struct Events {
    std::vector<std::string> list;
    void hook(eng::WebSocketClient& c) {
        c.onOpen = [this] { list.push_back("open"); };
        c.onMessage = [this](const std::string& t) { list.push_back("message " + t); };
        c.onClose = [this](const std::string&) { list.push_back("close"); };
        c.onError = [this](const std::string&) { list.push_back("error"); };
    }
    bool has(const std::string& e) const { return std::find(list.begin(), list.end(), e) != list.end(); }
};

// limit is in seconds. The last call of done() still counts an event delivered by the poll during
// which time ran out.
bool pollUntil(eng::WebSocketClient& c, const std::function<bool()>& done, double limit = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done() && std::chrono::steady_clock::now() < end) {
        c.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace

TEST(WebSocketClient, OpensSendsReceivesAndSeesTheServerClose) {
    LoopbackWsServer server;
    eng::WebSocketClient c;
    Events ev;
    ev.hook(c);
    ASSERT_TRUE(c.connect("127.0.0.1", uint16_t(server.port()), "/console"));
    // The text is missing from server.got() at the end, which proves it was dropped and not queued
    // until the open.
    c.send("dropped: not open yet");
    EXPECT_TRUE(ev.list.empty()) << "events come only from poll()";
    ASSERT_TRUE(pollUntil(c, [&] { return ev.has("open"); }));
    EXPECT_TRUE(c.isOpen());
    c.send("one");
    c.send("中文 two");
    ASSERT_TRUE(pollUntil(c, [&] { return ev.has("message echo:中文 two"); }));
    c.send("bye");
    ASSERT_TRUE(pollUntil(c, [&] { return ev.has("close"); }));
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(ev.list, (std::vector<std::string>{"open", "message echo:one", "message echo:中文 two", "close"}));
    // The server stores "bye" before it starts the close, so its list is complete once the client
    // has seen the close.
    EXPECT_EQ(server.got(), (std::vector<std::string>{"one", "中文 two", "bye"}));
}

TEST(WebSocketClient, ClosingFromTheClientEndsTheServerSession) {
    LoopbackWsServer server;
    eng::WebSocketClient c;
    Events ev;
    ev.hook(c);
    ASSERT_TRUE(c.connect("127.0.0.1", uint16_t(server.port())));
    ASSERT_TRUE(pollUntil(c, [&] { return ev.has("open"); }));
    c.send("last");
    c.close();
    ASSERT_TRUE(pollUntil(c, [&] { return ev.has("close"); }));
    EXPECT_EQ(ev.list.back(), "close");
}

TEST(WebSocketClient, RefusesNamesAndReportsAnUnreachableListener) {
    eng::WebSocketClient c;
    Events ev;
    ev.hook(c);
    EXPECT_FALSE(c.connect("localhost", 1));
    EXPECT_FALSE(c.connect("example.org", 80));
    // A numeric address is accepted at once; the refusal by the closed port arrives later, as an
    // error event out of poll().
    ASSERT_TRUE(c.connect("127.0.0.1", uint16_t(closedLoopbackPort())));
    ASSERT_TRUE(pollUntil(c, [&] { return ev.has("error"); }));
    EXPECT_FALSE(ev.has("open"));
    EXPECT_FALSE(c.isOpen());
}
