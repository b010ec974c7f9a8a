// The weapons screen through the game: guns unlocked for dollars and for gold
// bricks, upgraded through every level, refilled and cooled, put into the two
// weapon slots and the second slot bought; the saved values it reads held to
// what the tables allow; the purse read back from the store's file.
#include "MenuScreensFixture.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/Dlg/DlgPromptBox.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/component/StatBar.hpp"

class WeaponsScreenTest : public MenuScreensFixture {
protected:
    void open() {
        tapNode(*menu->Buttle[7]->button);
        frames(1);
        wq = ui().find_window_as<DlgWq>("CWq");
        ASSERT_TRUE(wq);
        ASSERT_TRUE(ui().get_win_status("CWq"));
    }
    // Gun levels as saved, e.g. own({{1, 2}}) for M92F at level 2.
    void own(std::initializer_list<std::pair<int, int>> levels) {
        auto lock = user().getLock();
        for (auto [gun, level] : levels) lock[size_t(gun - 1)] = level;
        user().setLock(lock);
    }
    void select(int gun) {
        wq->setShowId(gun);
        frames(1);
    }
    int litStars() const {
        int n = 0;
        for (auto& s : wq->stars) n += s->isVisible();
        return n;
    }
    int placesShown() const {
        int n = 0;
        for (auto& s : wq->starPlaces) n += s->isVisible();
        return n;
    }
    // M92F at level 2 with 100 reserve bullets and heat 50.
    void m92fWithHeat() {
        own({{1, 2}});
        auto reserve = user().getbulletNum();
        reserve[0] = 100;
        user().setbulletNum(reserve);
        auto heat = user().getCooling();
        heat[0] = 50;
        user().setCooling(heat);
    }
    // The upgrade picture runs up to the new level's look.
    void waitForUpgrade() { seconds(1.2); }
    void confirm() {
        auto box = ui().find_window_as<DlgPromptBox>("CPromptBox");
        ASSERT_TRUE(box && ui().get_win_status("CPromptBox"));
        tap(box->okButton);
        seconds(0.8);
    }
    std::shared_ptr<DlgWq> wq;
};

TEST_F(WeaponsScreenTest, FirstRunUnlocksM92FForDollars) {
    open();
    EXPECT_EQ(wq->use, 1);
    EXPECT_TRUE(wq->unlockButton->button->isVisible());
    EXPECT_FALSE(wq->upgradeButton->button->isVisible());
    EXPECT_EQ(textOf(wq->unlockPrice), "1000");
    EXPECT_EQ(fileOf(wq->unlockIcon), "CUI/game/ImageView/Stop/cash.png");
    EXPECT_FALSE(wq->lockNote->isVisible());
    EXPECT_EQ(textOf(wq->clipLabel), "0");

    tap(wq->unlockButton);
    EXPECT_EQ(DlgWq::gunLevel(1), 1);
    EXPECT_EQ(savedAt("bulletNum", 1), 20);
    EXPECT_EQ(savedAt("DayTask", 7), 1) << "one gun unlocked";
    EXPECT_TRUE(played("sounds/WeaponUnlock.mp3"));
    EXPECT_FALSE(wq->unlockButton->button->isVisible());
    EXPECT_EQ(textOf(wq->equipCaption), "装备枪支");
    // The three owned-gun buttons slide home from 400 pixels to the right, one each 0.1 seconds.
    eng::Vec2 start = wq->upgradeButton->button->getPosition();
    seconds(0.6);
    EXPECT_FLOAT_EQ(wq->upgradeButton->button->getPosition().x, start.x - 400);
    EXPECT_EQ(textOf(wq->reserveLabel), "20");
    EXPECT_EQ(textOf(wq->clipLabel), "20");
    EXPECT_EQ(textOf(wq->upgradePrice), "1000");
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(wq->cells[0].lock->isVisible());

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 3000 - 1000);
    EXPECT_EQ(purse.gold, 0);
    EXPECT_EQ(disk.getString("Lock"), "1,0,0,0,0,0,0,0,0,0");
}

