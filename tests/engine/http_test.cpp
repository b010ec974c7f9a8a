/*
 * Tests percent coding and the HTTP client against real loopback sockets. A test starts a request
 * with get(), whose callback fills an optional Answer, and pollUntil calls poll() until that has
 * happened or real time runs out. The loopback helpers play the answering, silent or refusing
 * server. The last test does no polling of its own and steps engine frames instead, to show that
 * they drive the shared client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "EngineFixture.hpp"
#include "engine/http.hpp"
#include "http_loopback_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// In the tests below a status of 0 means success, a positive one is the server's HTTP code, and a
// negative one means the client gave up without a usable answer.
struct Answer {
    int status = 0;
    std::string body;
};

// Polls until the answer came or `limit` seconds of real time have passed.
bool pollUntil(eng::HttpClient& c, const std::optional<Answer>& a, double limit = 5) {
    auto end = Clock::now() + std::chrono::duration<double>(limit);
    while (!a && Clock::now() < end) {
        c.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // False after a time-out, so the ASSERT_TRUE around it ends the test before the empty optional
    // is read.
    return a.has_value();
}

}  // namespace

// Each row is checked in both directions. Escaping works on bytes, not characters: "中" is three
// bytes in UTF-8 and becomes "%E4%B8%AD".
TEST(PercentEncode, KeepsTheUnreservedSetAndEscapesEveryOtherByte) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"+&=?/#%", "%2B%26%3D%3F%2F%23%25"},
        {"{\"aid_1\":{\"t\":1,\"v\":1}}", "%7B%22aid_1%22%3A%7B%22t%22%3A1%2C%22v%22%3A1%7D%7D"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(eng::percentEncode(c.in), c.out) << c.in;
        EXPECT_EQ(eng::percentDecode(c.out), c.in) << c.out;
    }
    // Malformed escapes stay as they stand.
    EXPECT_EQ(eng::percentDecode("%zz%4"), "%zz%4");
    // An escape needs two hex digits; here none follow the '%', so it is kept.
    EXPECT_EQ(eng::percentDecode("100%"), "100%");
}

TEST(HttpClient, GetArrivesWithPathAndQueryAndAnswersOnlyFromPoll) {
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    eng::HttpClient c;
    std::optional<Answer> a;
    // Holds a space, '&' and '=', which would break up the query if sent bare. Getting it back
    // whole from the server shows that the encoding survives the trip.
    std::string value = "中 & =";
    c.get(server.url() + "/game/log.php?account=x&data=" + eng::percentEncode(value),
          [&](int s, const std::string& b) { a = Answer{s, b}; });
    EXPECT_FALSE(a) << "the callback must never run inside get()";
    // A request counts as pending until its answer is delivered, so this falls to 0 after the
    // poll.
    EXPECT_EQ(c.pending(), 1u);
    ASSERT_TRUE(pollUntil(c, a));
    EXPECT_EQ(a->status, 0);
    EXPECT_EQ(a->body, "hello");
    EXPECT_EQ(c.pending(), 0u);
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/game/log.php");
    EXPECT_EQ(seen[0].param("account"), "x");
    EXPECT_EQ(seen[0].param("data"), value);
}

TEST(HttpClient, StatusIsZeroOnlyForSuccessfulAnswers) {
    // The path says which status to serve: "/404" answers 404.
    LoopbackHttpServer server([](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.path.substr(1));
        res.set_content("x", "text/plain");
    });
    struct Case {
        // Both 2xx codes become 0, and the others pass through unchanged.
        int served, status;
    } cases[] = {{200, 0}, {204, 0}, {404, 404}, {500, 500}, {503, 503}};
    eng::HttpClient c;
    for (auto& k : cases) {
        std::optional<Answer> a;
        c.get(server.url() + "/" + std::to_string(k.served), [&](int s, const std::string& b) { a = Answer{s, b}; });
        ASSERT_TRUE(pollUntil(c, a)) << k.served;
        EXPECT_EQ(a->status, k.status) << k.served;
    }
}

TEST(HttpClient, UnreachableAndSilentServersFailWithinTheirTimeOuts) {
    eng::HttpClient c;
    c.setTimeouts(0.5, 0.8);

    std::optional<Answer> refused;
    auto t0 = Clock::now();
    c.get("http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/x",
          [&](int s, const std::string& b) { refused = Answer{s, b}; });
    ASSERT_TRUE(pollUntil(c, refused));
    EXPECT_LT(refused->status, 0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t0).count(), 2.0);

    SilentTcpPort silent;
    std::optional<Answer> quiet;
    t0 = Clock::now();
    c.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/x",
          [&](int s, const std::string& b) { quiet = Answer{s, b}; });
    // Polls return while the server says nothing: no frame waits on it.
    for (int i = 0; i < 5; ++i) c.poll();
    // The five polls take far less than the time-out, so an answer here would mean that poll()
    // blocked or the request failed early.
    EXPECT_FALSE(quiet);
    EXPECT_EQ(c.pending(), 1u);
    ASSERT_TRUE(pollUntil(c, quiet));
    EXPECT_EQ(quiet->status, -28);  // time-out
    double took = std::chrono::duration<double>(Clock::now() - t0).count();
    // The kernel completes the connection at once, so the 0.5 limit does not end this request; the
    // 0.8 one does. The lower bound tells the two apart.
    EXPECT_GE(took, 0.7);
    EXPECT_LT(took, 2.5);
}

TEST(HttpClient, RefusesWhatItMustNotFetch) {
    eng::HttpClient c;
    LoopbackHttpServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'x'), "text/plain");
    });
    struct Case {
        std::string url;
        uint64_t maxBody;
    } cases[] = {
        {"file:///etc/hostname", 1 << 20},  // only http and https
        {"not a url", 1 << 20},
        {server.url() + "/big", 100},  // reply longer than allowed
    };
    for (auto& k : cases) {
        // Set anew for each request: the 1000-byte reply fails only because the last row allows
        // 100.
        c.setMaxBodyBytes(k.maxBody);
        std::optional<Answer> a;
        c.get(k.url, [&](int s, const std::string& b) { a = Answer{s, b}; });
        // A refusal also waits for poll(), so callers see failures and answers arrive the same
        // way.
        EXPECT_FALSE(a);
        ASSERT_TRUE(pollUntil(c, a)) << k.url;
        EXPECT_LT(a->status, 0) << k.url;
    }
}

TEST(HttpClient, CallbacksMayStartRequestsAndADroppedClientCallsNothing) {
    LoopbackHttpServer server;
    // Declared outside the client's block, so a callback that ran while the client was destroyed
    // would still leave its 3 here.
    std::vector<int> order;
    {
        eng::HttpClient c;
        std::optional<Answer> second;
        c.get(server.url() + "/1", [&](int s, const std::string&) {
            order.push_back(1);
            // Starts a request while poll() is still delivering the first answer, so the client's
            // list of requests must bear being changed at that point.
            c.get(server.url() + "/2", [&](int s2, const std::string& b) {
                order.push_back(2);
                second = Answer{s2, b};
            });
        });
        ASSERT_TRUE(pollUntil(c, second));
        EXPECT_EQ(order, (std::vector<int>{1, 2}));
        // Declared after the client, so its port closes first. The client is then destroyed with
        // the request unanswered, and must drop the callback without calling it.
        SilentTcpPort silent;
        c.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/never", [&](int, const std::string&) { order.push_back(3); });
        c.poll();
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

class HttpOnTheLoop : public EngineFixture {};

TEST_F(HttpOnTheLoop, TheSharedClientAnswersDuringAFrame) {
    LoopbackHttpServer server;
    auto& c = eng::HttpClient::shared();
    EXPECT_EQ(&c, &eng::HttpClient::shared());
    std::optional<Answer> a;
    // Starts at 0, so the check for at least 1 at the end proves that the callback ran once frames
    // were being counted.
    uint64_t frameOfAnswer = 0;
    c.get(server.url() + "/x", [&](int s, const std::string& b) {
        a = Answer{s, b};
        frameOfAnswer = engine->director().frameCount();
    });
    auto end = Clock::now() + std::chrono::seconds(5);
    while (!a && Clock::now() < end) {
        host->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 0);
    EXPECT_GE(frameOfAnswer, 1u);
}
