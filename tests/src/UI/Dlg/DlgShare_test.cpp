// The record card: the career headshot rate and its badge, the share of
// players beaten from the battles won, the gun of slot 1; any touch closes it.
#include "UI/Dlg/DlgShare.hpp"

#include "BattleRoadFixture.hpp"

// Adds nothing to the fixture; the subclass gives these tests their own suite name.
class RecordCardTest : public BattleRoadFixture {};

TEST_F(RecordCardTest, TheCardShowsTheCareerFromTheSavedState) {
    // One row is a saved state followed by what the card must read from it. Row two: 1 headshot in
    // 20 shots is 5.00%, and 60 won gives 66.00%; the rows all fit 16 + won * 5 / 6.
    struct Case {
        int shots, headshots, won;
        std::vector<int> slots;
        const char* rate;
        // The step is tight: 5.00% still has badge 1, while 501 in 10000, 5.01%, has badge 2.
        int badge;
        const char* beaten;
        const char* gun;
        int frame;
    } cases[] = {
        {0, 0, 0, {1}, "0.00%", 1, "16.00%", "M92F", 55},
        {20, 1, 60, {5}, "5.00%", 1, "66.00%", "M4", 75},
        {10000, 501, 0, {1}, "5.01%", 2, "16.00%", "M92F", 55},
        {8, 1, 0, {1}, "12.50%", 3, "16.00%", "M92F", 55},
        {10, 10, 150, {1}, "100.00%", 7, "141.00%", "M92F", 55},
        // A pellet gun's shot can score several headshots: past 100 keeps the top badge.
        {10, 12, 0, {0, 2}, "120.00%", 7, "16.00%", "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Shots go in at index 0 and headshots at index 2. The state must be saved before
        // show_window, since the card is read right after it.
        user().setCharts(std::vector<int>{c.shots, 0, c.headshots, 0, 0, 0, 0, 0, 0, 0}, "achiever");
        user().setPassControl(c.won);
        user().setScendGunLock(c.slots);
        ui().show_window("CShare");
        auto card = ui().find_window_as<DlgShare>("CShare");
        EXPECT_EQ(text("CShare", "Label_percent")->getString(), c.rate);
        EXPECT_EQ(static_cast<eng::ui::ImageView*>(ui().find_widget("CShare", "Image_title"))->getFile(),
                  "CUI/game/ImageView/fenxiang/chenghao" + std::to_string(c.badge) + ".png");
        EXPECT_EQ(text("CShare", "Label_percent1")->getString(), c.beaten);
        EXPECT_EQ(text("CShare", "BitmapLabel_36")->getString(), c.gun);
        // A row without a gun name expects the picture hidden, and its animation and frame go
        // unchecked.
        EXPECT_EQ(card->gunPicture->isVisible(), *c.gun != 0);
        if (*c.gun) {
            EXPECT_EQ(card->gunPicture->currentAnimation(), std::string("Animation-") + c.gun);
        }
        if (*c.gun) {
            EXPECT_EQ(card->gunPicture->currentFrame(), c.frame);
            EXPECT_FALSE(card->gunPicture->isPaused()) << "it plays on from that frame";
        }
        ui().hide_window("CShare");
    }
}

TEST_F(RecordCardTest, AnyTouchClosesItAndThePromptSharingItsLayoutLeadsToTheResult) {
    ui().show_window("CShare");
    frames(1);
    tap(1000, 50);
    EXPECT_FALSE(isShown("CShare"));
    EXPECT_TRUE(logs->contains("影藏礼包窗口"));

    // Registered before FunButtleClear, so that the CSettlement it opens is the journal dialog.
    ui().registerClass("CSettlement", JournalDlg::factory(journal));
    ui().show_window("CYBPrompt");
    ui().find_window_as<DlgYBPrompt>("CYBPrompt")->FunButtleClear();
    EXPECT_FALSE(isShown("CYBPrompt"));
    EXPECT_TRUE(isShown("CSettlement"));
}
