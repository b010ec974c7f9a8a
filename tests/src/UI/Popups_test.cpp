// The shared popups as windows: the confirm box, the item claim popup and the
// level-up prompt, driven through the window manager and taps on their buttons.
#include "UI/Dlg/DlgBuyPro.hpp"
#include "UI/Dlg/DlgPromptBox.hpp"
#include "UI/Dlg/DlgSJPrompt.hpp"
#include "UiGameFixture.hpp"
#include "engine/ui/particles.hpp"
#include "engine/ui/rich_text.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

namespace {
// Writes each battle call into the caller's journal. The two resume calls get different words, so
// a test can tell which one the popup made. It holds a reference, so the journal must outlive it.
class FakeBattle : public GameSenceManager {
public:
    explicit FakeBattle(std::vector<std::string>& j) : j_(j) {}
    void gamePusefun() override { j_.push_back("pause"); }
    void gameContinue() override { j_.push_back("resume"); }
    void gameContinuefun() override { j_.push_back("resume without HUD"); }

private:
    std::vector<std::string>& j_;
};
}  // namespace

// --- the confirm box -------------------------------------------------------------------

class PromptBoxTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        UiSeams::instance().panduan = [](const std::string&) {};
        // Creates the box without showing it, so a test can look at the panel in its waiting place
        // before the first opening.
        ui().create_window("CPromptBox");
        box = ui().find_window_as<DlgPromptBox>("CPromptBox");
        ASSERT_TRUE(box);
    }
    // Builds a full request whose answers carry the tag, so the journal shows which request was
    // answered. The lambdas copy the tag because they run long after this function has returned.
    PromptBoxData request(const std::string& tag) {
        PromptBoxData d;
        d.Label = "花费购买" + tag;
        d.Num = 20;
        d.item = 2;
        d.buttonOK = [this, tag] {
            // Records whether the view still has a parent when the answer runs. "detached"
            // therefore proves that the box was removed before its callback was called.
            journal.push_back("ok " + tag + (box->view->getParent() ? " attached" : " detached"));
        };
        d.buttonNO = [this, tag] { journal.push_back("no " + tag); };
        return d;
    }
    // Half a second lets the panel finish flying in, so the taps that follow land on buttons at
    // rest.
    void open(const PromptBoxData& d) {
        ui().setshow_window("CPromptBox", d);
        seconds(0.5);
    }
    std::string labelText() { return static_cast<eng::ui::Text*>(ui().find_widget("CPromptBox", "Label"))->getString(); }
    std::shared_ptr<DlgPromptBox> box;
};

TEST_F(PromptBoxTest, TheAnswerComesSevenTenthsAfterThePressOnceTheBoxHasLeft) {
    open(request("A"));
    EXPECT_EQ(labelText(), "花费购买A");
    EXPECT_EQ(static_cast<eng::ui::Text*>(ui().find_widget("CPromptBox", "Label_Num"))->getString(), "+20");
    EXPECT_EQ(static_cast<eng::ui::ImageView*>(ui().find_widget("CPromptBox", "Image"))->getFile(),
              "CUI/game/ImageView/Stop/" + findItem(2)->iconPng);
    journal.clear();
    double t0 = director().totalTime();
    tapWidget("CPromptBox", "Button_20");
    EXPECT_FALSE(ui().get_win_status("CPromptBox"));
    seconds(0.65);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(box->view->getParent()) << "still closing";
    double answeredAt = 0;
    // Steps single frames to time the answer to one frame. The two second limit makes a missing
    // answer fail the checks below instead of looping forever.
    while (journal.empty() && director().totalTime() - t0 < 2) {
        frames(1);
        answeredAt = director().totalTime() - t0;
    }
    EXPECT_EQ(joined(), "ok A detached");
    // The answer can only be seen at the end of a frame, so it may appear up to 1/60 s after 0.7.
    // The extra 1e-6 absorbs rounding.
    EXPECT_NEAR(answeredAt, 0.7, 1.0 / 60 + 1e-6);
}

