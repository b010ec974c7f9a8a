// The usage log inside the whole game's start-up.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "UI/LogServerManager.hpp"
#include "config/Settings.hpp"
#include "engine/bridge.hpp"
#include "manager/UserManager.hpp"
#include "net/ClientMgr.hpp"

class LogServerInTheGame : public GameFixture {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp runs. The engine then starts without the game, which
        // lets a test put a native bridge in place before it calls startGame itself.
        startGameOnSetUp = false;
        GameFixture::SetUp();
        startEngine();
    }
};

TEST_F(LogServerInTheGame, TheDesktopStartUpLoadsTheTableAndSendsNothingWithoutAServer) {
    startGame();
    auto& lsm = LogServerManager::instance();
    EXPECT_FALSE(logs->contains("log表格读取出错"));
    EXPECT_EQ(lsm.account(), Settings::current().getString("account"));
    // The value before any event has changed it; events set their own interval.
    EXPECT_EQ(lsm.timerInterval(), 10);
    // The registration request is built and never sent or answered.
    EXPECT_NE(ClientMgr::instance().lastRequest().find("?type=reg&user="), std::string::npos);
    EXPECT_NE(ClientMgr::instance().lastRequest().find("&role=role_name"), std::string::npos);
    // The start-up screens' usage events restart the sender at their
    // intervals; the hub's open event ("id_31", 15 seconds) comes last.
    seconds(20);
    EXPECT_TRUE(logs->contains("sent log to server"));
    EXPECT_FALSE(logs->contains("reg_callback_by_http"));
    lsm.addLog("id_1", 1);
    EXPECT_TRUE(prefs().getString("Single").find("aid_1") != std::string::npos);
}

TEST_F(LogServerInTheGame, WithANativeSideTheStartUpAsksForTheConfiguration) {
    auto bridge = std::make_shared<eng::ScriptedNativeBridge>();
    // Must come before startGame, because the start-up sends its configuration request through
    // this bridge.
    eng::setNativeBridge(bridge);
    startGame();
    ASSERT_GE(bridge->requests().size(), 1u);
    EXPECT_EQ(bridge->requests()[0].op, "getmore,music,getaccount");
    EXPECT_FALSE(LogServerManager::instance().accountKnown());
    // The three parts are more games, music and account: 0 turns the first off, 2 turns music off.
    // The answer is taken in on a frame, so one has to run before the checks.
    bridge->answer(0, "0,2,device-acc", "");
    frames(1);
    EXPECT_EQ(LogServerManager::instance().account(), "device-acc");
    EXPECT_FALSE(UserManager::instance().getBgSongState());
    EXPECT_FALSE(UserManager::instance().getMoreGame());
    bool activated = false;
    // Scans all requests because other start-up calls may come before the activation.
    for (auto& r : bridge->requests()) activated |= r.kind == "Stat" && r.op == "activate";
    EXPECT_TRUE(activated);
}
