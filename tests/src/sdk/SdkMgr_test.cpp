/*
 * Tests the SDK wrappers against a scripted bridge that records each request and lets the test
 * choose the answer. A request that passes the checks lands in requests(), and its answer reaches
 * the callback by the time a frame has run. pay and payEx share one pending flag, which refuses a
 * second payment until the first is answered; stat ignores it.
 */
#include "sdk/SdkMgr.hpp"

#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "engine/bridge.hpp"
#include "sdk/AndroidHelper.hpp"

class SdkMgrTest : public EngineFixture {
protected:
    // Some tests end with a payment still unanswered. Without this reset the pending flag would
    // carry over and the next test's pay would be refused.
    void TearDown() override {
        resetGameSingletons();
        EngineFixture::TearDown();
    }
    // Called by the tests that need a native side; the first test leaves it out on purpose. The
    // fixture keeps its own pointer to read requests and give answers.
    void installBridge() {
        bridge = std::make_shared<eng::ScriptedNativeBridge>();
        eng::setNativeBridge(bridge);
    }
    SdkMgr& sdk() { return SdkMgr::instance(); }
    std::shared_ptr<eng::ScriptedNativeBridge> bridge;
};

TEST_F(SdkMgrTest, WithoutTheNativeSideEveryWrapperRefusesAndCallsNothing) {
    ASSERT_FALSE(AndroidHelper::exists());
    int called = 0;
    auto fn = [&](const std::string&, const std::string&) { ++called; };
    EXPECT_FALSE(sdk().stat("activate"));
    EXPECT_FALSE(sdk().pay("getmore,music,getaccount", fn));
    EXPECT_FALSE(sdk().ads("x"));
    EXPECT_FALSE(sdk().share(fn));
    sdk().payEx("Pay", "x", "", "", "", fn);
    // Frames run before the count is checked, so a callback that was merely postponed would be
    // caught too.
    frames(2);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(sdk().isPayPending());
    EXPECT_TRUE(logs->contains("SdkMgr:stat() activate"));
    // The opening trace line is written even for a refused call, but the end line is not, so the
    // refusal falls between the two.
    EXPECT_FALSE(logs->contains("SdkMgr:stat().end"));
}

TEST_F(SdkMgrTest, RequestsCarryTheirFixedTextsAndTraceLines) {
    installBridge();
    auto fn = [](const std::string&, const std::string&) {};
    EXPECT_TRUE(sdk().stat("activate"));
    EXPECT_TRUE(sdk().ads("banner"));
    EXPECT_TRUE(sdk().share(fn));
    EXPECT_TRUE(sdk().pay("music", fn));
    // Listed in the order of the calls above, which is also the order of the bridge's requests.
    struct Want {
        const char *kind, *op;
    } want[] = {{"Stat", "activate"}, {"Ads", "banner"}, {"Share", ""}, {"Pay", "music"}};
    ASSERT_EQ(bridge->requests().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto& r = bridge->requests()[i];
        EXPECT_EQ(r.kind, want[i].kind);
        EXPECT_EQ(r.op, want[i].op);
        // The joined text is empty only if all three are.
        EXPECT_EQ(r.t3 + r.t4 + r.t5, "");
    }
    for (const char* line : {"SdkMgr:stat() activate", "SdkMgr:stat().end", "SdkMgr:ad()", "SdkMgr:ad().end",
                             "SdkMgr:share() function", "SdkMgr:share().end", "SdkMgr:pay().start music function",
                             "SdkMgr:pay().end"})
        EXPECT_TRUE(logs->contains(line)) << line;
    // The default handler of stat writes both texts.
    bridge->answer(0, "1", "ok");
    frames(1);
    EXPECT_TRUE(logs->contains("(1,ok)"));
}