// Button_20 is the OK button and Button_25 the No button. The cases cover the same button twice
// and both mixed orders, since the second press must neither repeat nor replace the first answer.
TEST_F(PromptBoxTest, TwoQuickPressesGiveOneAnswerTheFirst) {
    struct Case { const char* first; const char* second; const char* answer; } cases[] = {
        {"Button_20", "Button_20", "ok A detached"},
        {"Button_20", "Button_25", "ok A detached"},
        {"Button_25", "Button_20", "no A"},
    };
    for (auto& c : cases) {
        open(request("A"));
        journal.clear();
        tapWidget("CPromptBox", c.first);
        tapWidget("CPromptBox", c.second);
        // One second outlasts the 0.7 s closing, so the next case opens a box that has fully
        // closed.
        seconds(1);
        EXPECT_EQ(joined(), c.answer) << c.first << " then " << c.second;
    }
}

TEST_F(PromptBoxTest, NoWithoutAnAnswerOnlyCloses) {
    // buttonNO stays unset here, so the No press has nothing to call and the closing must still
    // run to its end.
    PromptBoxData d;
    d.Label = "只有确定";
    d.buttonOK = [this] { journal.push_back("ok"); };
    open(d);
    tapWidget("CPromptBox", "Button_25");
    seconds(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(box->view->getParent());
}

TEST_F(PromptBoxTest, AnOpeningWithoutOkAnswerSaysSo) {
    // Drops earlier messages so that only those of this opening are checked.
    logs->clear();
    open(PromptBoxData{});
    EXPECT_TRUE(logs->contains("没有回调函数"));
    EXPECT_TRUE(logs->contains("没有回调函数7"));
}

TEST_F(PromptBoxTest, AnAnswerReopeningTheBoxShowsTheNewRequestMissingFieldsKeepTheOld) {
    PromptBoxData first = request("A");
    // This answer reopens the same box from inside its own callback. The closing must already be
    // complete by then, or its remaining steps would act on the new opening.
    first.buttonOK = [this] {
        journal.push_back("ok A");
        PromptBoxData second;
        // Only the No answer is set. The text must survive from the first request, and the first
        // OK answer must not.
        second.buttonNO = [this] { journal.push_back("no B"); };
        GameUIManager::instance().setshow_window("CPromptBox", second);
    };
    open(first);
    tapWidget("CPromptBox", "Button_20");
    // Covers the 0.7 s closing and then the fly-in of the second opening, which takes under 0.45
    // s: 1.15 s in all.
    seconds(1.2);
    EXPECT_EQ(joined(), "ok A");
    EXPECT_TRUE(box->view->getParent());
    EXPECT_TRUE(box->bopen);
    EXPECT_EQ(labelText(), "花费购买A") << "no Label: the previous text stays";
    tapWidget("CPromptBox", "Button_25");
    seconds(1);
    EXPECT_EQ(joined(), "ok A | no B");
}

TEST_F(PromptBoxTest, AHideFromOutsideClosesLikeAPressAndKeepsTheFixedAnswer) {
    // Hidden by the window manager before any press: a press during the closing answers nothing.
    open(request("A"));
    journal.clear();
    // A hide without a press settles that this closing has no answer, so the tap on the next line,
    // made while the box is still leaving, must not add one.
    ui().hide_window("CPromptBox");
    tapWidget("CPromptBox", "Button_20");
    seconds(1);
    EXPECT_EQ(joined(), "");
    EXPECT_FALSE(box->view->getParent());
    // Hidden again while a press is closing it: the pressed answer still comes, once.
    open(request("B"));
    tapWidget("CPromptBox", "Button_20");
    seconds(0.3);
    int hidden = 0;
    // This hide arrives 0.3 s into the closing the press began. It has to join that closing: the
    // pressed answer runs once and this callback also runs once.
    ui().hide_window("CPromptBox", [&] { ++hidden; });
    seconds(1);
    EXPECT_EQ(joined(), "ok B detached");
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(box->view->getParent());
}

TEST_F(PromptBoxTest, AShowWithoutARequestDoesNotRunTheLastAnswerAgain) {
    open(request("A"));
    journal.clear();
    tapWidget("CPromptBox", "Button_20");
    seconds(1);
    // Shows the box with no data, so nothing replaces the old request. The answer given earlier
    // must have been used up, or the next OK press would run it a second time.
    ui().show_window("CPromptBox");  // as the console's show does
    seconds(0.5);
    tapWidget("CPromptBox", "Button_20");
    seconds(1);
    EXPECT_EQ(joined(), "ok A detached");
    EXPECT_FALSE(box->view->getParent());
}

TEST_F(PromptBoxTest, ThePanelFliesInFromAboveAndBackWhenTheHideBegins) {
    eng::Node* panel = box->Panel.get();
    // The target of the panel's move action is its resting height, so the test need not repeat a
    // layout number.
    float placeY = box->Action->target.y;
    EXPECT_FLOAT_EQ(panel->getPositionY(), 1500) << "waits above the screen";
    ui().setshow_window("CPromptBox", request("A"));
    seconds(0.2);
    EXPECT_LT(panel->getPositionY(), 1500);
    seconds(0.25);
    EXPECT_NEAR(panel->getPositionY(), placeY, 0.01);
    tapWidget("CPromptBox", "Button_25");
    // After 0.45 s the panel is back at 1500, although the view is only removed at 0.7 s. The
    // flight starts with the hide and not with the removal.
    seconds(0.45);
    EXPECT_NEAR(panel->getPositionY(), 1500, 0.01);
}

TEST_F(PromptBoxTest, AnOpeningDuringTheClosingFinishesTheClosingFirst) {
    open(request("A"));
    tapWidget("CPromptBox", "Button_20");
    seconds(0.3);
    journal.clear();
    // No frame runs between this call and the next check, so the old answer must be delivered
    // inside the call itself.
    ui().setshow_window("CPromptBox", request("B"));
    EXPECT_EQ(joined(), "ok A detached") << "the pending answer came at once";
    EXPECT_TRUE(box->view->getParent());
    // About 0.4 s of the old closing was left. Waiting a full second would expose a leftover timer
    // that still removes the view.
    seconds(1);
    EXPECT_TRUE(box->view->getParent()) << "the old closing does not remove the new opening";
    EXPECT_EQ(labelText(), "花费购买B");
    tapWidget("CPromptBox", "Button_25");
    seconds(1);
    EXPECT_EQ(joined(), "ok A detached | no B");
}

// --- the item claim popup ----------------------------------------------------------------

class BuyViewTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        // The manager is given a plain pointer to a member of this fixture, so TearDown must clear
        // it before the fixture is destroyed.
        GameSenceManager::setCurrent(&battle);
    }
    void TearDown() override {
        GameSenceManager::setCurrent(nullptr);
        UiGameFixture::TearDown();
    }
    // A gift has one line with a picture and one without, and only a left button function. That
    // function resumes the battle itself, so a second "resume" in the journal would mean the popup
    // had resumed it too.
    BuyViewData gift(const std::string& name) {
        BuyViewData d;
        d.TabelPro = {{name + " x1", "gold.png"}, {"居然捡到一个礼包!人品爆发!", std::nullopt}};
        d.TabelUI.LeftButtonString = "领 取";
        d.LeftCallBackFun = [this, name] {
            GameSenceManager::current()->gameContinue();
            journal.push_back("take " + name);
        };
        return d;
    }
    std::shared_ptr<DlgBuyPro> popup() { return ui().find_window_as<DlgBuyPro>("buyView"); }
    // The base class has built the journal before this member takes a reference to it, and
    // destroys it only afterwards.
    FakeBattle battle{journal};
};

