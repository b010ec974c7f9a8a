// The start of the star board: --board opens its screens instead of the
// campaign, and the start screen deals a new board or restores the saved one.
#include "BoardScreensFixture.hpp"

namespace {

class DlgMainUITest : public BoardScreensFixture {};

TEST_F(DlgMainUITest, TheBoardFlagOpensTheBoardsScreensInsteadOfTheCampaign) {
    EXPECT_EQ(ui().shown_window_names(), (std::vector<std::string>{"Game", "mainUI"}));
    EXPECT_FALSE(logs->contains("CLandingUI"));
    EXPECT_FALSE(widget("mainUI", "Button_continue")->isVisible()) << "nothing saved yet";
    tapWidget("mainUI", "Button_new");
    EXPECT_EQ(ui().shown_window_names(), std::vector<std::string>{"Game"});
    EXPECT_EQ(board().layer->getParent(), hud()->boardParent().get());
    seconds(1.05);
    // The board stands scaled on the HUD: a tap on a star's picture is a tap on its cell.
    for (auto [c, r] : {std::pair{1, 1}, {10, 10}, {4, 7}, {10, 1}}) {
        tapCell(c, r);
        EXPECT_EQ(board().lastTouched, std::make_pair(c, r));
        seconds(1);
    }
    // A second tap on the start button, were it reachable, starts no second board.
    ui().show_window("mainUI");
    logs->clear();
    tapWidget("mainUI", "Button_new");
    EXPECT_TRUE(logs->contains("gamestart while a board stands"));
}

class DlgMainUIWithoutFlagTest : public BoardScreensFixture {
protected:
    DlgMainUIWithoutFlagTest() { boardFlag = false; }
};

TEST_F(DlgMainUIWithoutFlagTest, TheCampaignStartsAsBefore) {
    EXPECT_TRUE(logs->contains("没有初始化 SHOW：CLandingUI"));
    EXPECT_FALSE(ui().find_window("Game"));
    EXPECT_FALSE(ui().find_window("mainUI"));
    EXPECT_FALSE(board().layer->getParent());
}

TEST_F(DlgMainUITest, TheStartScreenOffersAUsableSavedBoardAndRestoresIt) {
    UserManager::StarBoardRecord r;
    r.map.assign(10, std::vector<std::string>(10, "0"));
    r.map[0][0] = "2";
    r.map[0][1] = "2";
    r.map[1][0] = "4";
    r.levels = 3;
    r.score = 5120;
    struct Case {
        const char* name;
        std::string cell;
        bool offered;
    } cases[] = {{"a bad colour", "9", false}, {"a usable board", "3", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.map[2][0] = c.cell;
        user().setLastGameData(r);
        ui().hide_window("mainUI");
        ui().show_window("mainUI");
        seconds(0.1);
        EXPECT_EQ(widget("mainUI", "Button_continue")->isVisible(), c.offered);
    }
    tapWidget("mainUI", "Button_continue");
    EXPECT_FALSE(ui().get_win_status("mainUI"));
    seconds(1.05);
    EXPECT_EQ(board().level, 3);
    EXPECT_EQ(board().score, 5120);
    EXPECT_EQ(board().gridlist[0][1], 2);
    EXPECT_EQ(board().gridlist[2][0], 3);
    EXPECT_EQ(user().getIsShowTips(), 0) << "a restore shows no tips";
    EXPECT_EQ(text("Label_level"), "第 3 关");
}

}  // namespace
