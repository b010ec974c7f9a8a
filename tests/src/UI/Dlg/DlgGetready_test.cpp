// The battle preparation: props taken and given back, purchases through the
// wallet and its confirm box, armour, the weapon slots and their picker, and
// the start's hand-over, driven by taps on the screen's widgets.
#include "UI/Dlg/DlgGetready.hpp"

#include "BattleRoadFixture.hpp"
#include "UI/Dlg/DlgPromptBox.hpp"
#include "utils/KeypadMainLayer.hpp"

// Drives the preparation window by widget taps and reads the results back from the user data, the
// labels and the window list. Slots are numbered from 1 throughout, as in the widget names, while
// the props vector counts from 0. Each test arms the player and sets props and balances before
// prepare(), so that the window opens on that state.
class PreparationTest : public BattleRoadFixture {
protected:
    void SetUp() override {
        BattleRoadFixture::SetUp();
        // Level 10 lies above the gates met below, 4 for the sixth prop slot and 6 for armour; a
        // test of a gate sets a lower level itself.
        user().setlevel(10);
    }
    // The preparation of a level, reached through its briefing.
    void prepare(int level) {
        // The ASSERT below leaves only this helper when it fails, not the calling test, and prep
        // then keeps whatever it held before. Every successful call points prep at the window just
        // found.
        brief(level);
        tapWidget("CTask", "Panel/ImageView_bg/Button_02");
        ASSERT_TRUE(isShown("CGetready"));
        prep = ui().find_window_as<DlgGetready>("CGetready");
        seconds(0.7);
    }
    eng::Node* cellButton(int s) { return ui().find_widget("CGetready", cellPath(s) + "/Button_01"); }
    std::string cellPath(int s) { return "Panel/ImageView_bg/ScrollView_10/Panel_01_" + std::to_string(s); }
    void tapCell(int s) { tapNode(*cellButton(s)); }
    std::string count(int s) { return text("CGetready", cellPath(s) + "/Label_01")->getString(); }
    // The tick is a child image of the slot's button, so its visibility is what tells a taken prop
    // from an untaken one.
    bool ticked(int s) { return visible("CGetready", cellPath(s) + "/Button_01/ImageView_04"); }
    // Slot 4 is element 3. For a consumable the value is the stock left, already reduced while one
    // is taken.
    int prop(int s) { return user().getProps()[size_t(s - 1)]; }
    void setProps(std::vector<int> p) { user().setProps(p); }
    // The confirm box: its prompt, then OK or NO and its closing wait.
    std::string prompt() {
        seconds(0.5);
        // A missing box yields a fixed string, so "nothing was asked" can be compared like a real
        // prompt. Otherwise the label and the price are joined by a space, as in "购买5个需要花费 +23".
        if (!isShown("CPromptBox")) return "(no box)";
        return text("CPromptBox", "Label")->getString() + " " + text("CPromptBox", "Label_Num")->getString();
    }
    void answer(bool ok) {
        tapWidget("CPromptBox", ok ? "Button_20" : "Button_25");
        seconds(0.8);
    }
    void waitTip() { seconds(0.5); }
    std::shared_ptr<DlgGetready> prep;
};

