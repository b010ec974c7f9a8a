// The tutorial overlay over the real screens: the check and its conditions,
// the sub-steps and their resume point, the touches through the hole, the
// battle steps found by the poll, and the walk through the whole tutorial.
#include "UI/Dlg/DlgGuide.hpp"

#include <chrono>
#include <iostream>

#include "UI/Dlg/DlgTask.hpp"
#include "engine/armature.hpp"

#include "GuideFixture.hpp"
#include "manager/GameDataManager.hpp"

class GuideTest : public GuideFixture {
protected:
    // The overlay put away and the saved step set, as a later run would find them.
    void atStep(int64_t s, int64_t index = 0) {
        if (guideOpen()) ui().hide_window("guide");
        UserManager::instance().setGuideId(s);
        UserManager::instance().setGuideIdIndex(index);
    }
    GameDataManager& books() { return GameDataManager::instance(); }
};

TEST_F(GuideTest, TheCheckOpensOnlyOverTheStepsWindowWhenEveryConditionHolds) {
    struct Case {
        const char* what;
        int64_t step;
        int checkpoint;
        int level;
        const char* window;
        bool opens;
        int64_t stepAfter;
    };
    const Case cases[] = {
        {"first run over the hub", 1, 1, 1, "Menu", true, 1},
        {"another window", 1, 1, 1, "CWq", false, 1},
        {"the overlay's own show", 1, 1, 1, "guide", false, 1},
        {"no window named", 1, 1, 1, "", false, 1},
        {"the tutorial is over", 22, 1, 1, "Menu", false, 22},
        {"a saved step below the first is the first", -4, 1, 1, "Menu", true, -4},
        {"a checkpoint step on its checkpoint", 10, 2, 1, "Menu", true, 10},
        {"a checkpoint step elsewhere", 10, 3, 1, "Menu", false, 10},
        {"a checkpoint step after its bonus button's battle", 12, 1004, 1, "Menu", true, 12},
        {"a checkpoint step on another bonus level", 12, 1011, 1, "Menu", false, 12},
        {"a checkpoint step awaiting an ordinary level, 1000 above it", 10, 1002, 1, "Menu", false, 10},
        {"the step passed over", 18, 20, 1, "Menu", false, 19},
        {"the step passed over whatever the checkpoint", 18, 5, 1, "Menu", false, 19},
        {"level 5 awaited at 5", 19, 1, 5, "Menu", true, 19},
        {"level 5 awaited, already 7", 19, 1, 7, "Menu", true, 19},
        {"level 5 awaited at 4", 19, 1, 4, "Menu", false, 19},
        {"level 6 awaited, already 9", 21, 1, 9, "CGetready", true, 21},
        {"level 6 awaited at 5", 21, 1, 5, "CGetready", false, 21},
        {"the magazine of a HUD never made", 7, 1, 1, "CGame", false, 7},
        {"the battle clock without a battle", 6, 1, 1, "CGame", false, 6},
        {"the step after the battle steps waits for the HUD", 9, 1, 1, "CGame", true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        atStep(c.step);
        books().setCurrentCheckpoint(c.checkpoint);
        UserManager::instance().setlevel(c.level);
        books().setisWin(1);
        events.clear();
        DlgGuide::panduan(c.window);
        EXPECT_EQ(guideOpen(), c.opens);
        EXPECT_EQ(step(), c.stepAfter);
        EXPECT_TRUE(events.empty()) << "passing a step over reports nothing";
        if (c.step == 10 || c.step == 18) {
            EXPECT_EQ(books().getisWin(), 0) << "the first condition writes a won battle";
        }
    }
}

TEST_F(GuideTest, SubStepsResumeWhereTheyWereLeftAndTouchesOutsideTheHoleReachNothing) {
    // Step 2 left on its fourth sub-step: the weapons screen opens there.
    atStep(2, 3);
    ui().hide_window("Menu");
    ui().show_window("CWq");
    ASSERT_TRUE(guideOpen());
    const auto& r = *data_newHandConfigs().find(2);
    EXPECT_EQ(*hole(), r.area[3]);
    EXPECT_EQ(subStep(), 3);
    EXPECT_GT(layerIndex("guide"), layerIndex("CWq"));

    // The hand stands just left of the hole, turned to point into it.
    auto g = guide();
    EXPECT_FLOAT_EQ(g->Hand->getRotation(), 180);
    EXPECT_EQ(g->handPlaced.at, eng::Vec2(r.area[3].origin.x - 20, r.area[3].origin.y + r.area[3].size.height / 2));
    EXPECT_TRUE(g->ImageBack->isVisible());
    EXPECT_EQ(g->text->getString(), r.info[3]);

    // Outside the hole: claimed by the overlay, the close button beneath stays untouched.
    auto close = ui().find_widget("CWq", "Panel/Button_Clear");
    ASSERT_NE(close, nullptr);
    tapNode(*close);
    seconds(0.5);
    EXPECT_TRUE(isShown("CWq"));
    EXPECT_EQ(*hole(), r.area[3]);

    tapHole();
    EXPECT_EQ(*hole(), r.area[4]);
    EXPECT_EQ(subStep(), 4);
    tapHole();
    EXPECT_EQ(*hole(), r.area[5]);
    EXPECT_FALSE(g->ImageBack->isVisible()) << "the last sub-step has no hint";
    EXPECT_FLOAT_EQ(g->Hand->getRotation(), 0);

    // The program ends on the last sub-step; the next run opens it again.
    restartWith({});
    standInBattleScreens();
    ui().hide_window("Menu");
    ui().show_window("CWq");
    ASSERT_TRUE(guideOpen());
    EXPECT_EQ(*hole(), r.area[5]);
}

TEST(GuideHand, StandsOnTheArrowsSideOrTheNearestWithRoomOnTheScreen) {
    const eng::Size hand{80, 54}, screen{1136, 640};
    struct Case {
        const char* what;
        int arrow;
        eng::Rect hole;
        int side;
        eng::Vec2 at;
        float rotation;
    };
    const Case cases[] = {
        {"left, room enough", 1, {757, 15, 343, 99}, 1, {737, 64.5f}, 180},
        {"right", 2, {35, 45, 130, 130}, 2, {185, 110}, 0},
        {"top", 3, {715, 65, 80, 80}, 3, {755, 165}, 270},
        {"bottom", 4, {870, 470, 261, 164}, 4, {1000.5f, 450}, 90},
        {"left at the screen's edge: the right instead", 1, {35, 45, 130, 130}, 2, {185, 110}, 0},
        {"right at the screen's edge: the left instead", 2, {1000, 300, 100, 40}, 1, {980, 320}, 180},
        {"top under the screen's top: the bottom instead", 3, {400, 520, 100, 100}, 4, {450, 500}, 90},
        {"no room left or right: the top", 1, {20, 100, 1096, 50}, 3, {568, 170}, 270},
        {"slides along the edge to stay on the screen", 2, {100, 600, 200, 40}, 2, {320, 613}, 0},
        {"an unknown code is the right", 9, {35, 45, 130, 130}, 2, {185, 110}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = DlgGuide::handPlace(c.arrow, c.hole, hand, screen);
        EXPECT_EQ(p.side, c.side);
        EXPECT_FLOAT_EQ(p.at.x, c.at.x);
        EXPECT_FLOAT_EQ(p.at.y, c.at.y);
        EXPECT_FLOAT_EQ(p.rotation, c.rotation);
        EXPECT_FLOAT_EQ(p.nudge.x * p.nudge.x + p.nudge.y * p.nudge.y, 400) << "it bobs 20 each way";
    }
}

TEST_F(GuideTest, ACompletedStepIsSavedAndReportedOnce) {
    ASSERT_TRUE(guideOpen()) << "a fresh store opens the first step over the hub";
    EXPECT_GT(layerIndex("guide"), layerIndex("Menu"));
    tapHole();
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(subStep(), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "id_31002 2"), 1);
    EXPECT_TRUE(isShown("CWq")) << "the touch in the hole also pressed the weapons button";
    ASSERT_TRUE(guideOpen()) << "the weapons screen's show opens the next step";
    EXPECT_EQ(*hole(), data_newHandConfigs().find(2)->area[0]);

    // Hidden by another route: nothing is saved.
    ui().hide_show_window();
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "id_31002 3"), 0);
}