TEST_F(WeaponsScreenTest, UnlockPriceFollowsThePlayerLevelAndAShortPurseBuysNothing) {
    struct Case {
        int gun, level;
        int64_t money, gold;
        bool bought;
        int64_t moneyAfter, goldAfter;
        const char* icon;
        bool note;
        const char* unlockAt;
    } cases[] = {
        {2, 1, 3000, 10, true, 3000, 0, "gold.png", true, "2"},         // below level 2: 10 gold bricks
        {2, 2, 10000, 50, true, 0, 50, "cash.png", false, "2"},         // from level 2: 10000 dollars
        {10, 3, 500000, 999, false, 500000, 999, "gold.png", true, "15"},  // M32 asks 1000 gold bricks
        {5, 5, 21999, 0, false, 21999, 0, "cash.png", false, "5"},      // M4 asks 22000 dollars
    };
    open();
    for (const Case& c : cases) {
        own({{c.gun, 0}});
        user().setlevel(c.level);
        setPurse(c.money, c.gold);
        select(c.gun);
        EXPECT_EQ(fileOf(wq->unlockIcon), std::string("CUI/game/ImageView/Stop/") + c.icon) << c.gun;
        EXPECT_EQ(wq->lockNote->isVisible(), c.note) << c.gun;
        if (c.note) {
            EXPECT_EQ(textOf(wq->lockNoteLabel), std::string("用美金解锁需要等级") + c.unlockAt);
        }
        tap(wq->unlockButton);
        EXPECT_EQ(DlgWq::gunLevel(c.gun) == 1, c.bought) << c.gun;
        EXPECT_EQ(user().getMoney(), c.moneyAfter) << c.gun;
        EXPECT_EQ(user().getGold(), c.goldAfter) << c.gun;
        seconds(0.5);
    }
    EXPECT_TRUE(logs->contains("枪支升级解锁失败"));
    // The list marks a gun above the player's level with the level it unlocks at.
    user().setlevel(1);
    wq->updateGunListPanle(3);
    EXPECT_TRUE(wq->cells[2].unlockLevel->isVisible());
    EXPECT_EQ(textOf(wq->cells[2].unlockLevel), "Lv.3");

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 21999);
    EXPECT_EQ(purse.gold, 0);
}

TEST_F(WeaponsScreenTest, UpgradesThroughEveryLevelAtTheTablesPrices) {
    struct Case {
        int gun;
        std::vector<int64_t> prices;
        int stars;
    } cases[] = {{1, {1000, 5000, 8000}, 3}, {5, {8000, 12000, 18000, 30000}, 4}, {9, {40000, 60000, 100000, 180000}, 4}};
    int64_t money = 1000000, spent = 0;
    int upgrades = 0;
    open();
    setPurse(money, 0);
    for (const Case& c : cases) {
        own({{c.gun, 1}});
        select(c.gun);
        EXPECT_EQ(placesShown(), c.stars) << c.gun;
        for (size_t step = 0; step < c.prices.size(); ++step) {
            int level = int(step) + 1;
            EXPECT_EQ(textOf(wq->upgradePrice), std::to_string(c.prices[step])) << c.gun << " at " << level;
            tap(wq->upgradeButton);
            spent += c.prices[step];
            ++upgrades;
            EXPECT_EQ(DlgWq::gunLevel(c.gun), level + 1);
            EXPECT_EQ(litStars(), level);
            EXPECT_FLOAT_EQ(wq->stars[size_t(level - 1)]->getScale(), 10) << "the new star drops in";
            EXPECT_TRUE(wq->bshengji);
            // A second tap while the picture runs to the new look buys nothing.
            if (wq->upgradeButton->button->isVisible()) tap(wq->upgradeButton);
            EXPECT_EQ(user().getMoney(), money - spent);
            waitForUpgrade();
            EXPECT_FLOAT_EQ(wq->stars[size_t(level - 1)]->getScale(), 1);
            EXPECT_FALSE(wq->bshengji) << "the picture reached its level" << level + 1 << " event";
            EXPECT_EQ(wq->bigModel->currentFrame(), DlgWq::levelFrame(level + 1));
        }
        EXPECT_FALSE(wq->upgradeButton->button->isVisible()) << c.gun;
        EXPECT_TRUE(wq->topLevelImage->isVisible()) << c.gun;
        EXPECT_EQ(fileOf(wq->stars[size_t(c.stars - 1)]), "CUI/game/ImageView/wq/star_3.png");
        EXPECT_EQ(fileOf(wq->stars[0]), "CUI/game/ImageView/wq/star.png");
        // Asked at the top level anyway, it buys nothing.
        wq->FunButtle03();
        EXPECT_EQ(user().getMoney(), money - spent);
    }
    EXPECT_TRUE(logs->contains("枪支最高级"));
    EXPECT_EQ(savedAt("DayTask", 3), upgrades);
    EXPECT_TRUE(played("sounds/weaponUpgrade.mp3"));

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 1000000 - (14000 + 68000 + 380000));
    EXPECT_EQ(disk.getString("Lock"), "4,0,0,0,5,0,0,0,5,0");
}