TEST_F(PreparationTest, PermanentPropsAreTakenConsumablesAreSpentAndGivenBackOnce) {
    // One level short of what slot 6 asks for, which keeps that slot locked for the checks below.
    user().setlevel(3);
    setProps({1, 0, 0, 3, 0, 0, 0, 0});
    // The first list pairs each owned gun with its level; the second holds the gun in each weapon
    // slot, 0 for an empty one.
    arm({{1, 1}}, {1});
    prepare(5);
    EXPECT_TRUE(ticked(1));
    EXPECT_EQ(count(1), "∞");
    EXPECT_EQ(count(2), "0");
    EXPECT_EQ(count(4), "3");
    EXPECT_FALSE(ticked(4));
    EXPECT_EQ(count(6), "4级解锁");

    tapCell(4);
    EXPECT_TRUE(ticked(4));
    EXPECT_EQ(prop(4), 2) << "a consumable is spent the moment it is taken";
    EXPECT_EQ(count(4), "2");
    tapCell(4);
    EXPECT_EQ(prop(4), 3) << "and put back when un-ticked";
    // Taken a second time and left ticked, so the stock is 2 on the way out and the close button
    // has one to give back, making 3 again.
    tapCell(4);
    tapCell(1);
    EXPECT_FALSE(ticked(1));
    EXPECT_EQ(prop(1), 1) << "a permanent prop is never spent";
    tapCell(6);
    EXPECT_EQ(prompt(), "(no box)") << "a locked slot ignores taps";

    tapWidget("CGetready", "Panel/Button_Clear");
    EXPECT_EQ(user().getProps(), (std::vector<int>{1, 0, 0, 3, 0, 0, 0, 0}));
    EXPECT_FALSE(isShown("CGetready"));
    EXPECT_TRUE(isShown("Menu"));

    // Taken again with no gun in a slot: the tip asks for one; the back key
    // leaves (giving back), and the tip's weapons button leaves once more.
    arm({{1, 1}}, {0});
    // Shown directly, without a new briefing; the window must build its state from the saved props
    // on its own.
    ui().show_window("CGetready");
    tapCell(4);
    EXPECT_EQ(prop(4), 2);
    tapWidget("CGetready", "Panel/ImageView_bg/Button_01");
    waitTip();
    ASSERT_TRUE(tip()->ifShow);
    EXPECT_EQ(tip()->tipText, "忘记装备枪支啦！");
    key(eng::KeyCode::Back);
    EXPECT_FALSE(isShown("CGetready"));
    EXPECT_EQ(prop(4), 3);
    // The tip's button still works after the back key has closed the window, so the leaving code
    // runs twice. The stock must stay at 3 and not climb to 4.
    tapNode(*tip()->Button_20);
    EXPECT_EQ(prop(4), 3) << "given back once";
    EXPECT_TRUE(isShown("CWq"));

    // A show while a consumable is still taken starts from the saved state.
    ui().show_window("CGetready");
    // Stock goes 3 to 2 here, and the second show, with no leaving in between, must bring it back
    // to 3 and clear the tick.
    tapCell(4);
    ui().show_window("CGetready");
    EXPECT_EQ(prop(4), 3);
    EXPECT_FALSE(ticked(4));
}

TEST_F(PreparationTest, TheStartHandsTheTakenPropsOnAndGoesToTheIntroOrTheLoading) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> props;
        std::vector<int> taps;
        // One entry per slot: the prop's id if it goes into battle, which is the slot number plus
        // 4, else 0. Slot 1 gives 5 and slot 4 gives 8.
        std::vector<int> handed;
        std::vector<int> left;  // "Props" after the start
        const char* next;
    } cases[] = {
        {"owned permanent props go, a taken consumable is spent",
         5,
         {1, 1, 0, 2, 0, 0, 0, 0},
         {4},
         {5, 6, 0, 8, 0, 0, 0, 0},
         {1, 1, 0, 1, 0, 0, 0, 0},
         "CSceneLoading"},
        {"an un-ticked permanent prop stays home",
         5,
         {1, 1, 0, 0, 0, 0, 0, 0},
         {2},
         {5, 0, 0, 0, 0, 0, 0, 0},
         {1, 1, 0, 0, 0, 0, 0, 0},
         "CSceneLoading"},
        {"a bonus level lends its props",
         4,
         {0, 0, 0, 0, 0, 0, 0, 0},
         {},
         {5, 6, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0},
         "CSceneLoading"},
        {"a level with a new monster shows it first",
         7,
         {0, 0, 0, 0, 0, 0, 0, 0},
         {},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0},
         "CNewMonster"},
    };
    // A gun has to stand in a slot, or the start would open the tip about the missing gun instead
    // of leaving the window.
    arm({{1, 1}}, {1});
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        setProps(c.props);
        prepare(c.level);
        for (int s : c.taps) tapCell(s);
        journal.clear();
        tapWidget("CGetready", "Panel/ImageView_bg/Button_01");
        EXPECT_FALSE(isShown("CGetready"));
        EXPECT_EQ(books().getReadyDate(), c.handed);
        EXPECT_EQ(user().getProps(), c.left);
        EXPECT_TRUE(isShown(c.next));
        EXPECT_EQ(std::count(audio->calls.begin(), audio->calls.end(), "playEffect sounds/ReadyStrat.mp3"), 1);
        for (int s = 1; s <= 8; ++s) {
            auto events = queued("id_4102" + std::to_string(s));
            // Only slots that hand something on are checked for an event; a slot with 0 is not
            // looked at.
            if (c.handed[size_t(s - 1)]) {
                EXPECT_FALSE(events.empty()) << "slot " << s;
                // EXPECT does not stop the test, and back() on an empty vector is undefined, hence
                // the second look.
                if (!events.empty()) {
                    EXPECT_EQ(events.back(), c.handed[size_t(s - 1)]);
                }
            }
        }
        // What the battle took is not given back by a later way out.
        ui().show_window("CGetready");
        tapWidget("CGetready", "Panel/Button_Clear");
        EXPECT_EQ(user().getProps(), c.left);
        ui().hide_window(c.next);
        seconds(1);
        // The sound is expected exactly once per case, so the calls of this round must not be
        // carried into the next count.
        audio->calls.clear();
    }
}

