// The menu's system requests: the desktop's fixed answers inside the call,
// the answers of a native side (a scripted one), the refused requests, the
// edition's texts, and quitting through the shared tip dialog.
#include "manager/Compute.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "config/Settings.hpp"
#include "core/LayerManager.hpp"
#include "data/TotalData.hpp"
#include "engine/bridge.hpp"
#include "sdk/SdkMgr.hpp"

// Tests start without a native bridge, which is the desktop case; those that want the other case
// call installBridge first. What the callbacks receive goes to the journal, and the path a request
// took is read from the captured log.
class ComputeTest : public GameFixture {
protected:
    void SetUp() override {
        // The flag has to be set before the base SetUp runs.
        parkStartupScreens = true;
        GameFixture::SetUp();
        frames(1);
    }
    void installBridge() {
        // The test keeps its own handle on the bridge it installs, so that it can read the
        // requests and script the answers.
        bridge = std::make_shared<eng::ScriptedNativeBridge>();
        eng::setNativeBridge(bridge);
    }
    Compute::Callback note(const std::string& who) {
        // The name is captured by value because the callback may run frames later. An answer of
        // status 3 with data 1 to note("music") is written as "music 3,1"; empty data leaves the
        // comma at the end.
        return [this, who](const std::string& status, const std::string& data) {
            journal.push_back(who + " " + status + "," + data);
        };
    }
    // Lines in this order, each found after the one before.
    void expectLinesInOrder(const std::vector<std::string>& lines) {
        size_t from = 0;
        for (const auto& l : lines) {
            long at = logs->find(l, from);
            ASSERT_GE(at, 0) << "missing or out of order: " << l << "\n" << logs->joined();
            from = static_cast<size_t>(at) + 1;
        }
    }
    std::shared_ptr<eng::ScriptedNativeBridge> bridge;
    std::vector<std::string> journal;
};

TEST_F(ComputeTest, TheEditionsTexts) {
    struct Case {
        const char* screen;
        int n;
        const char* want;
    } cases[] = {
        {"DlgMenu", 1, "你的实力还不够，\n挑战最少需要4级"},
        {"DlgMenu", 2, ""},
        {"DlgMenu", 0, ""},
        {"DlgShop", 1, ""},
        {"", 1, ""},
    };
    // Only screen DlgMenu with number 1 has a text; other pairs give an empty string instead of an
    // error.
    for (auto& c : cases) EXPECT_EQ(Compute::setlanguage(c.screen, c.n), c.want) << c.screen << " " << c.n;
    for (int screen : {0, 1, 3, 99}) EXPECT_EQ(Compute::Telephone(screen), "");
}

TEST_F(ComputeTest, TheEnglishNoticeWhenTheLanguageSettingIsOff) {
    // The language is taken up when TotalData loads, so changing the setting alone has no effect
    // until the data is unloaded and loaded again.
    Settings::current().set("boolChina", "false");
    TotalData::unload();
    TotalData::load();
    EXPECT_EQ(Compute::setlanguage("DlgMenu", 1),
              "You're not strong enough \nyet,to challenge you need to \nreach at least level 4");
    EXPECT_EQ(Compute::setlanguage("DlgMenu", 2), "");
    // Puts the default language back and reloads, both to check the way back and so that tests
    // which run later do not find English texts.
    Settings::resetToDefaults();
    TotalData::unload();
    TotalData::load();
    EXPECT_EQ(Compute::setlanguage("DlgMenu", 1), "你的实力还不够，\n挑战最少需要4级");
}

TEST_F(ComputeTest, WithoutTheNativeSideEveryRequestAnswersInsideTheCall) {
    ASSERT_EQ(eng::nativeBridge(), nullptr);
    logs->clear();
    // The entry "returned" is written after the call, so finding "music 3,1" ahead of it in the
    // journal proves that the callback ran inside the call.
    Compute::SdkSystem("music", note("music"));
    journal.push_back("returned");
    expectLinesInOrder({"Android接口开始 music", "Android接口电脑运行 music", "Android接口结束"});
    EXPECT_FALSE(logs->contains("Android接口手机运行"));

    logs->clear();
    // The returned optional tells the two cases apart: a value when the request was answered at
    // once, as here, and nothing when the answer is still to come.
    std::optional<bool> r = Compute::Exit(note("exit"));
    EXPECT_EQ(r, std::optional<bool>(false));
    expectLinesInOrder({"Compute:Exit开始", "Compute:Exit", "Compute:Exit answer 3 "});
    EXPECT_FALSE(logs->contains("Compute:Exit结束"));

    logs->clear();
    EXPECT_EQ(Compute::ExitOK(note("exitok")), std::optional<bool>(false));
    EXPECT_TRUE(logs->contains("Computeok:Exit"));
    EXPECT_EQ(Compute::Exit(), std::optional<bool>(false)) << "no callback is fine";
    EXPECT_EQ(Compute::ExitOK(), std::optional<bool>(false));

    // The desktop answers with status 3, so of the three functions only the last one runs. The
    // call without functions right after it adds nothing to the journal.
    Compute::SdkMusic(note("on 1"), note("on 0"), note("on 3"));
    Compute::SdkMusic();
    EXPECT_EQ(journal, (std::vector<std::string>{"music 3,1", "returned", "exit 3,", "exitok 3,", "on 3 3,"}));
    // Status 3 on its own does not quit; ending the director is left to Compute::quit.
    EXPECT_FALSE(director().isEnded()) << "an answer alone ends nothing";
}

