/*
 * Runs the game's start-up through the fixture and checks what it leaves behind: the order of the
 * log, the scene tree, the state table, the entry's handling of a running scene or an exception,
 * the counters and the saved flags. The tests reach the game through singletons and read its
 * progress from the captured log, so they depend on the exact log texts. A scene handed to the
 * director becomes the running one a frame later, which is why scene checks are paired with
 * frames(1).
 */
#include <gtest/gtest.h>

#include "Dorivuraver.hpp"
#include "GameFixture.hpp"
#include "GameStateManager.hpp"
#include "core/LayerManager.hpp"
#include "utils/KeypadMainLayer.hpp"

// Adds nothing to GameFixture, whose set-up has already run the start-up when a test body begins:
// the state is "scene" from the first line.
class StartupTest : public GameFixture {};

TEST_F(StartupTest, StartupRunsTheStatesInOrderAndBuildsTwoLayerSets) {
    auto& gsm = GameStateManager::instance();
    EXPECT_EQ(gsm.get_state(), "scene");
    // The start-up's log, in order.
    long loading = logs->find("GameStateManager:set_state loading");
    // Each search starts where the previous entry was found, so the indexes prove the order and
    // not just the presence. A miss is negative and would become a huge index when cast to size_t;
    // max(0L, ...) restarts the search at 0 instead, and the loop below reports the miss.
    long world = logs->find("require scripts/core/GameWorld", size_t(std::max(0L, loading)));
    long ui = logs->find("require scripts/UI/__init", size_t(std::max(0L, world)));
    long login = logs->find("GameStateManager:set_state login", size_t(std::max(0L, ui)));
    long scene = logs->find("GameStateManager:set_state scene", size_t(std::max(0L, login)));
    long first = logs->find("没有初始化 SHOW：CLandingUI", size_t(std::max(0L, scene)));
    long done = logs->find("game test !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", size_t(std::max(0L, first)));
    for (long i : {loading, world, ui, login, scene, first, done}) EXPECT_GE(i, 0) << logs->joined();

    eng::Scene* root = gsm.get_game_root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(director().getRunningScene(), nullptr) << "the root starts running at the next frame";
    frames(1);
    EXPECT_EQ(director().getRunningScene(), root);
    const auto& kids = root->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    auto& lm = LayerManager::instance();
    EXPECT_EQ(kids[2].get(), lm.get_layer_world()) << "the second set is the one the getters give";
    EXPECT_EQ(kids[3].get(), lm.get_layer_ui());
    EXPECT_EQ(kids[0]->getChildrenCount(), 3u) << "the first world layer keeps its three layers, empty";
    EXPECT_EQ(kids[1]->getChildrenCount(), 0u);
    EXPECT_EQ(KeypadMainLayer::instance().getKeypadLayer()->getParent(), lm.get_layer_ui());
    EXPECT_TRUE(logs->contains("KeypadLayer···onNodeEvent:enter")) << "the key layer entered with the scene";
    EXPECT_EQ(director().getProjection(), eng::Director::Projection::_2D);
    EXPECT_FALSE(director().isDisplayStats());
}

TEST_F(StartupTest, SetStateTable) {
    auto& gsm = GameStateManager::instance();
    std::vector<std::string> calls;
    for (const char* n : {"choose", "combat"}) {
        // The handlers run long after this loop turn, so they take the name by value. The list is
        // taken by reference, so they may run only while this test does.
        std::string name = n;
        gsm.state(name) = {[&calls, name] { calls.push_back("enter " + name); },
                           [&calls, name] { calls.push_back("leave " + name); }};
    }
    // An unknown name changes nothing.
    EXPECT_FALSE(gsm.set_state("battle"));
    EXPECT_TRUE(logs->contains("GameStateManager has not this state:battle"));
    EXPECT_EQ(gsm.get_state(), "scene");
    EXPECT_TRUE(gsm.set_state("choose"));
    EXPECT_TRUE(gsm.set_state("choose"));  // the same state: leave, then enter again
    EXPECT_TRUE(gsm.set_state("combat"));
    // Leaving "scene" writes nothing here, so the first change adds one entry and the next two add
    // a leave and an enter each: 1 + 2 + 2 = 5.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter choose", "leave choose", "enter choose", "leave choose",
                                               "enter combat"}));
    // Nested: an enter that changes the state leaves the inner state current.
    gsm.state("choose").enter = [&] { gsm.set_state("combat"); };
    calls.clear();
    EXPECT_TRUE(gsm.set_state("choose"));
    EXPECT_EQ(gsm.get_state(), "combat");
    // The new enter handler of "choose" logs nothing itself. "leave choose" shows that "choose"
    // was already current when its enter ran, and the outer call must not write the state again
    // after the inner one returns.
    EXPECT_EQ(calls, (std::vector<std::string>{"leave combat", "leave choose", "enter combat"}));
}

