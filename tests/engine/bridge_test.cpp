/*
 * Checks the slot that holds the engine's native bridge, and the scripted bridge that stands in
 * for a real native side. A test installs the bridge with setNativeBridge and sends requests
 * through nativeBridge()->pay, each with a callback. Answers given by the test or set up
 * beforehand are only queued, and the callbacks run when frames() advances the engine. Each test
 * must therefore step a frame before it looks at results.
 */
#include "engine/bridge.hpp"

#include <gtest/gtest.h>

#include "EngineFixture.hpp"

class NativeBridgeSeam : public EngineFixture {};

TEST_F(NativeBridgeSeam, AbsentUntilInstalledAndGoneWithTheEngine) {
    EXPECT_EQ(eng::nativeBridge(), nullptr);
    auto b = std::make_shared<eng::ScriptedNativeBridge>();
    eng::setNativeBridge(b);
    EXPECT_EQ(eng::nativeBridge(), b.get());
    eng::setNativeBridge(nullptr);
    EXPECT_EQ(eng::nativeBridge(), nullptr);
    eng::setNativeBridge(b);
    // The test gives up its own reference while the bridge is still installed, so the null check
    // below covers the engine's end and not an explicit uninstall.
    b.reset();
    // A fresh engine starts without a native side.
    host.reset();
    engine.reset();
    eng::Engine other({});
    EXPECT_EQ(eng::nativeBridge(), nullptr);
}

TEST_F(NativeBridgeSeam, ScriptedAnswersComeAtTheNextFrameInOrder) {
    auto b = std::make_shared<eng::ScriptedNativeBridge>();
    eng::setNativeBridge(b);
    std::vector<std::string> got;
    auto rec = [&](const std::string& tag) {
        return [&got, tag](const std::string& s, const std::string& d) { got.push_back(tag + ":" + s + "," + d); };
    };
    eng::nativeBridge()->pay("Pay", "getmore,music,getaccount", "", "", "", rec("cfg"));
    eng::nativeBridge()->pay("Stat", "activate", "", "", "", rec("stat"));
    ASSERT_EQ(b->requests().size(), 2u);
    EXPECT_EQ(b->requests()[0].kind, "Pay");
    EXPECT_EQ(b->requests()[0].op, "getmore,music,getaccount");
    EXPECT_EQ(b->unanswered(), 2u);

    // Indexes count from 0 in sending order, so this answers "Stat" first. answerNext below then
    // takes the oldest open request, "Pay", and the callbacks run in the order of the answers, not
    // of the requests.
    EXPECT_TRUE(b->answer(1, "1", ""));
    EXPECT_FALSE(b->answer(1, "again", "")) << "a request is answered once";
    EXPECT_FALSE(b->answer(7, "1", ""));
    EXPECT_TRUE(b->answerNext("1,2,acc", "x"));
    EXPECT_TRUE(got.empty()) << "answers never run inside answer()";
    frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"stat:1,", "cfg:1,2,acc,x"}));
    EXPECT_EQ(b->unanswered(), 0u);
    EXPECT_FALSE(b->answerNext("1", ""));
}

TEST_F(NativeBridgeSeam, AutoAnswersAndRequestsSentFromAnAnswer) {
    auto b = std::make_shared<eng::ScriptedNativeBridge>();
    eng::setNativeBridge(b);
    b->setAutoAnswer("Pay", "exit", "3", "");
    int answers = 0;
    // A named std::function, because the lambda passes itself on by reference and must outlive the
    // frames below.
    std::function<void(const std::string&, const std::string&)> again = [&](const std::string& s, const std::string&) {
        ++answers;
        EXPECT_EQ(s, "3");
        // The next request goes out from inside the answer; its own answer waits a frame.
        if (answers < 3) eng::nativeBridge()->pay("Pay", "exit", "", "", "", again);
    };
    eng::nativeBridge()->pay("Pay", "exit", "", "", "", again);
    eng::nativeBridge()->pay("Pay", "music", "", "", "", [&](auto&, auto&) { ADD_FAILURE() << "not answered"; });
    // One answer a frame: a callback that ran inside pay() would bring answers to 3 before the
    // first check.
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        EXPECT_EQ(answers, i);
    }
    frames(2);
    EXPECT_EQ(answers, 3);
    // "Pay" with "music" has no automatic answer, so it stays open.
    EXPECT_EQ(b->unanswered(), 1u);
}
