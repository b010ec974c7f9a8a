#pragma once
// The whole game started headless to the hub with this build's own weapons
// screen, shop and mercenary screen (the screens other parts build stand
// in), and helpers to
// tap the screens' buttons, set the purse and read the saved state back
// from the store's file after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HubFixture.hpp"
#include "UI/Dlg/DlgShop.hpp"
#include "engine/action.hpp"
#include "engine/prefs.hpp"
#include "manager/UserManager.hpp"

class MenuScreensFixture : public HubFixture {
protected:
    void beforeStart() override {
        realScreens = true;
        startingState(prefs());
    }
    void SetUp() override {
        HubFixture::SetUp();
        seconds(0.5);
    }
    void TearDown() override {
        disk.close();
        HubFixture::TearDown();
    }
    // The saved state the start-up finds (keys it holds are kept).
    virtual void startingState(eng::PreferenceStore&) {}

    UserManager& user() { return UserManager::instance(); }
    void setPurse(int64_t money, int64_t gold) {
        user().setMoney(money);
        user().setGold(gold);
    }
    void tap(const GUIbuttonPtr& b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->button->isRunning()) << b->button->getName() << " is not on the screen";
        ASSERT_TRUE(b->button->isVisibleInTree()) << b->button->getName() << " is hidden";
        tapNode(*b->button);
    }
    // A button of a list cell, brought into the list's window first.
    void tapInList(const GUIbuttonPtr& b, MyScrollView& list, int cell) {
        list.jumpToPercent(cell);
        frames(1);
        ASSERT_TRUE(b);
        eng::Size s = b->button->getContentSize();
        eng::Vec2 at = b->button->convertToWorldSpace({s.width / 2, s.height / 2});
        eng::Node& view = *list.GetScrollView();
        eng::Vec2 in = view.convertToNodeSpace(at);
        ASSERT_TRUE(eng::Rect({0, 0}, view.getContentSize()).containsPoint(in)) << "cell " << cell << " out of view";
        tap(b);
    }
    static std::string textOf(const eng::NodePtr& n) {
        auto* t = dynamic_cast<eng::ui::Text*>(n.get());
        return t ? t->getString() : "(not a label)";
    }
    static std::string fileOf(const eng::NodePtr& n) {
        if (auto* i = dynamic_cast<eng::ui::ImageView*>(n.get())) return i->getFile();
        if (auto* b = dynamic_cast<eng::ui::LoadingBar*>(n.get())) return b->getFile();
        if (auto* b = dynamic_cast<eng::ui::Button*>(n.get())) return b->getNormalFile();
        return "(no picture)";
    }
    bool played(const std::string& sound) const {
        return std::find(audio->calls.begin(), audio->calls.end(), "playEffect " + sound) != audio->calls.end();
    }
    // The value of the last call of the list key's element (1-based), as saved.
    int savedAt(const std::string& key, int index) {
        auto list = user().getCharts(key);
        return index >= 1 && size_t(index) <= list.size() ? list[size_t(index - 1)] : -1;
    }

    // Ends the run and reads the purse back from the store's file; `disk`
    // stays open for the other keys.
    struct Purse {
        int64_t money = 0, gold = 0;
    };
    Purse purseOnDisk() {
        stopGame();
        EXPECT_TRUE(disk.open(dataDir->path()));
        return {disk.getInteger("Money"), disk.getInteger("Gold")};
    }
    eng::PreferenceStore disk;
};
