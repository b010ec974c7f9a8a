// The star board's HUD "Game" with the real board: what it shows, the level
// intro, the skill buttons and the paint's colour picker.
#include "BoardScreensFixture.hpp"

namespace {

// Plays the real board through screen taps, then compares three places that must agree: the HUD's
// widgets, the user record and the board's own fields.
class DlgStarGameTest : public BoardScreensFixture {
protected:
    // Counts only overlay children that are Text and begin with "+". rfind with position 0 can
    // match nowhere but the start, so a "+" later in a text does not count.
    int popUps() {
        int n = 0;
        for (auto& child : widget("Game", "Panel_overlay")->getChildren())
            if (auto* t = dynamic_cast<eng::ui::Text*>(child.get()); t && t->getString().rfind("+", 0) == 0) ++n;
        return n;
    }
    // StarIntMoney takes a difference, not a total: with 10 held, setBalance(4) passes -6.
    void setBalance(int64_t v) { user().StarIntMoney(v - user().GetintOneceDataFKey()); }
    std::string skillImage(const std::string& name) {
        return static_cast<eng::ui::Button*>(widget("Game", name))->getNormalFile();
    }
};

TEST_F(DlgStarGameTest, TheHudShowsLevelTargetScoreAndCurrencyAsTheBoardPlays) {
    newBoard();
    EXPECT_EQ(text("Label_level"), "第 1 关");
    EXPECT_EQ(text("Label_target"), "目标分数 1000");
    EXPECT_EQ(text("Label_score"), "0");
    EXPECT_EQ(text("Label_money"), "× 10");
    EXPECT_TRUE(widget("Game", "Panel_tips")->isVisible()) << "the first tips";
    auto [c, r] = aCluster();
    ASSERT_NE(c, 0);
    tapCell(c, r);
    // Works the cluster size back from the score 5 * n * n: 45 gives sqrt(9) = 3. Rounding alone
    // would let 50 pass as 3 too, so the label is compared with the exact product below. A score
    // of 0 gives n = 0 and fails the next check.
    int n = hud()->shownScore() > 0 ? int(std::lround(std::sqrt(double(hud()->shownScore()) / 5))) : 0;
    EXPECT_GE(n, 2);
    EXPECT_EQ(text("Label_score"), std::to_string(5 * n * n));
    seconds(0.05);
    EXPECT_GT(popUps(), 0) << "score pop-ups over the popping stars";
    seconds(1.5);
    EXPECT_EQ(popUps(), 0) << "and gone";
    EXPECT_EQ(hud()->levelscore(), 1000);
}

TEST_F(DlgStarGameTest, TheLevelIntroShowsItsBannerAndDealsOnceAfterTwoSeconds) {
    struct Case {
        int level;
        long long target;
    } targets[] = {{1, 1000}, {2, 3000}, {3, 5000}, {4, 8000}, {7, 17000}};
    // The targets rise by 2000 up to level 3 and by 3000 after it: level 7 is 8000 + 3 * 3000 =
    // 17000.
    for (auto& t : targets) {
        hud()->updataShow({t.level, 0, 0});
        EXPECT_EQ(hud()->levelscore(), t.target) << "level " << t.level;
    }
    int dealt = 0;
    // The loop leaves the HUD at level 7, so the level 2 texts below can come only from this call.
    hud()->ready_go1(2, [&] { ++dealt; });
    EXPECT_EQ(text("Label_banner_level"), "第 2 关");
    EXPECT_EQ(text("Label_banner_target"), "目标分数 3000");
    EXPECT_EQ(text("Label_level"), "第 2 关");
    seconds(1.0);
    EXPECT_TRUE(widget("Game", "Image_banner")->isVisible());
    // The waits add up: no deal at 1.9 seconds, one at 2.05, and two more seconds would expose a
    // repeat.
    seconds(0.9);
    EXPECT_EQ(dealt, 0);
    seconds(0.15);
    EXPECT_EQ(dealt, 1);
    seconds(2);
    EXPECT_EQ(dealt, 1);
    EXPECT_FALSE(widget("Game", "Image_banner")->isVisible());
}

TEST_F(DlgStarGameTest, ASkillIsArmedOnlyWhileTheBoardTakesTouchesAndTheCurrencyPays) {
    newBoard();
    // One short of the 5 a skill costs.
    setBalance(4);
    tapWidget("Game", "Button_bomb");
    EXPECT_EQ(board().UsingSkillType, 0);
    EXPECT_TRUE(widget("Game", "Label_note")->isVisible());
    EXPECT_NE(text("Label_note").find("星钻不足"), std::string::npos);
    setBalance(10);
    tapWidget("Game", "Button_bomb");
    EXPECT_EQ(board().UsingSkillType, 1);
    EXPECT_EQ(skillImage("Button_bomb"), "CUI/game/star/skill_bomb_on.png");
    tapWidget("Game", "Button_bomb");
    EXPECT_EQ(board().UsingSkillType, 0) << "the armed skill's button disarms it";
    EXPECT_EQ(skillImage("Button_bomb"), "CUI/game/star/skill_bomb.png");
    // A bomb through the screen.
    tapWidget("Game", "Button_bomb");
    tapCell(5, 5);
    // Cells are tapped counting from 1 but gridlist counts from 0, column first: cell (5, 2) is
    // gridlist[4][1].
    EXPECT_EQ(board().gridlist[4][4], 0);
    // Arming, disarming and arming again cost nothing; only the use takes 10 to 5.
    EXPECT_EQ(text("Label_money"), "× 5");
    EXPECT_EQ(skillImage("Button_bomb"), "CUI/game/star/skill_bomb.png");
    // While the bomb's stars fall, no skill is armed.
    tapWidget("Game", "Button_rainbow");
    // The 5 left would pay for the rainbow, so the unchanged balance shows that the falling stars
    // blocked it, not the price.
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
    seconds(1);
    tapWidget("Game", "Button_rainbow");
    EXPECT_EQ(user().GetintOneceDataFKey(), 0) << "the rainbow applies at once";
    EXPECT_EQ(board().UsingSkillType, 0);
}

TEST_F(DlgStarGameTest, ThePaintOffersItsColoursAtTheCellAndAppliesThePick) {
    newBoard();
    tapWidget("Game", "Button_paint");
    tapCell(5, 2);
    eng::Node* pick = widget("Game", "Panel_pick");
    ASSERT_TRUE(pick->isVisible());
    eng::Vec2 cell = onScreen(5, 2);
    EXPECT_LT(std::abs(pick->getPositionX() - cell.x), 1.0f);
    EXPECT_NEAR(pick->getPositionY(), cell.y + 44 + pick->getContentSize().height / 2, 1.0);
    // Always picks a different colour from 1 to 5: 2 becomes 3, and 5 wraps round to 1.
    int other = board().gridlist[4][1] % 5 + 1;
    // Emptied so that a "began," found below could come only from the tap on the picker.
    logs->clear();
    tapWidget("Game", "Button_colour" + std::to_string(other));
    EXPECT_FALSE(logs->contains("began,")) << "the picker's tap does not reach the board";
    EXPECT_FALSE(pick->isVisible());
    EXPECT_EQ(board().gridlist[4][1], other);
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
    EXPECT_EQ(board().UsingSkillType, 0);
    // Cancelled: nothing spent, nothing changed.
    tapWidget("Game", "Button_paint");
    tapCell(5, 2);
    tapWidget("Game", "Button_cancel");
    EXPECT_FALSE(pick->isVisible());
    EXPECT_EQ(board().gridlist[4][1], other);
    EXPECT_EQ(user().GetintOneceDataFKey(), 5);
    EXPECT_EQ(board().UsingSkillType, 0);
    // Near the top the colours are offered below the cell.
    tapWidget("Game", "Button_paint");
    // The picker is left open here, so the next tap on the paint button has to disarm the skill
    // and close the panel together.
    tapCell(6, 10);
    EXPECT_LT(pick->getPositionY(), onScreen(6, 10).y);
    tapWidget("Game", "Button_paint");
    EXPECT_FALSE(pick->isVisible()) << "disarming the paint closes its colours";
}

}  // namespace