TEST_F(PreparationTest, EndlessRunsOfADayCostNothingThenMoreUpToTheLastPrice) {
    arm({{1, 1}}, {1});
    user().setGold(100);
    const int64_t task0 = user().getDayTask()[8];
    int64_t gold = 100;
    // Price of each run in order. The day's counter stops at 5, so runs 6 and 7 both cost 12, and
    // the seven runs together take 48 of the 100 gold.
    const int prices[] = {0, 2, 4, 8, 10, 12, 12};
    for (int run = 0; run < 7; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        prepare(9001);
        tapWidget("CGetready", "Panel/ImageView_bg/Button_01");
        gold -= prices[run];
        EXPECT_EQ(user().getGold(), gold);
        EXPECT_EQ(user().getEndlessChallenge(), std::min(run + 1, 5));
        // Unlike the capped challenge counter, this day task entry grows with every run, from
        // whatever value it had at the start.
        EXPECT_EQ(user().getDayTask()[8], task0 + run + 1);
        EXPECT_TRUE(isShown("CSceneLoading"));
        ui().hide_window("CSceneLoading");
    }
    // A short balance starts nothing and counts nothing.
    user().setGold(11);
    prepare(9001);
    tapWidget("CGetready", "Panel/ImageView_bg/Button_01");
    EXPECT_EQ(user().getGold(), 11);
    EXPECT_EQ(user().getEndlessChallenge(), 5);
    EXPECT_EQ(user().getDayTask()[8], task0 + 7);
    EXPECT_TRUE(isShown("CGetready"));
    EXPECT_FALSE(isShown("CSceneLoading"));
}

TEST_F(PreparationTest, PurchasesAskThroughTheWalletAndDeliverOnOk) {
    const std::string supplies = "Panel/ImageView_bg/ImageView_03/";
    // Returns the tap as a function to be run later, once the window is open. The path is captured
    // by value because the outer call has ended by then.
    auto tapAt = [this](std::string path) { return [this, path] { tapWidget("CGetready", path); }; };
    // A case runs act, compares the prompt, answers it and compares result with want. The counts
    // start from the resets in the loop: 2 grenades plus 5 make 7, 2 medkits plus 10 make 12. A
    // bought permanent prop is ticked at once, while bought consumables are only stocked.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* prompt;
        bool ok;
        std::function<std::string()> result;
        const char* want;
    } cases[] = {
        {"grenades", tapAt(supplies + "ImageView_01/Button_01"), "购买5个需要花费 +23", true,
         [&] {
             return std::to_string(user().getGrenade()) + " " +
                    text("CGetready", supplies + "ImageView_01/Label_01")->getString();
         },
         "7 x7"},
        {"medkits", tapAt(supplies + "ImageView_03/Button_01"), "购买10个需要花费 +34", true,
         [&] {
             return std::to_string(user().getkit()) + " " +
                    text("CGetready", supplies + "ImageView_03/Label_01")->getString();
         },
         "12 x12"},
        {"a permanent prop none owned", [this] { tapCell(2); }, "购买1个需要花费 +300", true,
         [this] { return std::to_string(prop(2)) + " " + count(2) + (ticked(2) ? " taken" : ""); }, "1 ∞ taken"},
        {"consumables none owned", [this] { tapCell(5); }, "购买2个需要花费 +12", true,
         [this] { return std::to_string(prop(5)) + " " + count(5) + (ticked(5) ? " taken" : ""); }, "2 2"},
        {"the second weapon slot", tapAt(supplies + "ImageView_05/Button_31_0"), "解锁第二个武器栏 +25", true,
         [&] {
             // Buying the slot appends an empty one: {1} becomes {1, 0}, hence size 2 and last
             // entry 0.
             auto slots = user().getScendGunLock();
             return std::to_string(slots.size()) + " " + std::to_string(slots.back()) +
                    (visible("CGetready", supplies + "ImageView_05/Image_30") ? " locked" : " open");
         },
         "2 0 open"},
        {"declined", tapAt(supplies + "ImageView_01/Button_01"), "购买5个需要花费 +23", false,
         [this] { return std::to_string(user().getGrenade()) + " " + std::to_string(user().getGold()); }, "2 1000"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Enough for the dearest case, 300, and reset each round so that one purchase cannot
        // affect the next. The declined case relies on it to show 1000 untouched.
        user().setGold(1000);
        user().setGrenade(2);
        user().setkit(2);
        setProps({0, 0, 0, 0, 0, 0, 0, 0});
        arm({{1, 1}}, {1});
        prepare(5);
        c.act();
        EXPECT_EQ(prompt(), c.prompt);
        answer(c.ok);
        EXPECT_EQ(c.result(), c.want);
        ui().hide_window("CGetready");
    }
    // A short balance opens no box.
    user().setGold(10);
    prepare(5);
    tapWidget("CGetready", supplies + "ImageView_01/Button_01");
    EXPECT_EQ(prompt(), "(no box)");
    EXPECT_EQ(user().getGrenade(), 2);
}