TEST(BuyViewLayout, LinesStandBottomUpAndWidthsFollowTheBytes) {
    EXPECT_FLOAT_EQ(DlgBuyPro::lineY(1, 1), 110);
    EXPECT_FLOAT_EQ(DlgBuyPro::lineY(1, 2), 90);
    EXPECT_FLOAT_EQ(DlgBuyPro::lineY(2, 2), 130);
    std::vector<float> four;
    for (int i = 1; i <= 4; ++i) four.push_back(DlgBuyPro::lineY(i, 4));
    EXPECT_EQ(four, (std::vector<float>{50, 90, 130, 170}));
    EXPECT_FLOAT_EQ(DlgBuyPro::estimateWidth("ab", 25), 25);
    EXPECT_FLOAT_EQ(DlgBuyPro::estimateWidth("礼包", 25), 50);
    // A Chinese character counts as the full font size and an ASCII letter as half of it: 25 +
    // 12.5 = 37.5.
    EXPECT_FLOAT_EQ(DlgBuyPro::estimateWidth("礼a", 25), 37.5f);
}

TEST_F(BuyViewTest, OpeningPausesAndDrawsTheLines) {
    BuyViewData d;
    // The middle row has neither text nor picture. It creates no node but still counts as one of
    // three lines, which puts the others at 70 and 150.
    d.TabelPro = {{"ab", "gold.png"}, {std::nullopt, std::nullopt}, {"礼包", std::nullopt}};
    ui().setshow_window("buyView", d);
    EXPECT_EQ(joined(), "pause | guide buyView");
    auto p = popup();
    ASSERT_EQ(p->TableText.size(), 2u);
    ASSERT_EQ(p->TableSprite.size(), 1u);
    EXPECT_EQ(p->TableText[0]->getPosition(), eng::Vec2(151.5f, 70));
    // The picture begins where the text ends: 151.5 plus 12.5, half the estimated width of "ab",
    // is 164. The left-middle anchor makes this x its left edge.
    EXPECT_EQ(p->TableSprite[0]->getPosition(), eng::Vec2(164, 70));
    EXPECT_EQ(p->TableSprite[0]->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(p->TableSprite[0]->getScale(), 0.8f);
    EXPECT_EQ(p->TableText[1]->getPosition(), eng::Vec2(190, 150)) << "the line without text keeps its place";
    auto* back = ui().find_widget("buyView", "ImageBack");
    EXPECT_EQ(p->TableText[0]->getParent(), back);
}

TEST_F(BuyViewTest, CloseResumesLeftLeavesItToItsFunctionAndALabelStays) {
    ui().setshow_window("buyView", gift("礼包A"));
    frames(1);
    // These label pointers are used again after the popup is closed and reopened, which relies on
    // the window keeping the same view.
    auto* left = static_cast<eng::ui::Text*>(eng::ui::seekByName(ui().find_widget("buyView", "Button_Left"), "BitmapLabel"));
    auto* right = static_cast<eng::ui::Text*>(eng::ui::seekByName(ui().find_widget("buyView", "Button_Right"), "BitmapLabel"));
    EXPECT_EQ(left->getString(), "领 取");
    std::string rightBefore = right->getString();
    journal.clear();
    tapWidget("buyView", "Button_Left");
    EXPECT_EQ(joined(), "resume | take 礼包A");
    EXPECT_FALSE(popup()->view->getParent()) << "hidden at once";
    EXPECT_TRUE(popup()->TableText.empty());
    BuyViewData plain;
    plain.TabelPro = {{"x", std::nullopt}};
    ui().setshow_window("buyView", plain);
    frames(1);
    EXPECT_EQ(left->getString(), "领 取") << "labels stay from the last opening that set them";
    EXPECT_EQ(right->getString(), rightBefore);
    journal.clear();
    tapWidget("buyView", "Button_Clear");
    EXPECT_EQ(joined(), "resume");
    EXPECT_FALSE(ui().get_win_status("buyView"));
}

// With no function set, nobody else would restart the battle, so the popup must do it. Each button
// needs its own opening because a press closes the popup.
TEST_F(BuyViewTest, AButtonWithoutAFunctionStillResumesTheBattle) {
    BuyViewData d;
    d.TabelPro = {{"x", std::nullopt}};
    ui().setshow_window("buyView", d);
    frames(1);
    journal.clear();
    tapWidget("buyView", "Button_Right");
    EXPECT_EQ(joined(), "resume");
    ui().setshow_window("buyView", d);
    frames(1);
    journal.clear();
    tapWidget("buyView", "Button_Left");
    EXPECT_EQ(joined(), "resume");
}

TEST_F(BuyViewTest, ASecondGiftWaitsForTheFirstAnswer) {
    ui().setshow_window("buyView", gift("A"));
    ui().setshow_window("buyView", gift("B"));
    frames(1);
    // The second request is queued and not drawn: two text lines are A's alone, where four would
    // mean B was added on top.
    EXPECT_EQ(popup()->waiting(), 1u);
    EXPECT_EQ(popup()->TableText.size(), 2u) << "the lines do not pile up";
    journal.clear();
    tapWidget("buyView", "Button_Left");
    // One tap answers A completely and then opens B, which pauses the battle again. If B opened
    // first, A's resume would leave the battle running behind the popup.
    EXPECT_EQ(joined(), "resume | take A | pause | guide buyView");
    frames(1);
    EXPECT_TRUE(ui().get_win_status("buyView"));
    EXPECT_EQ(popup()->TableText.size(), 2u);
    tapWidget("buyView", "Button_Left");
    EXPECT_EQ(journal.back(), "take B");
    EXPECT_FALSE(ui().get_win_status("buyView"));
}

TEST_F(BuyViewTest, AHideFromOutsideEndsTheOpeningSoTheNextGiftShows) {
    ui().setshow_window("buyView", gift("A"));
    ui().setshow_window("buyView", gift("B"));
    frames(1);
    ui().hide_window("buyView");
    EXPECT_TRUE(popup()->TableText.empty());
    EXPECT_EQ(popup()->waiting(), 0u) << "what waited belonged to the battle it was shown over";
    // If the outside hide had left the popup marked as busy, C would join the queue and never
    // appear.
    ui().setshow_window("buyView", gift("C"));
    frames(1);
    EXPECT_TRUE(ui().get_win_status("buyView"));
    EXPECT_TRUE(popup()->view->getParent());
    EXPECT_EQ(popup()->TableText.size(), 2u);
    journal.clear();
    tapWidget("buyView", "Button_Left");
    EXPECT_EQ(joined(), "resume | take C");
    EXPECT_FALSE(ui().get_win_status("buyView"));
}

TEST_F(BuyViewTest, OutsideABattleNothingPausesOrResumes) {
    GameSenceManager::setCurrent(nullptr);
    BuyViewData d;
    ui().setshow_window("buyView", d);
    frames(1);
    tapWidget("buyView", "Button_Clear");
    EXPECT_EQ(joined(), "guide buyView");
}

// --- the level-up prompt ------------------------------------------------------------------

class LevelUpTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        auto& s = UiSeams::instance();
        // Credits and the menu refresh go to the journal instead of the real wallet, so tests can
        // check their order and count.
        s.addProp = [this](int id, long long n) { journal.push_back("add " + std::to_string(id) + " " + std::to_string(n)); };
        s.menuSetFont = [this] { journal.push_back("setFont"); };
        ui().registerClass("CWq", JournalDlg::factory(journal));
        ui().registerClass("Menu", JournalDlg::factory(journal));
        // A small gun-picture export of our own, behind the game's assets.
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
        // Forgets any armature loaded earlier under this name, so the next load looks through the
        // search path added above.
        eng::armatureCache().forget("CUI/WQanimation/weapons");
    }
    void showAt(int lv) {
        // The level has to be set before the show, since the prompt takes its content from the
        // player's current level.
        UserManager::instance().setlevel(lv);
        ui().show_window("CSJPrompt");
        frames(1);
        prompt = ui().find_window_as<DlgSJPrompt>("CSJPrompt");
        ASSERT_TRUE(prompt);
    }
    eng::Node* w(const char* name) { return ui().find_widget("CSJPrompt", name); }
    // The casts here and in iconOf are unchecked, so the caller must name a widget of the right
    // type.
    std::string textOf(eng::Node* n) { return static_cast<eng::ui::Text*>(n)->getString(); }
    std::string iconOf(eng::Node* n) { return static_cast<eng::ui::ImageView*>(n)->getFile(); }
    std::shared_ptr<DlgSJPrompt> prompt;
};