TEST_F(WeaponsScreenTest, TheUpgradeLockEndsWhenThePictureIsReplacedOrTheScreenCloses) {
    open();
    setPurse(100000, 0);
    own({{1, 1}, {2, 1}});
    select(1);
    tap(wq->upgradeButton);
    ASSERT_TRUE(wq->bshengji);
    tapNode(*wq->cells[1].tap->button);  // MP5's cell: the big picture shows another gun
    EXPECT_FALSE(wq->bshengji);
    tapNode(*wq->cells[0].tap->button);
    tap(wq->upgradeButton);
    EXPECT_EQ(DlgWq::gunLevel(1), 3) << "a second upgrade at once";
    tap(wq->closeButton);
    EXPECT_FALSE(wq->bshengji);
    EXPECT_EQ(purseOnDisk().money, 100000 - 1000 - 5000);
}

TEST_F(WeaponsScreenTest, TappingTheSelectedGunsCellOnlySounds) {
    open();
    own({{1, 2}});
    select(1);
    frames(5);
    float filled = wq->bars[0].current->getPercent();
    audio->calls.clear();
    tapNode(*wq->cells[0].tap->button);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"playEffect sounds/WeaponSelect.mp3"}));
    frames(1);
    EXPECT_GE(wq->bars[0].current->getPercent(), filled) << "the bars were not started again";
    tapNode(*wq->cells[1].tap->button);
    EXPECT_EQ(wq->use, 2);
    EXPECT_FALSE(wq->cells[0].mark1->isVisible());
    EXPECT_TRUE(wq->cells[1].mark1->isVisible());
    EXPECT_EQ(wq->bigModel->currentAnimation(), "Animation-MP5");
}

TEST_F(WeaponsScreenTest, AmmunitionAndCoolingAtTheirPrices) {
    m92fWithHeat();
    open();
    // M92F at level 2: a pack of 22 bullets for 50 dollars, no upper bound.
    select(1);
    EXPECT_EQ(textOf(wq->ammoPrice), "50");
    for (int k = 1; k <= 3; ++k) {
        tap(wq->ammoButton);
        EXPECT_EQ(savedAt("bulletNum", 1), 100 + 22 * k);
    }
    EXPECT_EQ(textOf(wq->reserveLabel), "166");
    // Heat 50 costs 8 dollars a point, after the confirm box's OK.
    EXPECT_FLOAT_EQ(wq->heatBar->getPercent(), 50);
    tap(wq->coolButton);
    EXPECT_EQ(savedAt("Cooling", 1), 50) << "nothing before the answer";
    confirm();
    EXPECT_EQ(savedAt("Cooling", 1), 0);
    EXPECT_FLOAT_EQ(wq->heatBar->getPercent(), 0);
    // No heat left: a one-second tip and nothing paid.
    tap(wq->coolButton);
    EXPECT_TRUE(diale()->ifShow);
    EXPECT_EQ(diale()->tipText, "没有过热值");
    EXPECT_FALSE(ui().get_win_status("CPromptBox"));
    seconds(2);
    // A gun not owned has no ammunition button; asked anyway, nothing is sold.
    select(3);
    EXPECT_FALSE(wq->ammoButton->button->isVisible());
    int64_t before = user().getMoney();
    wq->FunButtle05();
    wq->FunButtle03();
    EXPECT_EQ(user().getMoney(), before);
    EXPECT_EQ(savedAt("bulletNum", 3), 0);

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.money, 3000 - 3 * 50 - 400);
}