TEST_F(SdkMgrTest, ArgumentChecksComeBeforeThePresenceCheck) {
    installBridge();
    EXPECT_FALSE(sdk().stat(""));
    EXPECT_TRUE(logs->contains("SdkMgr:stat() "));
    EXPECT_FALSE(sdk().pay("", [](auto&, auto&) {}));
    EXPECT_FALSE(sdk().pay("music", nullptr));
    EXPECT_FALSE(sdk().share(nullptr));
    // payEx returns nothing, so its refusal shows only in the empty request list and the clear
    // flag below.
    sdk().payEx("Pay", "x", "", "", "", nullptr);
    EXPECT_TRUE(bridge->requests().empty());
    EXPECT_FALSE(sdk().isPayPending());
}

TEST_F(SdkMgrTest, OneOutstandingPayAtATimeAndAnswersMayChain) {
    installBridge();
    std::vector<std::string> got;
    EXPECT_TRUE(sdk().pay("first", [&](const std::string& s, const std::string& d) {
        got.push_back("first " + s + d);
        // The flag is already clear: the next request goes out from here.
        EXPECT_FALSE(sdk().isPayPending());
        // This succeeds only because the flag is cleared before the callback runs. Clearing it
        // afterwards would refuse the chained request, or wipe the flag that request had just set.
        EXPECT_TRUE(sdk().pay("chained", [&](const std::string& s2, const std::string&) { got.push_back("chained " + s2); }));
    }));
    EXPECT_TRUE(sdk().isPayPending());
    // Dropped while one is outstanding: reported, nothing sent, fn never called.
    EXPECT_FALSE(sdk().pay("dropped", [&](auto&, auto&) { got.push_back("dropped"); }));
    sdk().payEx("Pay", "droppedEx", "a", "b", "c", [&](auto&, auto&) { got.push_back("droppedEx"); });
    // Three calls so far, one sent and two dropped, and each wrote its end line. The chained call
    // has not run yet.
    EXPECT_EQ(logs->count("SdkMgr:pay().end"), 3u);
    // Statistics events go out regardless.
    EXPECT_TRUE(sdk().stat("activate"));
    // The first payment and the statistics event; the two dropped calls left nothing here.
    ASSERT_EQ(bridge->requests().size(), 2u);
    EXPECT_EQ(bridge->requests()[1].kind, "Stat");

    bridge->answer(0, "1", "x");
    frames(1);
    ASSERT_EQ(bridge->requests().size(), 3u);
    EXPECT_EQ(bridge->requests()[2].op, "chained");
    EXPECT_TRUE(sdk().isPayPending());
    // The chained payment is the third request, so its index is 2.
    bridge->answer(2, "0", "");
    frames(1);
    // Status and text are joined, so "1" and "x" give "first 1x". No entry from the dropped calls
    // may appear.
    EXPECT_EQ(got, (std::vector<std::string>{"first 1x", "chained 0"}));
    EXPECT_FALSE(sdk().isPayPending());
}

TEST_F(SdkMgrTest, PayExPassesItsTextsAndSharesTheGuard) {
    installBridge();
    std::string answer;
    // The kind is Ads, yet the call still takes the payment flag, as the refused pay below shows.
    sdk().payEx("Ads", "show", "t3", "t4", "t5", [&](const std::string& s, const std::string& d) { answer = s + "|" + d; });
    ASSERT_EQ(bridge->requests().size(), 1u);
    auto& r = bridge->requests()[0];
    // Joining the fields checks their values and their order at once: swapping t3 and t4 would
    // change the text.
    EXPECT_EQ(r.kind + r.op + r.t3 + r.t4 + r.t5, "Adsshowt3t4t5");
    EXPECT_FALSE(sdk().pay("music", [](auto&, auto&) {}));
    bridge->answerNext("1", "d");
    frames(1);
    EXPECT_EQ(answer, "1|d");
    // Accepted again, since the answer released the flag.
    EXPECT_TRUE(sdk().pay("music", [](auto&, auto&) {}));
}