TEST_F(LevelUpTest, WhatEachLevelShows) {
    showAt(2);
    EXPECT_TRUE(w("Image_proIcon1")->isVisible());
    EXPECT_FALSE(w("Image_proIcon2")->isVisible());
    // A single unlocked item moves the first frame to 425; with two items it stands at 365 to
    // leave room for the second.
    EXPECT_FLOAT_EQ(w("Image_proIcon1")->getPositionX(), 425);
    EXPECT_EQ(textOf(eng::ui::seekByName(w("Image_proIcon1"), "Label_pro_name")), findItem(9)->itemName);
    EXPECT_EQ(iconOf(eng::ui::seekByName(w("Image_proIcon1"), "Image_protypeIcon")),
              "CUI/game/ImageView/Stop/" + findItem(9)->iconPng);
    EXPECT_EQ(textOf(w("weapon_name")), "MP5");
    EXPECT_EQ(prompt->Arma->currentAnimation(), "Animation-MP5");
    EXPECT_TRUE(prompt->Arma->isPaused());
    EXPECT_EQ(prompt->Arma->currentFrame(), findGun(2)->levelMax * 20) << "the look of the gun's top level";
    frames(30);
    EXPECT_EQ(prompt->Arma->currentFrame(), findGun(2)->levelMax * 20) << "held there";
    EXPECT_FLOAT_EQ(w("Label_pro_number")->getPositionX(), 108) << "item 3 is a medkit";
    ui().hide_window("CSJPrompt");

    showAt(5);
    EXPECT_EQ(textOf(w("Label_mony")), "X 5000");
    EXPECT_EQ(textOf(w("Label_gold")), "X 5");
    EXPECT_EQ(textOf(w("Label_pro_number")), "X 2");
    // The count stands at 88 for this item and at 108 for the medkit, so the position must be set
    // on each show and not only for the medkit.
    EXPECT_FLOAT_EQ(w("Label_pro_number")->getPositionX(), 88);
    EXPECT_EQ(iconOf(w("Image_proIcon")), "CUI/game/ImageView/Stop/" + findItem(10)->iconPng);
    ui().hide_window("CSJPrompt");

    showAt(6);
    EXPECT_FALSE(w("Image_proIcon1")->isVisible());
    EXPECT_FALSE(w("Image_proIcon2")->isVisible());
    EXPECT_EQ(textOf(w("Label_lock")), "解锁装备") << "the layout's caption";
    ui().hide_window("CSJPrompt");

    showAt(16);
    EXPECT_EQ(textOf(w("Label_lock")), "装备已经全部解锁");
    EXPECT_FALSE(w("Image_proIcon1")->isVisible());
    EXPECT_FALSE(w("Image_proIcon2")->isVisible());
}