// The whole tutorial from a fresh store, the overlay's holes the only places
// touched while it is up.
class GuideWalk : public GuideTest {
protected:
    // Taps every hole of the open step; the step must then be done.
    void pressStep(int s, double settle = 1.0) {
        ASSERT_TRUE(guideOpen()) << "step " << s << " did not open; windows " << shownText() << "\n" << logs->joined();
        ASSERT_EQ(step(), s);
        const int n = int(data_newHandConfigs().find(s)->area.size());
        for (int i = 0; i < n && step() == s; ++i) {
            ASSERT_TRUE(guideOpen()) << "step " << s << " closed early at sub-step " << i + 1;
            pressHole(settle);
        }
        EXPECT_EQ(step(), s + 1) << "step " << s << " not completed";
    }
    // Waits up to `limit` seconds for the overlay to open.
    bool waitForGuide(double limit) {
        for (double t = 0; t < limit && !guideOpen(); t += 0.1) seconds(0.1);
        return guideOpen();
    }
    // What the result screen does when the player leaves it: the hub again with the battle's outcome,
    // a win (its move-on of the map saved, as the screen saves it).
    void backToHub() {
        for (int i = 0; i < 6000 && GameSenceManager::current() && GameSenceManager::current()->inBattle(); ++i)
            frames(1);
        seconds(1);
        ui().hide_show_window();
        DlgSettlement::saveMapMoveOn(books().getCurrentCheckpoint(), RaidKind::Campaign);
        menu->setWin(0);
        ui().show_window("Menu");
        seconds(1.5);
    }
    // A won battle on a campaign level, as the result screen hands it to the hub.
    void wonOn(int level, int playerLevel = 0) {
        ui().hide_show_window();  // a battle leaves no screen of the hub's standing
        books().setCurrentCheckpoint(level);
        if (playerLevel) UserManager::instance().setlevel(playerLevel);
        // The battles' takings pay for the guns the tutorial shows.
        UserManager::instance().setMoney(UserManager::instance().getMoney() + 20000);
        winBattle(RaidKind::Campaign, false);
        seconds(1.5);
    }
    bool openedAboveLoginReward = false;
    StandInHud* hud() { return ui().find_window_as<StandInHud>("CGame").get(); }
    // The first battle's steps: the poll finds them by the clock and the magazine.
    void playFirstBattle() {
        ASSERT_TRUE(waitForGuide(20)) << "step 6 never opened; windows " << shownText();
        EXPECT_GE(GameFireSence::instance().m_fubenTime, 2);
        const int pausedAt = GameFireSence::instance().m_fubenTime;
        seconds(2);
        EXPECT_EQ(GameFireSence::instance().m_fubenTime, pausedAt) << "the battle waits under the overlay";
        EXPECT_TRUE(guide()->Image->isVisible()) << "the first battle step shows the drag hint";
        pressStep(6);
        EXPECT_TRUE(DlgGuide::polling());
        // Shoot the magazine down to ten bullets.
        if (StandInHud* h = hud()) {
            // The stand-in's magazine is deep: a second of fire, then ten left.
            for (int i = 0; i < 60; ++i) {
                battleAutoplay::aimAndHold(*h);
                frames(1);
            }
            h->hold = false;
            h->bullet = 10;
        }
        if (realHud) {
            // Fire held until the magazine is down to ten.
            eng::Node* fire = ui().find_widget("CGame", "Panel/Button_fire");
            ASSERT_NE(fire, nullptr);
            const eng::Vec2 at = fire->convertToWorldSpace({fire->getContentSize().width / 2, fire->getContentSize().height / 2});
            touchBegan(at.x, at.y);
            for (int i = 0; i < 3000 && !guideOpen(); ++i) frames(1);
            touchEnded(at.x, at.y);
        }
        for (int i = 0; i < 120 && !guideOpen(); ++i) frames(1);
        ASSERT_TRUE(guideOpen()) << "step 7 never opened; hud " << (hud() ? hud()->bullet : -99) << " poll "
                                 << DlgGuide::polling() << " battle " << GameSenceManager::current()->inBattle()
                                 << " windows " << shownText();
        pressStep(7);
        ASSERT_TRUE(waitForGuide(30)) << "step 8 never opened";
        EXPECT_GE(GameFireSence::instance().m_fubenTime, 15);
        pressStep(8);
        EXPECT_FALSE(DlgGuide::polling()) << "the last battle step ends without a poll";
    }
    // The intro and the loading screen, the exports read on the loader thread, then the HUD.
    void waitForHud() {
        for (int i = 0; i < 1200 && !isShown("CGame"); ++i) {
            ASSERT_TRUE(eng::armatureCache().waitIdle(std::chrono::seconds(5)));
            frames(1);
        }
    }
    // Through the map, the briefing and the preparation into a battle on the level.
    void startBattleOn(int level) {
        ASSERT_FALSE(guideOpen());
        tapNode(*levelButton(level));
        seconds(1.6);  // the marker's begin animation, then the card flies in
        ASSERT_TRUE(isShown("CTask")) << shownText();
        tapWidget("CTask", "Panel/ImageView_bg/Button_02");
        seconds(0.8);
        ASSERT_TRUE(isShown("CGetready")) << shownText();
        tapWidget("CGetready", "Panel/ImageView_bg/Button_01");
        waitForHud();
        ASSERT_TRUE(isShown("CGame")) << shownText();
    }
    void tapWidget(const std::string& window, const std::string& widget) {
        eng::Node* n = ui().find_widget(window, widget);
        ASSERT_NE(n, nullptr) << window << " has no " << widget;
        tapNode(*n);
    }