TEST_F(PreparationTest, ArmourIsSoldOnlyWhenItWouldChangeSomething) {
    arm({{1, 1}}, {1});
    user().setlevel(5);
    user().setGold(100);
    user().setMoney(10000);
    prepare(5);
    EXPECT_TRUE(visible("CGetready", "Panel/ImageView_bg/ImageView_02/Panel_37"));
    EXPECT_EQ(text("CGetready", "Panel/ImageView_bg/ImageView_02/ImageView_01/Label_01")->getString(), "解锁需要等级6");
    // The handlers are called directly, so the refusal is shown to lie in them and not just in
    // what the screen displays at level 5.
    prep->FunButtle03();
    prep->FunButtle04();
    EXPECT_EQ(prompt(), "(no box)") << "below level 6 nothing is asked";
    ui().hide_window("CGetready");

    user().setlevel(6);
    user().setArmorlevel(1);
    user().setArmorHP(20);
    prepare(5);
    const std::string info = "Panel/ImageView_bg/ImageView_02/ImageView_01/";
    EXPECT_EQ(text("CGetready", info + "LabelBMFont_02")->getString(), "LV.1");
    EXPECT_EQ(text("CGetready", info + "Label_2726")->getString(), "20/50");
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_02/Button_01");
    EXPECT_EQ(prompt(), "升级护甲需要花费 +3");
    answer(true);
    EXPECT_EQ(user().getArmorlevel(), 2);
    EXPECT_EQ(user().getGold(), 97);
    // An upgrade raises the maximum from 50 to 60 but leaves the armour points at 20, so there is
    // still something to repair. It is paid in gold, the repair in money.
    EXPECT_EQ(text("CGetready", info + "Label_2726")->getString(), "20/60");
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_02/Button_02");
    EXPECT_EQ(prompt(), "修复护甲需要花费 +3000");
    answer(true);
    EXPECT_EQ(user().getArmorHP(), 60);
    EXPECT_EQ(user().getMoney(), 7000);

    // Full armour, and the top armour level: nothing asked, nothing charged.
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_02/Button_02");
    EXPECT_EQ(prompt(), "(no box)");
    EXPECT_TRUE(logs->contains("护甲已经加满"));
    // Set directly to the top level; the gold of 97 would cover another upgrade at the earlier
    // price, so the refusal comes from the level.
    user().setArmorlevel(20);
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_02/Button_01");
    EXPECT_EQ(prompt(), "(no box)");
    EXPECT_TRUE(logs->contains("护甲已经满级"));
    EXPECT_EQ(user().getGold(), 97);
    EXPECT_EQ(user().getMoney(), 7000);
}