TEST_F(LevelUpTest, TwoUnlockedItemsFillBothFrames) {
    // Replaces the level record with one that unlocks two items, whatever level is asked for.
    UiSeams::instance().level = [](int) -> std::optional<UiLevelInfo> {
        UiLevelInfo r;
        r.levelReward = {{{1, 10}, {2, 1}, {4, 1}}};
        r.unlockItem = {5, 6};
        r.unlockGun = {4};
        return r;
    };
    showAt(3);
    EXPECT_TRUE(w("Image_proIcon2")->isVisible());
    EXPECT_FLOAT_EQ(w("Image_proIcon1")->getPositionX(), 365);
    EXPECT_EQ(textOf(eng::ui::seekByName(w("Image_proIcon2"), "Label_pro_name")), findItem(6)->itemName);
    // The gun shown is number 3, following the level, although this record lists gun 4 in
    // unlockGun.
    EXPECT_EQ(textOf(w("weapon_name")), findGun(3)->name);
}

TEST_F(LevelUpTest, AGunWithoutARecordLeavesTheRestOfThePrompt) {
    struct Case { int level; const char* why; } cases[] = {
        {12, "gun 12 has no record"}, {14, "gun 14 has no record"}, {15, "no gun: 15 stands in"}};
    for (auto& c : cases) {
        showAt(c.level);
        EXPECT_FALSE(w("Image_02")->isVisible()) << c.why;
        EXPECT_FALSE(prompt->Arma->isVisible()) << c.why;
        const LevelConfig* r = data_levelConfigs().find(c.level);
        EXPECT_EQ(textOf(w("Label_mony")), "X " + std::to_string(r->levelReward[0].count));
        journal.clear();
        tapWidget("CSJPrompt", "Button2");
        // Three rewards plus the "setFont" call make four entries, so the missing gun does not cut
        // the credit short.
        EXPECT_EQ(journal.size(), 4u) << c.why;
    }
    // The same prompt was shown before with its gun parts hidden, so a level with a gun has to
    // turn them visible again.
    showAt(2);
    EXPECT_TRUE(w("Image_02")->isVisible()) << "the next level with a gun shows it again";
    EXPECT_TRUE(prompt->Arma->isVisible());
}

