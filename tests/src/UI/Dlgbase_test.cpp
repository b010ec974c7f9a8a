// The dialog base: attaching, hiding, data, the touch utilities.
#include "UI/Dlg/Dlgbase.hpp"

#include "UiGameFixture.hpp"

namespace {
// Keeps a running count of onEnter calls, so a test can tell a hook that runs at each show from
// one that runs only when the view is first attached.
class CountingHook : public EnterHook {
public:
    void onEnter() override { ++calls; }
    int calls = 0;
};

// A dialog with no behaviour of its own: it records what the base had stored when show ran, and
// opens hideAfter to the tests.
class PlainDlg : public Dlgbase {
public:
    // With withView false, buildView is skipped and the dialog has no view, which is the state the
    // calls on a bare dialog are tested in.
    static std::shared_ptr<PlainDlg> make(bool withView = true) {
        auto d = std::make_shared<PlainDlg>();
        if (withView) d->buildView("CUI/game/Task.json", {0, 0, 0, 100});
        return d;
    }
    // The copy is taken before the base runs, so seenData would stay empty if setshow stored its
    // argument only after calling show.
    void show() override {
        seenData = data;
        Dlgbase::show();
    }
    std::any seenData;
    using Dlgbase::hideAfter;
};
}  // namespace

class DlgbaseTest : public UiGameFixture {
protected:
    // Returns a count and not a yes or no, so that a view added twice shows up as 2.
    size_t attached(const Dlgbase& d) {
        size_t n = 0;
        for (auto& c : uiLayer()->getChildren()) n += c == d.view;
        return n;
    }
};

TEST_F(DlgbaseTest, ShowAttachesOnceCentredAtZTenAndRunsHooksEveryTime) {
    auto d = PlainDlg::make();
    auto hook = std::make_shared<CountingHook>();
    d->addEnterHook(hook);
    // This number ends up in d->z; the view's local z order is still 10 after show.
    d->basesetZ(20);
    d->show();
    d->show();
    EXPECT_EQ(attached(*d), 1u);
    EXPECT_EQ(hook->calls, 2);
    EXPECT_EQ(d->view->getLocalZOrder(), 10);
    EXPECT_EQ(d->view->getPosition(), eng::Vec2(568, 320));
    EXPECT_EQ(d->z, std::optional<double>(20));
    EXPECT_TRUE(d->isBeShowing());
    // The view covers the window: a full-window layer positioned by its centre.
    eng::Rect box = d->view->getBoundingBox();
    EXPECT_EQ(box, eng::Rect(0, 0, 1136, 640));
    EXPECT_TRUE(d->Panel);
    EXPECT_EQ(d->Panel->getName(), "Panel");
}

TEST_F(DlgbaseTest, SetshowStoresTheDataBeforeShowing) {
    auto d = PlainDlg::make();
    d->setshow(std::string("table"));
    ASSERT_TRUE(d->seenData.has_value());
    EXPECT_EQ(std::any_cast<std::string>(d->seenData), "table");
}