TEST_F(ComputeTest, AnUnknownKeyOrAMissingCallbackSendsNothing) {
    // The desktop pass has to come first, since the bridge stays installed once the second pass
    // has set it.
    for (bool withBridge : {false, true}) {
        SCOPED_TRACE(withBridge ? "native side" : "desktop");
        if (withBridge) installBridge();
        logs->clear();
        Compute::SdkSystem("share", note("share"));
        Compute::SdkSystem("", note("empty"));
        Compute::SdkSystem("music", {});
        // Two frames give a wrongly queued answer the chance to reach the journal before it is
        // checked.
        frames(2);
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(logs->contains("unknown request key \"share\""));
        EXPECT_TRUE(logs->contains("unknown request key \"\""));
        EXPECT_TRUE(logs->contains("request \"music\" without a callback"));
        EXPECT_FALSE(logs->contains("Android接口开始"));
        if (bridge) {
            EXPECT_TRUE(bridge->requests().empty());
        }
    }
}

TEST_F(ComputeTest, WithANativeSideTheAnswersComeLaterOnTheMainLoop) {
    installBridge();
    // A pending request of the bridge wrappers does not hold these back.
    ASSERT_TRUE(SdkMgr::instance().pay("getmore", [](const std::string&, const std::string&) {}));
    ASSERT_TRUE(SdkMgr::instance().isPayPending());
    logs->clear();

    Compute::SdkSystem("more", note("more"));
    Compute::SdkSystem("music", note("music"));
    // No answer is known yet, so the result is empty, where the desktop gives false.
    EXPECT_EQ(Compute::Exit(note("exit")), std::nullopt);
    EXPECT_EQ(Compute::ExitOK(note("exitok")), std::nullopt);
    Compute::SdkMusic(note("on 1"), note("on 0"), note("on 3"));
    EXPECT_TRUE(journal.empty());
    expectLinesInOrder({"Android接口开始 more", "Android接口手机运行 more", "Android接口结束", "Compute:Exit开始",
                        "Compute:Exit结束"});
    EXPECT_FALSE(logs->contains("Android接口电脑运行"));
    EXPECT_FALSE(logs->contains("Computeok:Exit"));

    const auto& req = bridge->requests();
    ASSERT_EQ(req.size(), 6u);
    // The op alone does not identify a request: "music" appears twice, once from SdkSystem and
    // once from SdkMusic. The answers are therefore given by index.
    const char* ops[] = {"getmore", "more", "music", "exit", "exitok", "music"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(req[i].kind, "Pay") << i;
        EXPECT_EQ(req[i].op, ops[i]) << i;
        EXPECT_EQ(req[i].t3 + req[i].t4 + req[i].t5, "") << i;
    }

    // Answered by index in the order sent. The last one has status 0 and goes to SdkMusic, so it
    // should run only the second of the three functions.
    bridge->answer(1, "1", "0");
    bridge->answer(2, "0", "1");
    bridge->answer(3, "3", "");
    bridge->answer(4, "1", "x");
    bridge->answer(5, "0", "");
    // Giving an answer only queues it; the callbacks run when the next frame does.
    EXPECT_TRUE(journal.empty()) << "answers run on the main loop";
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"more 1,0", "music 0,1", "exit 3,", "exitok 1,x", "on 0 0,"}));
    EXPECT_TRUE(logs->contains("Android接口手机运行回调成功 1 0"));
    EXPECT_TRUE(logs->contains("Compute:ExitOK answer 1 x"));
}

