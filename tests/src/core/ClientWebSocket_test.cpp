/*
 * Runs the game's remote console against a real WebSocket listener in the same process. The
 * listener sits on its own thread with blocking calls, while the test thread advances the game
 * frame by frame; they share only the recorded frames, under a mutex, and an atomic flag. The game
 * side connects as a client, mirrors its debug lines as numbered frames and answers commands.
 * Which addresses may be used at all is checked without a connection.
 */
#include "core/ClientWebSocket.hpp"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <mutex>
#include <thread>

#include "GameFixture.hpp"
#include "config/Settings.hpp"

namespace {

namespace beast = boost::beast;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// A console listener on loopback: sends its commands once the game connects,
// records every frame, and closes after an answer (a frame that is no
// numbered debug line) has come for each command.
class Listener {
public:
    // Port 0 lets the system pick a free one, which is read back for url(). The acceptor listens
    // as soon as it is built, so the game may connect before the thread reaches accept.
    explicit Listener(std::vector<std::string> commands)
        : commands_(std::move(commands)), acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        // Started in the constructor's body, when the members declared after thread_ exist as
        // well; the thread uses the mutex, the frames and the flag.
        thread_ = std::thread([this] {
            try {
                tcp::socket s(ioc_);
                acceptor_.accept(s);
                beast::websocket::stream<tcp::socket> ws(std::move(s));
                ws.accept();
                ws.text(true);
                // Sends all commands at once without waiting for answers, so the game has to queue
                // them behind a timed one.
                for (auto& c : commands_) ws.write(asio::buffer(c));
                size_t answers = 0;
                while (answers < commands_.size()) {
                    beast::flat_buffer b;
                    ws.read(b);
                    std::string t = beast::buffers_to_string(b.data());
                    // Held only while storing, not during the blocking read, so frames() is not
                    // kept waiting for the network.
                    std::lock_guard<std::mutex> lock(mu_);
                    frames_.push_back(t);
                    if (t.rfind("[", 0) != 0) ++answers;
                }
                ws.close(beast::websocket::close_code::normal);
                beast::flat_buffer rest;
                beast::error_code ec;
                // The error code takes the failure of reading a closed stream, which would
                // otherwise throw.
                ws.read(rest, ec);
            } catch (const std::exception&) {
            }
            // Set after a failure too, so a waiting test goes on to its checks instead of using up
            // its time limit.
            done_ = true;
        });
    }
    ~Listener() {
        // Waits for the whole exchange, so a test that creates a Listener must also let the game
        // connect to it.
        if (thread_.joinable()) thread_.join();
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/console"; }
    bool done() const { return done_; }
    std::vector<std::string> frames() {
        std::lock_guard<std::mutex> lock(mu_);
        return frames_;
    }

private:
    std::vector<std::string> commands_;
    asio::io_context ioc_;
    tcp::acceptor acceptor_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::vector<std::string> frames_;
    std::atomic<bool> done_{false};
};

class RemoteConsole : public GameFixture {
protected:
    // Frames of the game while real time passes, until `done`.
    bool runUntil(const std::function<bool()>& done, double limit = 5) {
        // The limit is in real seconds because the other side is a real socket, and the short
        // sleep gives its thread time to run. The condition is asked once more at the end, so a
        // success in the last frame counts.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done() && std::chrono::steady_clock::now() < end) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST(RemoteConsoleAddress, OnlyLoopbackListeners) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        const char* path;
    } good[] = {
        {"ws://127.0.0.1:9000", "127.0.0.1", 9000, "/"},
        {"ws://127.1.2.3:1/dbg", "127.1.2.3", 1, "/dbg"},
        {"ws://localhost:65535/x/y", "127.0.0.1", 65535, "/x/y"},
        {"ws://[::1]:8080", "::1", 8080, "/"},
    };
    for (auto& c : good) {
        std::string why;
        auto a = ClientWebSocket::parseAddress(c.text, why);
        ASSERT_TRUE(a) << c.text << ": " << why;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->path, c.path);
    }
    for (const char* bad : {"", "127.0.0.1:9000", "http://127.0.0.1:9000", "wss://127.0.0.1:9000", "ws://10.0.0.1:9000",
                            "ws://192.168.1.2:80", "ws://0.0.0.0:80", "ws://example.org:80", "ws://127.0.0.1.evil.org:80",
                            "ws://128.0.0.1:80", "ws://127.0.0.256:80", "ws://[::2]:80", "ws://[::1]80", "ws://127.0.0.1",
                            "ws://127.0.0.1:0", "ws://127.0.0.1:65536", "ws://127.0.0.1:80x", "ws://127.0.0.1:80/a b"}) {
        std::string why;
        EXPECT_FALSE(ClientWebSocket::parseAddress(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST_F(RemoteConsole, OffUnlessTheSettingNamesALoopbackListener) {
    EXPECT_FALSE(ClientWebSocket::instance().init());
    Settings::current().set("debug_console", "ws://10.1.2.3:9000");
    EXPECT_FALSE(ClientWebSocket::instance().init());
    EXPECT_TRUE(logs->contains("no loopback address"));
    EXPECT_TRUE(logs->contains("the remote console stays off"));
    EXPECT_FALSE(ClientWebSocket::instance().isOpen());
}

TEST_F(RemoteConsole, MirrorsDebugLinesAndAnswersCommandsWithoutRunningThem) {
    // The second command holds a space, so the console sees os.execute('touch' as its first word
    // and reports just that as unknown. The timed wait must not let the fourth answer overtake the
    // third.
    Listener listener({"state", "os.execute('touch /tmp/x')", "wait 0.5", "pref first"});
    Settings::current().set("debug_console", listener.url());
    ASSERT_TRUE(ClientWebSocket::instance().init());
    ASSERT_TRUE(runUntil([&] { return listener.done(); }));
    EXPECT_TRUE(logs->contains("ClientWebSocket:on_open"));
    EXPECT_TRUE(logs->contains("comd:os.execute('touch /tmp/x')"));
    std::vector<std::string> answers, lines;
    // Sorts the frames by the same leading bracket that the listener uses to count answers.
    for (auto& f : listener.frames()) (f.rfind("[", 0) == 0 ? lines : answers).push_back(f);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0].rfind("ok state scene", 0), 0u) << answers[0];
    EXPECT_EQ(answers[1], "error: unknown command 'os.execute('touch' (try help)");
    EXPECT_EQ(answers[2].rfind("ok wait 0.5", 0), 0u);
    EXPECT_EQ(answers[3], "ok pref first = 1");
    // Debug lines are numbered from 1 in order.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("[1] ", 0), 0u) << lines[0];
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("[" + std::to_string(i + 1) + "] ", 0), 0u);
    bool sawCommand = false;
    // The received command is itself logged, and that log line has to travel back like any other.
    for (auto& l : lines) sawCommand |= l.find("comd:state") != std::string::npos;
    EXPECT_TRUE(sawCommand);

    // After the listener closed, nothing is mirrored any more.
    ASSERT_TRUE(runUntil([&] { return logs->contains("ClientWebSocket:on_close"); }));
    EXPECT_FALSE(ClientWebSocket::instance().isOpen());
    // Logging with the connection gone must do no harm, and losing the console must not end the
    // game.
    eng::log("after close");
    frames(2);
    EXPECT_FALSE(director().isEnded());
}

}  // namespace