TEST_F(PreparationTest, ThePickerOffersTheOwnedGunsOutsideTheSlots) {
    // Owned guns, none in a slot: the start asks for one, and its cancel opens the picker.
    arm({{1, 1}, {2, 3}, {3, 1}, {5, 1}, {7, 1}}, {0});
    prepare(5);
    tapWidget("CGetready", "Panel/ImageView_bg/Button_01");
    waitTip();
    ASSERT_TRUE(tip()->ifShow);
    tapNode(*tip()->Button_25);
    seconds(0.2);
    EXPECT_TRUE(prep->isPickerOpen());
    EXPECT_EQ(prep->selectGun, 1);
    // Lists the offered cells as id@x. A cell at (0, 400) counts as not offered and is skipped;
    // offered ones stand 240 apart from x 0.
    auto placed = [&] {
        std::string s;
        for (auto& [id, cell] : prep->gunCells)
            if (cell->getPosition() != eng::Vec2(0, 400))
                s += std::to_string(id) + "@" + std::to_string(int(cell->getPositionX())) + " ";
        return s;
    };
    EXPECT_EQ(placed(), "1@0 2@240 3@480 5@720 7@960 ");
    EXPECT_TRUE(prep->rightArrow->isVisible()) << "more than three candidates";
    EXPECT_FALSE(prep->leftArrow->isVisible());
    tapNode(*ui().find_widget("CGetready", "Panel/Panel_37/Image_38/ScrollView_39/Panel_30_2/Button_31_0_1"));
    EXPECT_EQ(user().getScendGunLock(), std::vector<int>{2});
    EXPECT_EQ(text("CGetready", "Panel/ImageView_bg/ImageView_03/ImageView_04/Panel_30/gunName")->getString(), "MP5");
    // The picture is looked up by name and cast; the ASSERT guards the reads of its animation and
    // frame below.
    auto picture = std::dynamic_pointer_cast<eng::ArmatureNode>(prep->selectGun1->getChildByName("weapons"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->currentAnimation(), "Animation-MP5");
    EXPECT_EQ(picture->currentFrame(), 40) << "MP5 at level 3";
    seconds(0.2);
    EXPECT_FALSE(prep->isPickerOpen());

    // The second slot, bought: its picker leaves out both slots' guns.
    user().setGold(25);
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_03/ImageView_05/Button_31_0");
    EXPECT_EQ(prompt(), "解锁第二个武器栏 +25");
    answer(true);
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{2, 0}));
    // The same button that sold the slot now opens its picker, because the slot is owned.
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_03/ImageView_05/Button_31_0");
    seconds(0.2);
    // Gun 2 sits in the first slot and is left out; the others close the gap, so gun 3 moves from
    // 480 to 240.
    EXPECT_EQ(placed(), "1@0 3@240 5@480 7@720 ");
    tapNode(*prep->gunCells[5]->getChildByName("Button_31_0_1"));
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{2, 5}));
    seconds(0.2);
    // Opened for the first slot, the picker still leaves out that slot's own gun 2 along with gun
    // 5. Three cells remain, too few for the right arrow.
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_03/ImageView_04/Button_31");
    seconds(0.2);
    EXPECT_EQ(placed(), "1@0 3@240 7@480 ");
    EXPECT_FALSE(prep->rightArrow->isVisible());
    // A tap on the picker outside its list closes it without a choice.
    tap(60, 600);
    seconds(0.2);
    EXPECT_FALSE(prep->isPickerOpen());
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{2, 5}));
}

TEST_F(PreparationTest, WithNoGunToOfferThePickerSendsThePlayerToTheWeapons) {
    // The only owned gun is already in the first slot and the second is bought but empty, so the
    // picker has no candidate.
    arm({{1, 1}}, {1, 0});
    setProps({0, 0, 0, 2, 0, 0, 0, 0});
    prepare(5);
    // Leaves 1 of 2 in stock, so that leaving by the tip's button has a consumable to return.
    tapCell(4);
    tapWidget("CGetready", "Panel/ImageView_bg/ImageView_03/ImageView_05/Button_31_0");
    waitTip();
    ASSERT_TRUE(tip()->ifShow);
    EXPECT_EQ(tip()->tipText, "没有多余的枪支了！\n赶紧去武器库买一把！");
    EXPECT_FALSE(prep->isPickerOpen());
    tapNode(*tip()->Button_20);
    EXPECT_FALSE(isShown("CGetready"));
    EXPECT_TRUE(isShown("CWq"));
    EXPECT_EQ(prop(4), 2) << "the taken consumable came back";
}