TEST_F(WeaponsScreenTest, TheHeatBarFollowsTheCoolingTickForTheSelectedGunOnly) {
    m92fWithHeat();
    open();
    select(1);
    wq->updatePerssNum(2);
    EXPECT_FLOAT_EQ(wq->heatBar->getPercent(), 50) << "another gun's id changes nothing";
    seconds(20.5);  // the hub's cooling tick: M92F cools by its superheatCD
    int cooled = savedAt("Cooling", 1);
    EXPECT_LT(cooled, 50);
    EXPECT_FLOAT_EQ(wq->heatBar->getPercent(), float(cooled));
}

TEST_F(WeaponsScreenTest, WeaponSlotsAndTheSecondSlotForTwentyFiveGoldBricks) {
    open();
    setPurse(3000, 30);
    own({{2, 1}, {3, 1}});
    // MP5 into slot 1 through the equip panel.
    select(2);
    tap(wq->equipButton);
    seconds(0.2);
    EXPECT_EQ(wq->equipPanel->getPosition(), eng::Vec2(0, 0));
    EXPECT_FALSE(wq->slots[1].frame->isVisible());
    EXPECT_TRUE(wq->closedSlot->isVisible());
    tap(wq->slot1Button);
    seconds(0.2);
    EXPECT_EQ(wq->equipPanel->getPosition(), eng::Vec2(0, -650));
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{2}));
    EXPECT_TRUE(wq->cells[1].equipped->isVisible());
    EXPECT_EQ(textOf(wq->equipCaption), "卸下枪支");
    // DE into slot 1 takes MP5 out of it.
    select(3);
    tap(wq->equipButton);
    seconds(0.2);
    tap(wq->slot1Button);
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{3}));
    EXPECT_FALSE(wq->cells[1].equipped->isVisible());
    EXPECT_TRUE(wq->cells[2].equipped->isVisible());
    // The second slot: 25 gold bricks after OK; the panel stays open.
    seconds(0.2);
    select(2);
    tap(wq->equipButton);
    seconds(0.2);
    tap(wq->slot2Button);
    EXPECT_EQ(user().getGold(), 30) << "nothing before the answer";
    confirm();
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{3, 0}));
    EXPECT_EQ(textOf(wq->slot2Caption), "更换");
    EXPECT_TRUE(wq->slots[1].frame->isVisible());
    EXPECT_FALSE(wq->closedSlot->isVisible());
    EXPECT_FALSE(wq->slots[1].content->isVisible()) << "an empty slot shows no gun";
    EXPECT_EQ(wq->equipPanel->getPosition(), eng::Vec2(0, 0));
    tap(wq->slot2Button);
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{3, 2}));
    EXPECT_EQ(textOf(wq->slots[1].name), "MP5");
    // A gun already in a slot goes into no other; taking out slot 2 leaves slot 1.
    wq->btnChange();
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{3, 2}));
    seconds(0.2);
    tap(wq->equipButton);
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{3, 0}));
    EXPECT_FALSE(wq->cells[1].equipped->isVisible());
    EXPECT_EQ(user().getGold(), 30 - 25);
    // With 20 gold bricks the second slot is not sold.
    user().setScendGunLock({3});
    setPurse(3000, 20);
    wq->btnDeblocking();
    EXPECT_FALSE(ui().get_win_status("CPromptBox"));
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{3}));

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.gold, 20);
    EXPECT_EQ(disk.getString("sendLock"), "3");
}