    void walk() {
        // 1: over the hub, the weapons button.
        pressStep(1);
        ASSERT_TRUE(isShown("CWq")) << shownText();
        // 2: the first gun: chosen, unlocked, upgraded, equipped into slot 1, then back.
        pressStep(2);
        ASSERT_TRUE(isShown("Menu")) << shownText();
        // 3 to 5: the chapter map's first level, its briefing and its preparation.
        seconds(1.5);
        pressStep(3, 1.6);
        ASSERT_TRUE(isShown("CTask")) << shownText();
        pressStep(4);
        ASSERT_TRUE(isShown("CGetready")) << shownText();
        pressStep(5);
        EXPECT_TRUE(DlgGuide::polling()) << "the preparation's step leaves the poll running";
        waitForHud();
        ASSERT_TRUE(isShown("CGame")) << shownText();
        // 6 to 8: in the first battle.
        playFirstBattle();
        backToHub();
        EXPECT_EQ(step(), 9);
        // 9: the next battle's HUD, running under the overlay.
        startBattleOn(2);
        ASSERT_TRUE(guideOpen());
        const int clock = GameFireSence::instance().m_fubenTime;
        seconds(1.5);
        EXPECT_GT(GameFireSence::instance().m_fubenTime, clock) << "the medkit step leaves the battle running";
        pressStep(9);
        backToHub();
        // 10 and 11: back from checkpoint 2, an upgrade.
        pressStep(10);
        ASSERT_TRUE(isShown("CWq"));
        pressStep(11);
        tapWidget("CWq", "Panel/Button_Clear");
        seconds(1.5);
        // 12 and 13: from checkpoint 4, a second gun.
        wonOn(4, 2);
        pressStep(12);
        pressStep(13);
        tapWidget("CWq", "Panel/Button_Clear");
        seconds(1.5);
        // 14: from checkpoint 7, the prize machine.
        wonOn(7, 3);
        pressStep(14);
        ASSERT_TRUE(isShown("Lottery")) << shownText();
        ui().hide_window("Lottery");
        // 15 to 17: upgrades after checkpoints 8, 12 and 15.
        for (int cp : {8, 12, 15}) {
            wonOn(cp);
            const int s = int(step());
            pressStep(s);
            ASSERT_TRUE(isShown("CWq"));
            tapWidget("CWq", "Panel/Button_Clear");
            seconds(1.5);
        }
        // 18 is passed over at the next hub show; 19: level 5 reached, already past it.
        wonOn(20, 6);
        EXPECT_EQ(step(), 19) << "step 18 never opens";
        EXPECT_FALSE(guideOpen()) << "the show that passes a step over opens nothing";
        showMenuAgain();
        seconds(1);
        EXPECT_TRUE(guideOpen()) << "a player above level 5 still meets the mercenaries";
        // The day's login reward came up in the same show: the overlay stands above it.
        ASSERT_TRUE(isShown("CDLPrompt")) << shownText();
        EXPECT_GT(layerIndex("guide"), layerIndex("CDLPrompt"));
        openedAboveLoginReward = true;
        pressStep(19);
        // The popup leaves the side buttons free: the touch in the hole reached the mercenary button.
        ASSERT_TRUE(isShown("Mercenary")) << shownText();
        // 20: hiring the first mercenary.
        pressStep(20);
        tapWidget("Mercenary", "Panel/Button_Clear");
        seconds(1.5);
        // 21: the armour upgrade on the next preparation, level 6 or above.
        ASSERT_FALSE(guideOpen());
        // Left for the mercenaries, the login reward stays marked shown under the hub.
        if (isShown("CDLPrompt")) ui().hide_window("CDLPrompt");
        ASSERT_TRUE(DlgTask::play(1));  // the map now shows the chapter of checkpoint 20
        seconds(0.5);
        tapWidget("CTask", "Panel/ImageView_bg/Button_02");
        seconds(0.8);
        pressStep(21);
    }
};

