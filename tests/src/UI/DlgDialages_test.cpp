// The shared tip dialog: toasts, questions, the OK/Cancel routing, dropped
// tips, costs and the slide positions, driven by taps on its buttons.
#include "UI/Dlg/DlgDialages.hpp"

#include "UiGameFixture.hpp"

// The spending hook, the first-tip hook and the handlers made by note() write into one journal, so
// a test can check with a single string what ran and in which order.
class TipDialogTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        auto d = Dialage::create("diale");
        uiLayer()->addChild(d, 11);
        setDiale(d);
        // A plain pointer to the shared dialog, which the tests do not own.
        tip = diale();
        frames(1);
        // Pays when the balance covers the amount but takes nothing off, so each cost is measured
        // against the full 100.
        UiSeams::instance().Goldmode = [this](int kind, long long amount) {
            journal.push_back("spend " + std::to_string(kind) + " " + std::to_string(amount));
            return balance >= amount;
        };
        UiSeams::instance().setDiaFirst = [this](bool) { journal.push_back("DiaFirst"); };
    }
    // Gives the box time to slide in, so that the buttons stand at their places when tapped.
    void waitShown() { seconds(0.5); }
    void tapOK() { tapNode(*tip->Button_20); }
    void tapCancel() { tapNode(*tip->Button_25); }
    // Keeps its own copy of the name, so the handler can be stored in the dialog and run later.
    std::function<void(int)> note(const std::string& who) {
        return [this, who](int id) { journal.push_back(who + " " + std::to_string(id)); };
    }
    Dialage* tip = nullptr;
    long long balance = 100;
};

TEST_F(TipDialogTest, OkAndCancelRouting) {
    // Stays installed through all the cases, so the cases with a missing handler show whether it
    // is called or passed over.
    tip->setCallFuncs(note("installed"));
    struct Case {
        const char* what;
        int id;
        DiaTexts texts;
        std::optional<DiaButtons> buttons;
        bool ok;  // else Cancel
        // The handler is given the id of the question, hence "own 100". With costs, 30 is within
        // the balance of 100 and "own 5" follows the spending; 300 is not, and the entry of the
        // attempt stands alone.
        const char* journal;
    } cases[] = {
        {"own OK handler wins", 100, {"忘记装备枪支啦！"}, DiaButtons{"武器", note("own"), "取消", note("cancel")}, true,
         "own 100"},
        {"no own OK handler: the installed one", 1, {"确定退出？"}, DiaButtons{"确定", {}, "取消", {}}, true,
         "installed 1"},
        {"cancel runs its own handler after DiaFirst", 100, {"忘记装备枪支啦！"},
         DiaButtons{"武器", note("own"), "取消", note("cancel")}, false, "DiaFirst | cancel 100"},
        {"cancel without its handler calls nothing, never the installed", 101, {"没有多余的枪支了！\n赶紧去武器库买一把！"},
         DiaButtons{"武器", note("own"), std::nullopt, {}}, false, "DiaFirst"},
        {"a cost paid runs the handler", 5, {"买", 2, 30}, DiaButtons{"买", note("own"), std::nullopt, {}}, true,
         "spend 2 30 | own 5"},
        {"a cost not paid runs nothing", 6, {"买", 1, 300}, DiaButtons{"买", note("own"), std::nullopt, {}}, true,
         "spend 1 300"},
    };
    for (auto& c : cases) {
        journal.clear();
        tip->setDiaDig(c.id, c.texts, c.buttons);
        waitShown();
        ASSERT_TRUE(tip->ifShow) << c.what;
        c.ok ? tapOK() : tapCancel();
        EXPECT_EQ(joined(), c.journal) << c.what;
        // The dialog counts as closed at the tap, paid or not, but reaches its parking place at
        // (0, 650) only after the slide.
        EXPECT_FALSE(tip->ifShow) << c.what;
        seconds(0.2);
        EXPECT_EQ(tip->getPosition(), eng::Vec2(0, 650)) << c.what;
    }
}