TEST_F(ComputeTest, SdkMusicRunsOnlyTheFunctionOfItsAnswer) {
    installBridge();
    // Status 7 has no function of its own and must run none, not fall back to one of the three.
    for (const char* status : {"1", "0", "3", "7"}) {
        journal.clear();
        Compute::SdkMusic(note("on 1"), note("on 0"), note("on 3"));
        // A second request with empty functions gets the same status, which shows that an unset
        // function is skipped when its answer comes. As both answers are equal, it does not matter
        // which request is served first.
        Compute::SdkMusic({}, {}, {});
        bridge->answerNext(status, "");
        bridge->answerNext(status, "");
        frames(1);
        std::vector<std::string> want;
        if (std::string(status) != "7") want.push_back(std::string("on ") + status + " " + status + ",");
        EXPECT_EQ(journal, want) << status;
    }
}

// --- quitting ------------------------------------------------------------------------------

class QuitTest : public ComputeTest {
protected:
    // Builds the question's dialog as the menu does: it is added to the UI layer, registered as
    // the shared tip dialog and given an OK handler. The handler receives the dialog's id and
    // quits only for 1, the id that askQuit sets.
    void SetUp() override {
        ComputeTest::SetUp();
        auto d = Dialage::create("diale");
        LayerManager::instance().get_layer_ui()->addChild(d, 11);
        setDiale(d);
        tip = diale();
        // The menu's installed OK handler.
        tip->setCallFuncs([this](int id) {
            journal.push_back("menu OK " + std::to_string(id));
            if (id == 1) Compute::quit();
        });
        frames(1);
    }
    void tapOK() { tapNode(*tip->Button_20); }
    void tapCancel() { tapNode(*tip->Button_25); }
    // Not owned here; the UI layer holds the dialog as its child.
    Dialage* tip = nullptr;
};

TEST_F(QuitTest, OnTheDesktopTheQuestionShowsAtOnceAndOkEndsTheDirector) {
    // The desktop answers the exit request with 3 inside the call, so the dialog is up without a
    // frame having run.
    Compute::askQuit();
    EXPECT_TRUE(tip->ifShow);
    EXPECT_EQ(tip->id, 1);
    EXPECT_EQ(tip->tipText, "确定退出？");
    EXPECT_EQ(tip->BitmapLabel_27->getString(), "确定");
    EXPECT_EQ(tip->BitmapLabel_30->getString(), "取消");
    // The dialog gets half a second to appear before its button is tapped.
    seconds(0.5);
    tapCancel();
    seconds(1);
    EXPECT_FALSE(tip->ifShow);
    EXPECT_FALSE(director().isEnded());
    // Cancel only hides the dialog; the OK handler is not called, so the journal stays empty.
    EXPECT_TRUE(journal.empty());

    Compute::askQuit();
    seconds(0.5);
    // OK runs the handler with id 1, that calls Compute::quit, the desktop answers 3 again, and
    // the director ends, all within the tap.
    tapOK();
    EXPECT_EQ(journal, std::vector<std::string>{"menu OK 1"});
    EXPECT_TRUE(logs->contains("退出游戏"));
    EXPECT_TRUE(director().isEnded());
}

TEST_F(QuitTest, WithANativeSideOnlyTheAnswerThreeAsksAndQuits) {
    installBridge();
    Compute::askQuit();
    // Quitting asks the native side twice, once before the question and once after OK, and each
    // time only status 3 moves on. Here the first stage is stopped by a 0.
    bridge->answerNext("0", "");
    frames(1);
    EXPECT_FALSE(tip->ifShow) << "another answer does nothing";

    Compute::askQuit();
    EXPECT_FALSE(tip->ifShow) << "the question waits for the answer";
    bridge->answerNext("3", "");
    frames(1);
    ASSERT_TRUE(tip->ifShow);
    seconds(0.5);
    tapOK();
    // OK has sent the second request but ended nothing yet. The answer 1 then leaves the game
    // running.
    ASSERT_EQ(bridge->requests().back().op, "exitok");
    EXPECT_FALSE(director().isEnded());
    bridge->answerNext("1", "");
    frames(1);
    EXPECT_FALSE(director().isEnded());
    EXPECT_FALSE(logs->contains("退出游戏"));

    // Asks once more directly, without the dialog, to show that a refused attempt does not block a
    // later one.
    Compute::quit();
    bridge->answerNext("3", "");
    frames(1);
    EXPECT_TRUE(logs->contains("退出游戏"));
    EXPECT_TRUE(director().isEnded());
}

TEST_F(QuitTest, WithoutTheTipDialogTheQuestionIsLoggedNotShown) {
    // On the desktop the exit answer still comes at once, but with no dialog to ask in, the game
    // logs it and keeps running; it does not quit unasked.
    setDiale(nullptr);
    Compute::askQuit();
    EXPECT_TRUE(logs->contains("no tip dialog"));
    EXPECT_FALSE(director().isEnded());
}