TEST_F(GuideWalk, TheWholeTutorialFromAFreshStore) {
    ASSERT_EQ(step(), 1);
    walk();
    EXPECT_EQ(step(), 22);
    EXPECT_EQ(subStep(), 0);
    std::vector<std::string> done;
    for (auto& e : events)
        if (e.rfind("id_31002 ", 0) == 0) done.push_back(e);
    EXPECT_EQ(done.size(), 20u) << "every step but the passed-over one is reported";
    EXPECT_TRUE(openedAboveLoginReward);
    // Over: no show opens anything.
    showMenuAgain();
    EXPECT_FALSE(guideOpen());
}

TEST_F(GuideWalk, EveryHoleFramesItsControlAndTheHandAndBubbleStayOnTheScreenAndOffIt) {
    walk();
    // Step 18 is always passed over on the way; its overlay is drawn over the hub all the same.
    for (const Control& c : controls()) {
        const std::string where = "step " + std::to_string(c.step) + "." + std::to_string(c.subStep);
        if (checked.count(where)) continue;
        if (!isShown(c.window)) {
            ui().hide_show_window();
            ui().show_window(c.window);
            seconds(1.5);
        }
        atStep(c.step, c.subStep - 1);
        ui().setshow_window("guide", data_newHandConfigs().find(c.step));
        if (std::string f = faultsOfOpenHole(); !f.empty()) misses.push_back(f);
        ui().hide_window("guide");
    }
    EXPECT_EQ(checked.size(), controls().size()) << "every sub-step is looked at";
    EXPECT_EQ(controls().size(), 30u);
    std::string all;
    for (auto& m : misses) all += m + "\n";
    EXPECT_TRUE(misses.empty()) << all;
    if (realHud) {
        EXPECT_TRUE(untested.empty());
    } else {
        std::string left;
        for (auto& u : untested) left += " " + u;
        std::cout << "the stand-in HUD has no controls; not checked:" << left << "\n";
    }
}

