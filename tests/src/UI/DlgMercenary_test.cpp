// The mercenary screen through the game: the carousel swiped card by card,
// partners hired for dollars or gold bricks, upgraded to the top level,
// sent into battle and rested; the stat bars filling to the table's values;
// saved levels outside the table read safely; the purse read back from the
// store's file.
#include "MenuScreensFixture.hpp"
#include "UI/Dlg/DlgMercenary.hpp"

// Drives the partner dialog as a player would: open() taps a hub entry and keeps the dialog in
// merc, swipe() and goTo() bring a card to the middle, and the two buttons then act on that card's
// partner. The results are read from the widgets, from user() and from the store's file, after
// frames() or seconds() has given the animations their time. Nothing may use merc before open(),
// and the player's level, partners and purse are usually set first, because a change made behind
// an open dialog needs updateAll() or another show.
class MercenaryScreenTest : public MenuScreensFixture {
protected:
    // Returns void because gtest's fatal assertions need a void function. The half second lets the
    // dialog finish appearing before a test touches it.
    void open() {
        tapNode(*menu->Buttle[6]->button);
        frames(1);
        merc = ui().find_window_as<DlgMercenary>("Mercenary");
        ASSERT_TRUE(merc);
        ASSERT_TRUE(ui().get_win_status("Mercenary")) << logs->joined();
        seconds(0.5);
    }
    // Replaces the levels of the five partners at once; element 0 is partner 1, and level 0 means
    // not hired.
    void levels(std::vector<int> l) { user().setMercenaryData(l); }
    // A finger dragged across the carousel by dx pixels (negative: to the left), then lifted.
    void swipe(float dx) {
        const float x = 568, y = 326;
        touchBegan(x, y);
        for (int k = 1; k <= 10; ++k) {
            touchMoved(x + dx * float(k) / 10, y);
            frames(1);
        }
        frames(3);  // the finger rests before it lifts: nothing glides
        touchEnded(x + dx, y);
        seconds(0.6);
    }
    // Steps one card per swipe: 300 pixels is more than 30 percent of the 546 between cards. The
    // card must be 1 to 5, since the index stops at the ends and the loop would not finish.
    void goTo(int card) {
        while (merc->nowHeadIndex < card) swipe(-300);
        while (merc->nowHeadIndex > card) swipe(300);
    }
    bool shown(const GUIbuttonPtr& b) const { return b->button->isVisible(); }
    std::shared_ptr<DlgMercenary> merc;
};

TEST_F(MercenaryScreenTest, BelowTheFirstPartnersLevelNothingIsOffered) {
    user().setlevel(2);
    open();
    EXPECT_EQ(textOf(merc->explainLabel), "3级");
    for (int card = 1; card <= 5; ++card) {
        goTo(card);
        ASSERT_EQ(merc->nowHeadIndex, card);
        EXPECT_TRUE(merc->Plane_explain->isVisible()) << card;
        EXPECT_FALSE(shown(merc->buttonlvUP)) << card;
        EXPECT_FALSE(shown(merc->buttonRest)) << card;
        EXPECT_EQ(merc->spriteLeft->isVisible(), card > 1);
        EXPECT_EQ(merc->spriteRight->isVisible(), card < 5);
        // The frame around the small heads moves 52 pixels a card, so card 3 puts it at 464 + 104
        // = 568.
        EXPECT_FLOAT_EQ(merc->kuanView->getPositionX(), 464 + 52 * float(card - 1));
    }
    // Both buttons are hidden here, so the handlers are called directly, with card 5 in the
    // middle. They have to refuse by their own checks, not because the button can't be reached.
    merc->FunButtleLvUp();
    merc->FunButtleRest();
    EXPECT_EQ(user().getMercenaryData(), (std::vector<int>{0, 0, 0, 0, 0}));
    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 3000);
    EXPECT_EQ(purse.gold, 0);
    EXPECT_EQ(disk.getInteger("MercenaryIndex"), 0);
}

TEST_F(MercenaryScreenTest, ADragPastThirtyPercentOfTheSpacingMovesOneCard) {
    user().setlevel(3);
    open();
    // Drops the sounds made while opening, so the checks below hear only the swipes.
    audio->calls.clear();
    // The threshold is 0.3 of 546, about 164 pixels: 100 falls short and 200 passes it.
    swipe(-100);
    EXPECT_EQ(merc->nowHeadIndex, 1) << "100 pixels snap back";
    EXPECT_FALSE(played("sounds/PartnerSlide.mp3"));
    swipe(-200);
    EXPECT_EQ(merc->nowHeadIndex, 2);
    EXPECT_TRUE(played("sounds/PartnerSlide.mp3"));
    EXPECT_FLOAT_EQ(merc->kuanView->getPositionX(), 516);
    // The card in the middle stands at full size and the one it replaced shrinks to 0.7.
    EXPECT_FLOAT_EQ(merc->headArray[1]->wdiget->getScale(), 1);
    EXPECT_FLOAT_EQ(merc->headArray[0]->wdiget->getScale(), 0.7f);
    swipe(200);
    EXPECT_EQ(merc->nowHeadIndex, 1) << "back the other way";
    // Dragged far past either end, the index holds within the five cards.
    for (int k = 0; k < 6; ++k) swipe(-600);
    EXPECT_EQ(merc->nowHeadIndex, 5);
    swipe(-600);
    EXPECT_EQ(merc->nowHeadIndex, 5);
    EXPECT_FALSE(merc->spriteRight->isVisible());
}

