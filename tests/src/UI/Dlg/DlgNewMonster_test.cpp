// The new-monster intro: what it shows, and how it ends (a lifted touch or
// five seconds, once per show) before the loading screen comes.
#include "UI/Dlg/DlgNewMonster.hpp"

#include "BattleRoadFixture.hpp"
#include "data/data_monsterConfig.hpp"

class IntroTest : public BattleRoadFixture {
protected:
    void show(int level, int kind = 1) {
        NewMonsterData d;
        d.record = *data_raidConfigs().find(level);
        d.kind = kind;
        ui().setshow_window("CNewMonster", d);
        intro = ui().find_window_as<DlgNewMonster>("CNewMonster");
        frames(1);
    }
    // Seconds from now until the loading screen shows (up to a limit).
    double untilLoading(double limit) {
        double t0 = director().totalTime();
        while (!isShown("CSceneLoading") && director().totalTime() - t0 < limit) frames(1);
        return director().totalTime() - t0;
    }
    std::shared_ptr<DlgNewMonster> intro;
};

TEST_F(IntroTest, ShowsTheMonsterAndItsDescription) {
    show(7);
    const MonsterConfig* m = findMonster(2);
    ASSERT_TRUE(m);
    EXPECT_TRUE(visible("CNewMonster", "Label_33"));
    EXPECT_EQ(text("CNewMonster", "Label_33")->getString(), "会跳的僵尸");
    ASSERT_TRUE(intro->m_armature);
    EXPECT_EQ(intro->m_armature->getArmatureName(), m->model);
    EXPECT_EQ(intro->m_armature->getParent(), intro->monModule.get());
    EXPECT_EQ(intro->m_armature->currentAnimation(), "Walk_action");
    EXPECT_TRUE(intro->m_armature->isPaused());
    EXPECT_FLOAT_EQ(intro->m_armature->getScale(), 1.4f);
    EXPECT_EQ(intro->m_armature->getPosition(), eng::Vec2(120, -130));
    EXPECT_EQ(intro->m_armature->getColor(), m->monsterColor);

    // Shown for a level that introduces none: no description, no armature.
    ui().hide_window("CNewMonster");
    seconds(1);
    show(5);
    EXPECT_FALSE(visible("CNewMonster", "Label_33"));
    EXPECT_FALSE(intro->m_armature);
}

TEST_F(IntroTest, ALiftedTouchEndsItOnceAndTheLoadingFollowsTheHold) {
    show(7, 2);
    auto shown = intro->m_armature;
    seconds(1);
    touchBegan(300, 300);
    EXPECT_TRUE(isShown("CNewMonster")) << "the finger is still down";
    touchEnded(300, 300);
    EXPECT_FALSE(isShown("CNewMonster"));
    tap(500, 200);  // a later touch does nothing more
    EXPECT_NEAR(untilLoading(2), 0.6, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(shown->getParent()) << "the monster left with the hold";
    seconds(1.1);
    settleLoads();
    EXPECT_EQ(logs->count("DlgNewMonster:show()"), 1u);
    EXPECT_EQ(only("enter_sence"), "enter_sence 0 2") << "one battle, of the intro's kind";
}

TEST_F(IntroTest, LeftAloneItEndsAfterFiveSeconds) {
    show(7);
    seconds(4.9);
    EXPECT_TRUE(isShown("CNewMonster"));
    seconds(0.1);
    EXPECT_FALSE(isShown("CNewMonster"));
    EXPECT_NEAR(untilLoading(2), 0.6, 1.0 / 60 + 1e-6);
}

TEST_F(IntroTest, AnEarlierShowsDelayNeverEndsALaterShow) {
    show(7);
    seconds(1);
    tap(300, 300);
    untilLoading(2);
    ui().hide_window("CSceneLoading");
    seconds(0.5);
    show(7);  // about 2.1 s after the first show
    seconds(4.5);
    EXPECT_TRUE(isShown("CNewMonster")) << "the first show's five seconds passed long ago";
    seconds(0.6);
    EXPECT_FALSE(isShown("CNewMonster"));
}