TEST_F(TipDialogTest, LabelsFollowTheButtonsTable) {
    auto ok = tip->BitmapLabel_27, cancel = tip->BitmapLabel_30;
    EXPECT_EQ(ok->getString(), "确  定");
    EXPECT_EQ(cancel->getString(), "取  消");
    tip->setDiaDig(7, {"q"}, DiaButtons{std::nullopt, {}, std::nullopt, {}, "三"});
    EXPECT_EQ(ok->getString(), "确  定") << "btn3 without btn2 changes nothing";
    tapOK();
    seconds(0.2);
    // With all three texts given, the third replaces the first on the OK button, so "一" appears
    // nowhere.
    tip->setDiaDig(8, {"q"}, DiaButtons{"一", {}, "二", {}, "三"});
    EXPECT_EQ(ok->getString(), "三");
    EXPECT_EQ(cancel->getString(), "二");
    EXPECT_TRUE(tip->Button_20->isVisible());
    EXPECT_TRUE(tip->Button_25->isVisible());
}

TEST_F(TipDialogTest, AToastLeavesByItselfAndASecondOneIsDropped) {
    // Id -1 makes a toast: no button to tap, and it goes away on its own.
    tip->setDiaDig(-1, {"没有过热值"});
    EXPECT_EQ(audio->calls.back(), "playEffect sounds/Tips.mp3");
    EXPECT_FALSE(tip->Button_20->isVisible());
    seconds(0.5);
    EXPECT_EQ(tip->getPosition(), eng::Vec2(0, 0));
    EXPECT_NEAR(tip->Image_1->getPositionY(), 332, 0.5);
    // Arrives while the first toast is still up, so its text is dropped rather than queued.
    tip->setDiaDig(-1, {"second"});
    EXPECT_EQ(tip->tipText, "没有过热值");
    // The toast is still up after 0.5 + 0.4 = 0.9 seconds and gone by 1.1; the slide out is over
    // by 1.3.
    seconds(0.4);
    EXPECT_TRUE(tip->ifShow);
    seconds(0.2);
    EXPECT_FALSE(tip->ifShow);
    seconds(0.2);
    EXPECT_EQ(tip->getPosition(), eng::Vec2(0, 650));
    // The next tip slides its box from the top again.
    tip->setDiaDig(2, {"next"});
    // Checked before any time passes: the box is back at its start height of 880, not at the 332
    // where the toast's box came to rest.
    EXPECT_EQ(tip->Image_1->getPosition(), eng::Vec2(571, 880));
    EXPECT_EQ(tip->tipLabel->getString(), "next");
}

TEST_F(TipDialogTest, ADoubleTapRunsTheHandlerOnce) {
    int runs = 0;
    tip->setDiaDig(3, {"spend?", 1, 10}, DiaButtons{"OK", [&](int) { ++runs; }, std::nullopt, {}});
    waitShown();
    tapOK();
    // The second tap comes in the same frame and the third two frames later, while the box is
    // still leaving. Neither may ask for the cost or call the handler again.
    tapOK();
    frames(2);
    tapOK();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "spend 1 10"), 1);
}

TEST_F(TipDialogTest, ATipFromInsideAnOkHandlerIsDroppedButOneFromCancelShows) {
    // The two buttons differ: a tip opened by the OK handler is lost, while one opened by the
    // Cancel handler takes the place of the question.
    tip->setDiaDig(1, {"a"}, DiaButtons{"OK", [this](int) { tip->setDiaDig(2, {"nested"}); }, "No",
                                         [this](int) { tip->setDiaDig(3, {"after cancel"}); }});
    waitShown();
    tapOK();
    EXPECT_EQ(tip->tipText, "a");
    seconds(0.2);
    tip->setDiaDig(1, {"b"}, DiaButtons{"OK", {}, "No", [this](int) { tip->setDiaDig(3, {"after cancel"}); }});
    waitShown();
    tapCancel();
    EXPECT_EQ(tip->tipText, "after cancel");
    EXPECT_TRUE(tip->ifShow);
    // By now the slide out of the old question would be over, so this shows that it did not carry
    // the new tip away with it.
    seconds(0.5);
    EXPECT_EQ(tip->getPosition(), eng::Vec2(0, 0));
}