TEST_F(MercenaryScreenTest, TheCardIndexFromTheScrollPosition) {
    open();
    auto* inner = merc->ScrollView->getInnerContainer().get();
    struct Case {
        float scrolled;
        int current;
        // With a threshold the result depends on the card the drag began at; without one the
        // nearest card wins. From card 1, 300 of 546 pixels is 0.55 of the way and rounds to card
        // 2; 1638 is three spacings, so card 4 even when the current card is 3.
        std::optional<double> threshold;
        int index;
    } cases[] = {
        {100, 1, 0.3, 1}, {200, 1, 0.3, 2}, {300, 1, std::nullopt, 2}, {446, 2, 0.3, 2},
        {346, 2, 0.3, 1}, {0, 1, std::nullopt, 1}, {2184, 5, 0.3, 5}, {1638, 3, std::nullopt, 4},
    };
    for (const Case& c : cases) {
        // The container moves left as the list scrolls on, hence the minus sign. From card 2,
        // resting at 546, a position of 446 is only 100 pixels back and stays, while 346 is 200
        // back and gives card 1.
        inner->setPositionX(-c.scrolled);
        EXPECT_EQ(merc->getScrollViewIndex(c.current, c.threshold).index, c.index) << c.scrolled << " from " << c.current;
    }
}