TEST_F(LevelUpTest, ALevelWithoutARecordStillOpensAndCloses) {
    showAt(99);
    EXPECT_TRUE(logs->contains("CSJPrompt: level 99 has no record"));
    journal.clear();
    tapWidget("CSJPrompt", "Button2");
    // Even "setFont" is absent, unlike a level that has a record.
    EXPECT_EQ(joined(), "") << "nothing to credit";
    EXPECT_FALSE(ui().get_win_status("CSJPrompt"));
}

TEST_F(LevelUpTest, OkCreditsOnceAndHides) {
    showAt(5);
    EXPECT_EQ(audio->calls.back(), "playEffect sounds/LevelUp.mp3");
    journal.clear();
    tapWidget("CSJPrompt", "Button2");
    // The second tap comes with no frame in between, so the first must already have blocked a
    // further credit.
    tapWidget("CSJPrompt", "Button2");
    EXPECT_EQ(joined(), "add 1 5000 | add 2 5 | add 10 2 | setFont");
    EXPECT_FALSE(prompt->view->getParent());
}

TEST_F(LevelUpTest, TheWeaponsButtonEmptiesTheShownSetThenShowsTheWeapons) {
    ui().show_window("Menu");
    showAt(2);
    EXPECT_EQ(ui().shown_window_names(), (std::vector<std::string>{"Menu", "CSJPrompt"}));
    journal.clear();
    tapWidget("CSJPrompt", "Button1");
    // The rewards are credited before any window changes. The prompt itself is a real dialog and
    // does not write its own hide here.
    EXPECT_EQ(joined(),
              "add 1 1000 | add 2 1 | add 3 1 | setFont | event id_32 1 | hide Menu | create CWq | show CWq | guide CWq");
    EXPECT_EQ(ui().shown_window_names(), (std::vector<std::string>{"CWq"}));
}

