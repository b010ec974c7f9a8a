// The shop through the game: every opening passes through the loading screen
// and ends on tab 1; the packs and the props at their prices in gold bricks,
// refused when short; the props' medals made claimable; the purse read back
// from the store's file.
#include "MenuScreensFixture.hpp"
#include "UI/Dlg/DlgShop.hpp"
#include "manager/GameDataManager.hpp"

class ShopTest : public MenuScreensFixture {
protected:
    // The hub's shop button, then the loading second.
    void open() {
        tapNode(*menu->Buttle[3]->button);
        shop = ui().find_window_as<DlgShop>("CShop");
        ASSERT_TRUE(shop);
        seconds(1.1);
        ASSERT_TRUE(shop->isShowing);
    }
    void tab(int n) {
        tapNode(n == 1 ? *shop->box1 : *shop->box2);
        frames(1);
    }
    std::shared_ptr<DlgShop> shop;
};

TEST_F(ShopTest, EveryOpeningPassesThroughTheLoadingScreenAndEndsOnTabOne) {
    tapNode(*menu->Buttle[3]->button);
    shop = ui().find_window_as<DlgShop>("CShop");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(ui().get_win_status("CShop")) << "marked shown when asked for";
    EXPECT_TRUE(ui().get_win_status("CSceneLoading"));
    EXPECT_FALSE(shop->view->getParent()) << "the shop waits for the loading second";
    seconds(0.5);
    EXPECT_FALSE(shop->view->getParent());
    seconds(0.6);
    EXPECT_TRUE(shop->view->getParent());
    EXPECT_EQ(shop->mode, 1);
    EXPECT_FALSE(shop->box1->isSelected()) << "the active tab's box is the one not selected";
    EXPECT_TRUE(shop->box2->isSelected());
    EXPECT_TRUE(shop->page1->isVisible());
    EXPECT_FALSE(shop->page2->isVisible());
    // Left on tab 2, the next opening is on tab 1 again.
    tab(2);
    EXPECT_EQ(shop->mode, 2);
    EXPECT_TRUE(shop->page2->isVisible());
    tap(shop->closeButton);
    EXPECT_TRUE(ui().get_win_status("Menu"));
    EXPECT_FALSE(shop->view->getParent()) << "the shop's hide is immediate";
    open();
    EXPECT_EQ(shop->mode, 1);
    EXPECT_TRUE(shop->page1->isVisible());
    EXPECT_FALSE(shop->page2->isVisible());
}

TEST_F(ShopTest, ClosedDuringTheLoadingSecondItStaysClosed) {
    tapNode(*menu->Buttle[3]->button);
    shop = ui().find_window_as<DlgShop>("CShop");
    ASSERT_TRUE(shop);
    seconds(0.4);
    ui().hide_window("CShop");
    seconds(1);
    EXPECT_FALSE(shop->view->getParent());
    EXPECT_FALSE(shop->isShowing);
    EXPECT_TRUE(logs->contains("DlgShop: closed before its loading ended; not shown"));
}