TEST_F(DlgbaseTest, OnhideRunsItsCallbackOnceWheneverThereIsAView) {
    auto d = PlainDlg::make();
    int calls = 0;
    d->show();
    d->onhide([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(attached(*d), 0u);
    EXPECT_FALSE(d->isShowing);
    d->onhide([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "a detached dialog still runs it";
    auto bare = PlainDlg::make(false);
    bare->onhide([&] { ++calls; });
    bare->show();
    bare->distroy();
    EXPECT_EQ(calls, 2) << "without a view nothing happens";
}

TEST_F(DlgbaseTest, HidingWithoutCleanupKeepsActionsForTheNextShow) {
    auto d = PlainDlg::make();
    d->show();
    // The turn lasts 2 s and only 1 s passes while hidden, so it cannot have finished by itself; a
    // count of 1 after the next show means that the hide kept it.
    d->_widget->runAction(eng::RotateBy::create(2, 90));
    d->onhide({}, false);
    seconds(1);
    d->show();
    EXPECT_EQ(d->_widget->getNumberOfRunningActions(), 1u);
    d->onhide({}, true);
    EXPECT_EQ(d->_widget->getNumberOfRunningActions(), 0u);
}

TEST_F(DlgbaseTest, DistroyDetachesAndClearsTheData) {
    auto d = PlainDlg::make();
    d->setshow(3);
    d->distroy();
    EXPECT_EQ(attached(*d), 0u);
    EXPECT_FALSE(d->data.has_value());
    d->show();
    EXPECT_EQ(attached(*d), 1u);
}

TEST_F(DlgbaseTest, PointCollisionCountsEveryEdgeAsInside) {
    auto n = eng::Node::create();
    // At (100, 300) with size 50 by 20 the box runs from 100 to 150 and from 300 to 320. The far
    // edges count as inside, so (150, 320) hits, while 99.9, 151 and 321 miss.
    n->setContentSize({50, 20});
    n->setPosition(100, 300);
    struct Case { eng::Vec2 p; bool inside; } cases[] = {
        {{100, 300}, true}, {{150, 320}, true}, {{125, 310}, true}, {{125, 321}, false}, {{151, 310}, false},
        {{99.9f, 310}, false},
    };
    for (auto& c : cases) EXPECT_EQ(Dlgbase::PointCollision(n.get(), c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(DlgbaseTest, SetNodeTouchChecksItsKeysAndNeverClaims) {
    auto d = PlainDlg::make();
    d->show();
    frames(1);
    auto* node = d->Panel.get();
    EXPECT_EQ(d->setNodeTouch(nullptr, nullptr), nullptr);
    EXPECT_TRUE(logs->contains("TouchEvent sender is nil"));
    std::map<std::string, Dlgbase::TouchFn> empty;
    EXPECT_EQ(d->setNodeTouch(node, &empty), nullptr);
    EXPECT_EQ(d->setNodeTouch(node, nullptr), nullptr);
    EXPECT_EQ(logs->count("onToucfunc must Table or Table not {}"), 2u);
    std::map<std::string, Dlgbase::TouchFn> tapKey{{"Tap", [](eng::Touch&) {}}};
    // Taken before the call with the wrong key, to prove that a refused table leaves no listener
    // behind in the dispatcher.
    size_t before = director().getEventDispatcher().touchListenerCount();
    EXPECT_EQ(d->setNodeTouch(node, &tapKey), nullptr);
    EXPECT_TRUE(logs->contains("error keyname negation"));
    EXPECT_EQ(director().getEventDispatcher().touchListenerCount(), before);
    int began = 0;
    std::map<std::string, Dlgbase::TouchFn> onlyBegan{{"Began", [&](eng::Touch&) { ++began; }}};
    auto l = d->setNodeTouch(node, &onlyBegan);
    ASSERT_TRUE(l);
    eng::Touch t;
    // Began returns false, so the touch goes unclaimed although the callback ran; the later tap
    // through the dispatcher raises the count to 2 and leaves no claim either.
    EXPECT_FALSE(l->onTouchBegan(t));
    EXPECT_EQ(began, 1);
    tap(568, 320);
    EXPECT_EQ(began, 2);
    EXPECT_FALSE(director().getEventDispatcher().hasClaim(0));
}

TEST_F(DlgbaseTest, TheClosingWaitIsAPureWaitOnTheLayoutRoot) {
    auto d = PlainDlg::make();
    d->show();
    d->Panel->setScale(0.5f);
    int calls = 0;
    d->hideAfter(0.6, [&] { ++calls; });
    EXPECT_FLOAT_EQ(d->Panel->getScale(), 1) << "the panel's scale is set to 1 at once";
    // 0.3 s is inside the 0.6 s wait and 0.3 + 0.35 = 0.65 s is past it, so the checks fall on
    // either side of its end.
    seconds(0.3);
    EXPECT_FLOAT_EQ(d->_widget->getScale(), 1);
    EXPECT_TRUE(d->isShowing);
    seconds(0.35);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d->isShowing);
}