TEST_F(LevelUpTest, FireworksBurstEverySevenTenthsWhileShown) {
    showAt(2);
    // Counts the particle systems directly under the prompt's widget, afresh on each call because
    // bursts come and go.
    auto count = [&] {
        size_t n = 0;
        for (auto& c : prompt->_widget->getChildren()) n += dynamic_cast<eng::ParticleSystem*>(c.get()) != nullptr;
        return n;
    };
    // With the one frame from showAt this is about 0.67 s, just short of the first burst; the next
    // 0.1 s passes 0.7.
    seconds(0.65);
    EXPECT_EQ(count(), 0u);
    seconds(0.1);
    EXPECT_EQ(count(), 1u);
    auto* burst = static_cast<eng::ParticleSystem*>(prompt->_widget->getChildren().back().get());
    EXPECT_FLOAT_EQ(burst->getScale(), 0.7f);
    // The ranges work out to x from 269 to 868 and y from 361 to 560, around and above the middle
    // of a 1136 by 640 screen.
    EXPECT_GE(burst->getPositionX(), 1136 / 2 - 300 + 1);
    EXPECT_LE(burst->getPositionX(), 1136 / 2 + 300);
    EXPECT_GE(burst->getPositionY(), 640 / 2 + 40 + 1);
    EXPECT_LE(burst->getPositionY(), 640 / 2 + 240);
    seconds(0.7);
    // The second burst is due at 1.4 s and the time is now about 1.47 s. The first may already
    // have ended, so only one is certain.
    EXPECT_GE(count(), 1u);
    tapWidget("CSJPrompt", "Button2");
    EXPECT_TRUE(prompt->time.isIdle());
    size_t before = count();
    seconds(3);
    EXPECT_LE(count(), before) << "no new bursts after the hide";
    showAt(2);
    seconds(4);
    // In 4 s, bursts start at 0.7, 1.4, 2.1, 2.8 and 3.5, five in all. At most three remaining
    // means that at least two have removed themselves.
    EXPECT_LE(count(), 3u) << "finished bursts remove themselves";
}