TEST_F(ShopTest, EveryPackAtItsPriceAndAShortPurseBuysNothing) {
    // Pack id: price in gold bricks, grenades and medkits it brings.
    struct Pack {
        int id, price, grenades, medkits;
    } packs[] = {{1, 70, 10, 10}, {2, 30, 5, 5}, {3, 42, 10, 0}, {4, 34, 0, 10},
                 {5, 23, 5, 0},   {6, 18, 0, 5}, {7, 5, 1, 0},   {8, 4, 0, 1}};
    open();
    const int64_t startGold = 226;  // every pack once
    setPurse(3000, startGold);
    int64_t grenades = user().getGrenade(), medkits = user().getkit(), gold = startGold;
    for (const Pack& p : packs) {
        auto& cell = shop->packCells[size_t(p.id - 1)];
        EXPECT_EQ(textOf(cell.price), std::to_string(p.price)) << p.id;
        EXPECT_EQ(fileOf(cell.priceIcon), "CUI/game/ImageView/Stop/gold.png");
        EXPECT_FALSE(cell.panel->isVisible());
        tapInList(cell.buy, *shop->tab1List, p.id);
        gold -= p.price;
        grenades += p.grenades;
        medkits += p.medkits;
        EXPECT_EQ(user().getGold(), gold) << "pack " << p.id;
        EXPECT_EQ(user().getGrenade(), grenades) << "pack " << p.id;
        EXPECT_EQ(user().getkit(), medkits) << "pack " << p.id;
        EXPECT_EQ(textOf(shop->grenades), "x" + std::to_string(grenades));
        EXPECT_EQ(textOf(shop->medkits), "x" + std::to_string(medkits));
        EXPECT_EQ(textOf(shop->top.gold), std::to_string(gold));
    }
    ASSERT_EQ(gold, 0);
    // Pack 1 lists its two goods, joined by one mark.
    auto& goods = shop->packCells[0].items->GetListScroll();
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_TRUE(eng::ui::seekByName(goods[0].get(), "Label_ADD")->isVisible());
    EXPECT_FALSE(eng::ui::seekByName(goods[1].get(), "Label_ADD")->isVisible());
    // Three gold bricks do not buy pack 8 (4).
    setPurse(3000, 3);
    shop->buyPack(8);
    EXPECT_EQ(user().getGold(), 3);
    EXPECT_EQ(user().getkit(), medkits);

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.gold, 3);
    EXPECT_EQ(purse.money, 3000) << "the shop sells for gold bricks only";
    EXPECT_EQ(disk.getInteger("Grenade"), 2 + 31);
    EXPECT_EQ(disk.getInteger("kit"), 2 + 31);
}