TEST_F(GuideTest, TheBattleHooksTouchOnlyABattleInProgressAndNeverResumeOneEnding) {
    // Outside a battle the preparation's end hook pauses nothing and still starts the poll.
    atStep(5);
    DlgGuide::callBackEnd();
    EXPECT_TRUE(DlgGuide::polling());
    EXPECT_TRUE(DlgGuide::closeTime()) << "closeTime answers that the poll was running";
    EXPECT_FALSE(DlgGuide::closeTime());

    // A battle on level 1, the poll waiting for its second second.
    auto& u = UserManager::instance();
    auto lock = u.getLock();
    lock[0] = 1;
    u.setLock(lock);
    u.setScendGunLock({1});
    books().setCurrentCheckpoint(1);
    books().setGameConfigDate(*findRaid(RaidKind::Campaign, 1), RaidKind::Campaign);
    books().setReadyDate(std::vector<int>(8, 0));
    ui().hide_window("Menu");
    atStep(6);
    GameFireSence::instance().enter_sence(1, RaidKind::Campaign);
    ui().show_window("CGame");
    DlgGuide::openTime();
    for (int i = 0; i < 600 && !guideOpen(); ++i) frames(1);
    ASSERT_TRUE(guideOpen());
    auto& battle = GameSenceManager::instance();
    ASSERT_TRUE(battle.timer);
    EXPECT_TRUE(battle.timer->isIdle()) << "the step's start pauses the battle";

    // The battle ends under the overlay: its last touch resumes nothing.
    GameFireSence::instance().gameResult("lost");
    ASSERT_TRUE(GameFireSence::instance().isEnding());
    tapHole();
    tapHole(0.1);
    EXPECT_EQ(step(), 7);
    EXPECT_FALSE(battle.timer && !battle.timer->isIdle()) << "an ending battle stays paused";
}