TEST_F(TipDialogTest, TheInstalledHandlerFollowsTheScreenInFront) {
    std::vector<std::string> seen;
    tip->setCallFuncs([&](int id) { seen.push_back("menu " + std::to_string(id)); });
    // Question 100 with its own handler, which opens the weapons screen; that
    // screen installs its handler when shown.
    tip->setDiaDig(100, {"忘记装备枪支啦！"}, DiaButtons{"武器", [&](int) {
                                                // Replaces the menu's handler while the question's
                                                // own handler is still running. It refers to a local
                                                // of this test, so it must not be called after the
                                                // test ends.
                                                tip->setCallFuncs([&](int id) { seen.push_back("CWq " + std::to_string(id)); });
                                            }, "取消", {}});
    waitShown();
    tapOK();
    seconds(0.2);
    // Has no buttons of its own, so OK falls through to whichever handler is installed now.
    tip->setDiaDig(9, {"question"});
    waitShown();
    tapOK();
    // The list also shows that the menu's handler was never called, not even for question 100,
    // whose own handler won.
    EXPECT_EQ(seen, (std::vector<std::string>{"CWq 9"}));
}

TEST_F(TipDialogTest, TheCostLineShowsTheAmountAndTheKindsIcon) {
    // The order counts: kind 9 has no icon of its own and is expected to show the one left by kind
    // 5 before it.
    struct Case { int kind; const char* icon; } cases[] = {
        {1, "CUI/game/ImageView/Stop/cash.png"}, {2, "CUI/game/ImageView/Stop/gold.png"},
        {4, "CUI/game/ImageView/Stop/Arrow_16.png"}, {5, "CUI/game/ImageView/Stop/Arrow_17.png"},
        {9, "CUI/game/ImageView/Stop/Arrow_17.png"}};  // another kind keeps the last image
    for (auto& c : cases) {
        tip->setDiaDig(4, {"buy", c.kind, 25});
        EXPECT_EQ(tip->Label_44->getString(), "+25");
        EXPECT_EQ(tip->Image_39->getFile(), c.icon) << c.kind;
        EXPECT_TRUE(tip->Label_44->isVisible());
        float area = tip->Image_19->getContentSize().width, lw = tip->Label_44->getContentSize().width,
              iw = tip->Image_39->getContentSize().width;
        // The label's x is its own width plus half of the free space. With an area of 200, a label
        // of 40 and an icon of 60 that is 40 + 50 = 90, and the icon goes to -10.
        float x = lw + (area - lw - iw) / 2;
        EXPECT_FLOAT_EQ(tip->Label_44->getPositionX(), x);
        EXPECT_EQ(tip->Image_39->getPosition(), eng::Vec2(x - 100, 95));
        waitShown();
        // Cancel closes the tip without asking for the cost. The wait after it lets the box leave
        // before the next tip is set.
        tapCancel();
        seconds(0.2);
    }
    tip->setDiaDig(4, {"free"});
    // The cost line of the tips before must not linger on a tip without a cost.
    EXPECT_FALSE(tip->Label_44->isVisible());
    EXPECT_FALSE(tip->Image_39->isVisible());
}

TEST_F(TipDialogTest, ATipWithAUsageRowReportsItsOpeningAndClosing) {
    // The fourth text is the usage row: it logs event 161 on opening and 162 on closing. Kind and
    // amount are left empty, so no spending appears between them.
    tip->setDiaDig(5, {"logged", std::nullopt, std::nullopt, "Lottery"});
    waitShown();
    tapOK();
    EXPECT_EQ(joined(), "event 161 1 | event 162 1");
}