TEST_F(ShopTest, PropsAreLockedBelowTheirLevelAndPermanentOnesAreBoughtOnce) {
    open();
    tab(2);
    // At player level 1, props 4 to 8 wait for levels 2 to 6.
    const char* names[] = {"增强伤害", "提高射速", "双倍金币", "双倍经验", "双倍暴击"};
    for (int id = 1; id <= 8; ++id) {
        auto& cell = shop->propCells[size_t(id - 1)];
        bool locked = id >= 4;
        EXPECT_EQ(cell.lockOverlay->isVisible(), locked) << id;
        EXPECT_EQ(cell.buy->button->isVisible(), !locked) << id;
        EXPECT_FALSE(cell.itemView->isVisible());
        if (locked) {
            EXPECT_EQ(textOf(cell.lockText), std::to_string(id - 2) + "级解锁！");
            EXPECT_EQ(textOf(cell.count), names[id - 4]);
        }
    }
    EXPECT_EQ(textOf(shop->propCells[0].info), "子弹无限-永久");
    EXPECT_EQ(textOf(shop->propCells[0].count), "x1");
    EXPECT_EQ(textOf(shop->propCells[1].price), "300");

    // Prop 1 for 1000 gold bricks: owned for good, its medal (achievement 21) claimable.
    setPurse(3000, 1300);
    const int claimableBefore = GameDataManager::instance().getchievementNum();
    tapInList(shop->propCells[0].buy, *shop->tab2List, 1);
    EXPECT_EQ(user().getGold(), 300);
    EXPECT_EQ(user().getProps(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(shop->propCells[0].bought->isVisible());
    EXPECT_FALSE(shop->propCells[0].buy->button->isVisible());
    EXPECT_EQ(savedAt("achievement", 21), 1);
    EXPECT_EQ(GameDataManager::instance().getchievementNum(), claimableBefore + 1);
    EXPECT_EQ(textOf(shop->strip[0].count), "x0") << "the strip shows props 4 to 8";
    EXPECT_TRUE(logs->contains("永久道具不重复购买"));
    // Prop 2 costs 300: the last gold bricks.
    tapInList(shop->propCells[1].buy, *shop->tab2List, 2);
    EXPECT_EQ(user().getGold(), 0);
    EXPECT_EQ(savedAt("achievement", 22), 1);
    // A later opening shows the bought marks again.
    tap(shop->closeButton);
    open();
    tab(2);
    EXPECT_TRUE(shop->propCells[0].bought->isVisible());
    EXPECT_TRUE(shop->propCells[1].bought->isVisible());
    EXPECT_TRUE(shop->propCells[2].buy->button->isVisible());

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.gold, 0);
    EXPECT_EQ(disk.getString("Props"), "1,1,0,0,0,0,0,0");
}

TEST_F(ShopTest, ConsumablePropsAddUpAndAClaimedMedalStaysClaimed) {
    user().setlevel(6);
    open();
    tab(2);
    for (int id = 4; id <= 8; ++id) EXPECT_TRUE(shop->propCells[size_t(id - 1)].buy->button->isVisible()) << id;
    // Prop 4 twice, 16 gold bricks a pair: the strip's first cell 0, 2, 4.
    setPurse(3000, 100);
    tapInList(shop->propCells[3].buy, *shop->tab2List, 4);
    EXPECT_EQ(textOf(shop->strip[0].count), "x2");
    EXPECT_EQ(savedAt("achievement", 24), 1);
    tapInList(shop->propCells[3].buy, *shop->tab2List, 4);
    EXPECT_EQ(textOf(shop->strip[0].count), "x4");
    EXPECT_EQ(savedAt("achievement", 24), 1);
    EXPECT_EQ(fileOf(shop->strip[0].image), "CUI/game/ImageView/Stop/Arrow_14.png");
    // Prop 8's medal already claimed stays claimed.
    auto states = user().getachievement();
    states[27] = 2;
    GameDataManager::instance().setachievement(states);
    tapInList(shop->propCells[7].buy, *shop->tab2List, 8);
    EXPECT_EQ(savedAt("achievement", 28), 2);
    EXPECT_EQ(textOf(shop->strip[4].count), "x2");
    // Short by one: nothing.
    setPurse(3000, 19);
    tapInList(shop->propCells[5].buy, *shop->tab2List, 6);
    EXPECT_EQ(user().getGold(), 19);
    EXPECT_EQ(savedAt("Props", 6), 0);

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.gold, 19);
    EXPECT_EQ(disk.getString("Props"), "0,0,0,4,0,0,0,2");
}

TEST_F(ShopTest, TheSliderFollowsTheTabsListAndTheAddButtonGivesTenGoldBricks) {
    open();
    // Tab 1 dragged down two cells: the slider shows the list's percent.
    eng::Vec2 from = shop->packCells[0].root->convertToWorldSpace({490, 45});
    touchBegan(from.x, from.y);
    for (int k = 1; k <= 18; ++k) {
        touchMoved(from.x, from.y + 10 * float(k));
        frames(1);
    }
    touchEnded(from.x, from.y + 180);
    seconds(1);
    EXPECT_EQ(shop->tab1List->longs, 2);
    EXPECT_EQ(shop->slider->getPercent(), int(shop->tab1List->getPercent()));
    EXPECT_GT(shop->slider->getPercent(), 0);
    // Tab 2's list is at its top.
    tab(2);
    EXPECT_EQ(shop->slider->getPercent(), 0);
    tab(1);
    EXPECT_EQ(shop->slider->getPercent(), int(shop->tab1List->getPercent()));

    int64_t gold = user().getGold();
    for (int k = 1; k <= 3; ++k) {
        tap(shop->moneyButton);
        EXPECT_EQ(user().getGold(), gold + 10 * k);
        EXPECT_EQ(textOf(shop->top.gold), std::to_string(gold + 10 * k));
    }
    // The weapons button leaves for the weapons screen.
    tap(shop->weaponsButton);
    EXPECT_FALSE(ui().get_win_status("CShop"));
    EXPECT_TRUE(ui().get_win_status("CWq"));

    auto purse = purseOnDisk();
    EXPECT_EQ(purse.gold, gold + 30);
}