TEST_F(StartupTest, AnEntryWhileASceneRunsReplacesIt) {
    frames(1);
    eng::Scene* first = director().getRunningScene();
    ASSERT_NE(first, nullptr);
    // A second entry (as a host that restarts the game would make it).
    stopGame();
    startEngine();
    // This scene is already running when the entry comes, so the entry has to replace it instead
    // of starting the first scene. The pointer held here keeps it alive for the last check.
    auto running = eng::Scene::create();
    director().runWithScene(running);
    frames(1);
    startGame();
    EXPECT_EQ(director().getRunningScene(), running.get()) << "the replacement takes effect at the next frame";
    frames(1);
    EXPECT_EQ(director().getRunningScene(), GameStateManager::instance().get_game_root());
    EXPECT_FALSE(running->isRunning());
}

TEST_F(StartupTest, TheHostsSearchPathHookAndAnErrorDuringTheEntry) {
    // The hook is static and outlives the test. The destructor clears it even when an ASSERT
    // returns early or an exception leaves the body.
    struct HookGuard {
        ~HookGuard() { GameStateManager::addSearchPath = nullptr; }
    } guard;
    std::vector<std::pair<std::string, bool>> asked;
    GameStateManager::addSearchPath = [&](const std::string& path, bool flag) { asked.emplace_back(path, flag); };
    restartGame();
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"", true}}));

    // An error inside the start-up is reported, raised again to the host, and
    // the entry's later steps do not run.
    GameStateManager::addSearchPath = [](const std::string&, bool) { throw std::runtime_error("no path 100%s"); };
    stopGame();
    startEngine();
    logs->clear();
    EXPECT_THROW(Dorivuraver::run(kSeed), std::runtime_error);
    const auto& lines = logs->lines();
    const std::string rule(40, '-');
    long first = logs->find(rule);
    ASSERT_GE(first, 0) << logs->joined();
    // The percent sign in the message would be expanded if the text were ever used as a format
    // string.
    EXPECT_EQ(lines.at(size_t(first) + 1), "ERROR: no path 100%s\n") << "the message is plain text";
    EXPECT_EQ(lines.back(), rule);
    EXPECT_FALSE(logs->contains("game test"));
    EXPECT_FALSE(logs->contains("require scripts/core/GameWorld"));
}

TEST_F(StartupTest, ConnectionWatchdogAndRegistrationAnswers) {
    auto& gsm = GameStateManager::instance();
    // Seventy checks stay silent and the 71st reports the broken connection.
    for (int i = 0; i < 70; ++i) gsm.connect_check();
    EXPECT_FALSE(logs->contains("连接已经断开"));
    gsm.connect_check();
    EXPECT_TRUE(logs->contains("连接已经断开！！！！"));
    EXPECT_TRUE(logs->contains("connect fail!"));
    reg_callback_by_http(7, "x");
    EXPECT_TRUE(logs->contains("返回错误码ClientMgr:reg_callback_by_http:net_status:7"));
    reg_callback_by_http(1, "");
    EXPECT_TRUE(logs->contains("ClientData:reg_callback_by_http:名字中含有非法字符"));
    // The game tick counts seconds and stops for good once stopped.
    gsm.reset_connect_check_count();
    gsm.start_game_tick();
    seconds(3);
    EXPECT_EQ(gsm.get_total_seconds(), 3);
    gsm.stop_game_tick();
    // Starting again after a stop has no effect: two more seconds pass and the total stays at 3.
    gsm.start_game_tick();
    seconds(2);
    EXPECT_EQ(gsm.get_total_seconds(), 3);
}

TEST_F(StartupTest, FirstRunWritesTheFlagsOnce) {
    EXPECT_TRUE(prefs().getBool("GameFirst"));
    EXPECT_TRUE(prefs().getBool("BgSong"));
    // The changed flag must survive the restart; a start-up that wrote its defaults again would
    // turn it back to true.
    prefs().setBool("BgSong", false);
    restartGame();
    EXPECT_FALSE(prefs().getBool("BgSong")) << "a second run keeps the player's choice";
}