TEST_F(MercenaryScreenTest, HiringPriceFollowsThePlayerLevelAndAShortPurseHiresNobody) {
    // One level below partner 2's level 5, where hiring early costs gold bricks.
    user().setlevel(4);
    open();
    goTo(2);
    EXPECT_TRUE(merc->Plane_lock->isVisible());
    EXPECT_EQ(textOf(merc->lock_lv), "5级");
    EXPECT_EQ(textOf(merc->lvupName), "解锁雇佣兵");
    EXPECT_EQ(textOf(merc->lvupPrice), "75");
    EXPECT_EQ(fileOf(merc->priceIcon), "CUI/game/ImageView/Stop/gold.png");
    // One gold brick short of the 75, with plenty of dollars: the other currency must not make up
    // for it.
    setPurse(3000, 74);
    tap(merc->buttonlvUP);
    EXPECT_EQ(user().getMercenaryData(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(user().getGold(), 74);
    // From level 5 the same hire is 50000 dollars.
    user().setlevel(5);
    // The level was changed behind the open dialog, so the card has to be refreshed before its
    // price and lock are read.
    merc->updateAll();
    EXPECT_FALSE(merc->Plane_lock->isVisible());
    EXPECT_EQ(textOf(merc->lvupPrice), "50000");
    EXPECT_EQ(fileOf(merc->priceIcon), "CUI/game/ImageView/Stop/cash.png");
    // Exactly the price: an equal purse is enough and ends at 0. The 74 gold bricks have to stay
    // as they are.
    setPurse(50000, 74);
    tap(merc->buttonlvUP);
    EXPECT_EQ(user().getMercenaryData(), (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_FALSE(merc->headArray[1]->hint->isVisible()) << "card 2's hint goes with the hire";
    EXPECT_FALSE(merc->headArray[1]->ImageS->isVisible());

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 0);
    EXPECT_EQ(purse.gold, 74);
}

TEST_F(MercenaryScreenTest, HireAndUpgradeToTheTopLevelAtTheTablesPrices) {
    user().setlevel(3);
    setPurse(20000, 0);
    open();
    EXPECT_EQ(textOf(merc->lvupPrice), "1000");
    tap(merc->buttonlvUP);
    EXPECT_EQ(user().getMercenaryData(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(user().getMercenaryIndex(), 0) << "hiring sends nobody into battle";
    EXPECT_TRUE(shown(merc->buttonRest));
    EXPECT_EQ(textOf(merc->restLabel), "参战");
    EXPECT_TRUE(played("sounds/WeaponUnlock.mp3"));
    // Both buttons slide in from 350 pixels outside their places in 0.5 seconds.
    float restFrom = merc->buttonRest->button->getPositionX(), lvupFrom = merc->buttonlvUP->button->getPositionX();
    // The starting places were read right after the tap, before the slide moved anything; 0.6
    // seconds outlast it, so the difference is the whole 350.
    seconds(0.6);
    EXPECT_FLOAT_EQ(merc->buttonRest->button->getPositionX(), restFrom - 350);
    EXPECT_FLOAT_EQ(merc->buttonlvUP->button->getPositionX(), lvupFrom + 350);

    // Indexed by the level being left: upgrades[0] takes level 1 to 2 for 2000. Together they cost
    // 17500, which leaves 1500 of the 20000 after the hire.
    const int64_t upgrades[] = {2000, 3000, 5000, 7500};
    int64_t money = 20000 - 1000;
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(textOf(merc->lvupName), "升级雇佣兵");
        EXPECT_EQ(textOf(merc->lvupPrice), std::to_string(upgrades[level - 1]));
        tap(merc->buttonlvUP);
        money -= upgrades[level - 1];
        EXPECT_EQ(user().getMoney(), money);
        // The level is held in two places, the saved data read by partnerLevel() and the card's
        // own lv; both must follow the purchase.
        EXPECT_EQ(DlgMercenary::partnerLevel(1), level + 1);
        EXPECT_EQ(merc->headArray[0]->lv, level + 1);
        seconds(0.6);
    }
    EXPECT_TRUE(played("sounds/LevelUp.mp3"));
    EXPECT_FALSE(shown(merc->buttonlvUP)) << "level 5 is the top";
    EXPECT_TRUE(merc->Image_maxlv->isVisible());
    // At the top a level-up asked anyway changes nothing.
    merc->FunButtleLvUp();
    EXPECT_EQ(user().getMoney(), money);
    EXPECT_EQ(DlgMercenary::partnerLevel(1), 5);
    // The rows fill to row 5 of partner 1's display table ({66, 59, 78, 53, 80, 70}, shown as
    // columns 1, 3, 6, 2 and 4), and the next-level bars end there too.
    seconds(4);
    // Column 5, the 80, has no row. The order here is that of the rows on the card, not of the
    // table.
    const float top[5] = {66, 78, 70, 59, 53};
    for (size_t r = 0; r < 5; ++r) {
        auto& row = merc->headArray[0]->rows[r];
        EXPECT_FLOAT_EQ(row.current->getPercent(), top[r]) << "row " << r + 1;
        EXPECT_FLOAT_EQ(row.next->getPercent(), top[r]) << "row " << r + 1;
        // The bar's picture is numbered one below the partner's level: 4 at level 5, 1 at level 2.
        EXPECT_EQ(fileOf(row.current), "CUI/game/ImageView/wq/highlever_4.png");
        EXPECT_FALSE(merc->emitter(row.fire)->getParent()) << "a fire shows only while its bar fills";
    }

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 20000 - 1000 - 17500);
    EXPECT_EQ(disk.getString("MercenaryData"), "5,0,0,0,0");
}

TEST_F(MercenaryScreenTest, TheStatBarsFillOnePointAFrame) {
    user().setlevel(3);
    levels({2, 0, 0, 0, 0});
    open();
    // Partner 1 at level 2: row 1 shows column 1 of row 2 (36), its next bar row 3's (46).
    auto& row = merc->headArray[0]->rows[0];
    // Starts the fill from 0 again, so that the 20 frames below give exactly 20 whatever the bars
    // did during open().
    merc->headArray[0]->updateData(1);
    frames(20);
    EXPECT_FLOAT_EQ(row.current->getPercent(), 20);
    EXPECT_TRUE(merc->emitter(5)->getParent()) << "row 1's fire is fire 5";
    // Long enough for both bars to reach their ends at a point a frame; the fire is taken off its
    // parent once the current bar stops.
    seconds(3);
    EXPECT_FLOAT_EQ(row.current->getPercent(), 36);
    EXPECT_FLOAT_EQ(row.next->getPercent(), 46);
    EXPECT_FALSE(merc->emitter(5)->getParent());
    EXPECT_EQ(fileOf(row.current), "CUI/game/ImageView/wq/highlever_1.png");
}

TEST_F(MercenaryScreenTest, AtMostOnePartnerGoesIntoBattle) {
    // The dialog reads the partner taken into battle when it is made, at the start.
    restartWith([](eng::PreferenceStore& p) {
        p.setInteger("level", 10);
        p.setInteger("dayend", 1);  // the day's login reward taken: no prompt over the hub
        // Partners 1 and 3 are hired. The one in battle is a single number beside the levels, so
        // sending another replaces it.
        p.setString("MercenaryData", "1,0,1,0,0");
        p.setInteger("MercenaryIndex", 1);
    });
    open();
    // The button names what a tap will do, not the present state: rest for the partner in battle,
    // join the battle for one who is not.
    EXPECT_EQ(textOf(merc->restLabel), "休息");
    EXPECT_EQ(fileOf(merc->buttonRest->button), "CUI/game/Button/Button_big.png");
    EXPECT_TRUE(merc->headArray[0]->headTiao->isVisible());
    goTo(3);
    EXPECT_EQ(textOf(merc->restLabel), "参战");
    // Partner 1 is not rested first; the tap has to take the mark off card 1 as well as put it on
    // card 3.
    tap(merc->buttonRest);
    EXPECT_EQ(user().getMercenaryIndex(), 3);
    EXPECT_FALSE(merc->headArray[0]->headTiao->isVisible());
    EXPECT_TRUE(merc->headArray[2]->headTiao->isVisible());
    EXPECT_EQ(fileOf(merc->headArray[2]->statusImage), "CUI/game/ImageView/head/war.png");
    EXPECT_EQ(textOf(merc->restLabel), "休息");
    // The same button now rests partner 3, and index 0 stands for nobody in battle.
    tap(merc->buttonRest);
    EXPECT_EQ(user().getMercenaryIndex(), 0);
    EXPECT_FALSE(merc->headArray[2]->headTiao->isVisible());
    EXPECT_EQ(fileOf(merc->buttonRest->button), "CUI/game/Button/Button14.png");
    // A partner not hired has no rest button.
    goTo(2);
    EXPECT_FALSE(shown(merc->buttonRest));
    // Called directly because the button is hidden; an unhired partner must leave the index at 0.
    merc->FunButtleRest();
    EXPECT_EQ(user().getMercenaryIndex(), 0);
}

TEST_F(MercenaryScreenTest, APartnerHiredElsewhereShowsHiredAtTheNextShow) {
    user().setlevel(3);
    open();
    EXPECT_TRUE(merc->headArray[1]->hint->isVisible());
    tap(merc->closeButton);
    seconds(0.5);
    // Changed while the dialog is closed, so only the next show can bring the cards up to date.
    levels({0, 1, 0, 0, 0});  // the login reward's second day
    open();
    EXPECT_FALSE(merc->headArray[1]->ImageS->isVisible());
    EXPECT_FALSE(merc->headArray[1]->hint->isVisible());
    goTo(2);
    // This is the upgrade price, not the 50000 of a hire, and the player's level 3 no longer
    // matters although partner 2 is offered for dollars from level 5.
    EXPECT_EQ(textOf(merc->lvupPrice), "30000");
    EXPECT_EQ(textOf(merc->restLabel), "参战");
}

TEST_F(MercenaryScreenTest, SavedLevelsOutsideTheTableReadSafely) {
    restartWith([](eng::PreferenceStore& p) {
        p.setInteger("level", 3);
        // One level above the table and one below it: 9 is read as 5 and -2 as 0.
        p.setString("MercenaryData", "9,0,0,0,-2");
        p.setInteger("MercenaryIndex", 2);  // not hired
    });
    open();
    EXPECT_EQ(merc->nowFightHeadIndex, 0);
    EXPECT_TRUE(logs->contains("DlgMercenary: the partner taken into battle, 2, is not hired; nobody is shown deployed"));
    EXPECT_EQ(DlgMercenary::partnerLevels(), (std::vector<int>{5, 0, 0, 0, 0}));
    EXPECT_TRUE(logs->contains("DlgMercenary: the saved level 9 of partner 1 is outside 0 to 5; shown as 5"));
    // The level read as 5 counts as the top, so no upgrade beyond the table is offered.
    EXPECT_TRUE(merc->Image_maxlv->isVisible());
    EXPECT_FALSE(shown(merc->buttonlvUP));
}

TEST_F(MercenaryScreenTest, TheArrowsKeepTheirPaceAndTheBackKeyLeaves) {
    user().setlevel(3);
    // Shown three times before the measured opening, so that an animation added at each show would
    // pile up and be counted below.
    for (int k = 0; k < 3; ++k) {
        open();
        tap(merc->closeButton);
        seconds(0.5);
    }
    open();
    auto frameOf = [&] { return merc->spriteRight->getSpriteFrame().get(); };
    auto* before = frameOf();
    // Any 0.32 seconds hold at least one change of a 0.3 second cycle, wherever in the cycle the
    // measurement starts.
    seconds(0.32);
    auto* after = frameOf();
    EXPECT_NE(before, after) << "a frame each 0.3 seconds";
    seconds(0.3);
    EXPECT_NE(frameOf(), after);
    EXPECT_EQ(merc->spriteRight->getNumberOfRunningActions(), 1u) << "one cycle however often it was shown";
    key(eng::KeyCode::Back);
    EXPECT_TRUE(ui().get_win_status("Menu"));
    EXPECT_FALSE(ui().get_win_status("Mercenary"));
}