TEST_F(WeaponsScreenTest, OpenedOnTheBriefingsGun) {
    open();
    own({{5, 2}});
    wq->setShowId(5);
    frames(1);
    EXPECT_EQ(wq->use, 5);
    for (size_t i = 0; i < wq->cells.size(); ++i)
        EXPECT_EQ(wq->cells[i].mark1->isVisible(), i == 4) << "cell " << i + 1;
    EXPECT_EQ(wq->bigModel->currentAnimation(), "Animation-M4");
    EXPECT_EQ(wq->bigModel->currentFrame(), 20);
    EXPECT_GT(wq->gunList->GetScrollView()->getScrolledPercentVertical(), 0) << "the list jumped towards M4";
    // The stat bars fill one point a frame to the current row, then the next row
    // (M92F at level 2: rows {7, 60, 43, 60, 30} and {12, 75, 48, 70, 35}).
    own({{1, 2}});
    wq->setShowId(1);
    frames(30);
    EXPECT_FLOAT_EQ(wq->bars[0].current->getPercent(), 7);
    EXPECT_FLOAT_EQ(wq->bars[1].current->getPercent(), 30) << "one point a frame";
    EXPECT_TRUE(wq->bars[1].fire->isVisible()) << "the fire follows a filling bar";
    seconds(3);
    const float now[5] = {7, 60, 43, 60, 30}, next[5] = {12, 75, 48, 70, 35};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(wq->bars[k].current->getPercent(), now[k]) << k;
        EXPECT_FLOAT_EQ(wq->bars[k].next->getPercent(), next[k]) << k;
        EXPECT_FALSE(wq->bars[k].fire->isVisible());
    }
    EXPECT_EQ(fileOf(wq->bars[0].current), "CUI/game/ImageView/wq/highlever_2.png");
}

TEST_F(WeaponsScreenTest, SavedValuesOutsideTheTablesReadSafely) {
    open();
    own({{1, 9}});
    user().setScendGunLock({42, 1, 7});
    select(1);
    EXPECT_EQ(DlgWq::gunLevel(1), 4) << "M92F's top level";
    EXPECT_TRUE(logs->contains("DlgWq: the saved level 9 of gun 1 is outside 0 to 4; shown as 4"));
    EXPECT_TRUE(wq->topLevelImage->isVisible());
    EXPECT_EQ(DlgWq::weaponSlots(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(logs->contains("DlgWq: a weapon slot names gun 42, which has no record; read as empty"));
    tap(wq->equipButton);  // M92F is in slot 2 as read: it comes out
    EXPECT_EQ(user().getScendGunLock(), (std::vector<int>{0, 0}));
}

TEST_F(WeaponsScreenTest, ClosingWaitsAndAShowDuringTheWaitKeepsTheScreen) {
    open();
    tap(wq->closeButton);
    EXPECT_TRUE(ui().get_win_status("Menu")) << "the hub shows at once";
    EXPECT_TRUE(wq->view->getParent()) << "the weapons screen lingers";
    seconds(0.7);
    EXPECT_FALSE(wq->view->getParent());
    // Back again while it is still waiting to leave: it stays.
    seconds(1);
    open();
    tap(wq->closeButton);
    seconds(0.3);
    open();
    seconds(1);
    EXPECT_TRUE(wq->view->getParent());
    EXPECT_TRUE(wq->isShowing);
    EXPECT_TRUE(logs->contains("DlgWq: shown again during its closing wait; it stays"));
    // The shop button opens the shop once the wait is over.
    tap(wq->shopButton);
    EXPECT_FALSE(ui().get_win_status("CShop"));
    seconds(0.7);
    EXPECT_TRUE(ui().get_win_status("CShop"));
}
