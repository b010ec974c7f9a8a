// The stat-bar fill the weapons and mercenary screens share: one point a
// frame up to the value, exactly the value at the end, the next-level bar
// after it from where it stands, one fill per bar, paused while the bar is
// off the screen.
#include "UI/component/StatBar.hpp"

#include "UiGameFixture.hpp"

class StatBarTest : public UiGameFixture {
protected:
    // Puts the bar on the UI layer, because a fill moves only while its bar is on the screen. The
    // returned pointer keeps the bar alive when a test takes it out of its parent.
    eng::ui::LoadingBarPtr bar(float percent) {
        auto b = eng::ui::LoadingBar::create();
        b->setPercent(percent);
        uiLayer()->addChild(b);
        return b;
    }
};

TEST_F(StatBarTest, OnePointAFrameAndExactlyTheValueAtTheEnd) {
    // A whole value needs one frame more to report its end: 0 to 40 takes 40 steps and ends on
    // frame 41, while 0 to 37.5 takes 37 steps and lands on 37.5 on frame 38. A bar already at or
    // above its value is set and done on the first frame.
    struct Case {
        float from, to;
        int framesToEnd;  // frames until done runs
    } cases[] = {{0, 40, 41}, {0, 37.5f, 38}, {60, 40, 1}, {40, 40, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        auto b = bar(c.from);
        std::vector<float> steps;
        int done = 0, frame = 0, doneAt = -1;
        StatBar::fill(*b, c.to, [&](float p) { steps.push_back(p); }, [&] { ++done, doneAt = frame; });
        // Runs on well past the longest fill, so a second call of done would be counted.
        for (frame = 1; frame <= 120; ++frame) frames(1);
        EXPECT_EQ(done, 1) << c.to;
        EXPECT_EQ(doneAt, c.framesToEnd) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(b->getPercent(), c.to);
        for (size_t i = 0; i < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i], c.from + float(i) + 1);
        EXPECT_FALSE(StatBar::isFilling(*b));
    }
}

TEST_F(StatBarTest, ANewFillReplacesTheOneRunning) {
    auto b = bar(0);
    int first = 0, second = 0;
    StatBar::fill(*b, 80, {}, [&] { ++first; });
    frames(10);
    // The bar stands at 10 here, so the new fill needs 10 steps and an end frame; 30 frames are
    // ample.
    StatBar::fill(*b, 20, {}, [&] { ++second; });
    frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(b->getPercent(), 20);
}

TEST_F(StatBarTest, ARowFillsTheCurrentBarFromZeroThenTheNextFromWhereItStands) {
    auto current = bar(55), next = bar(30);
    std::vector<std::string> order;
    StatBar::Row row;
    row.current = current;
    row.next = next;
    row.value = 12;
    row.nextValue = 35;
    row.currentDone = [&] { order.push_back("current " + std::to_string(int(next->getPercent()))); };
    row.nextDone = [&] { order.push_back("next"); };
    StatBar::fillRow(row);
    EXPECT_FLOAT_EQ(current->getPercent(), 0);
    EXPECT_EQ(current->getOpacity(), 120);
    // Value 12 ends on frame 13; the next bar then goes from 30 to 35 in 5 steps and an end frame,
    // the 6 frames run below.
    frames(13);
    EXPECT_EQ(order, (std::vector<std::string>{"current 30"})) << "the next bar waits for the current one";
    frames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"current 30", "next"}));
    EXPECT_FLOAT_EQ(next->getPercent(), 35);
    seconds(0.3);
    EXPECT_EQ(current->getOpacity(), 255) << "faded in over value / 60 seconds";
}

TEST_F(StatBarTest, AFillWaitsWhileItsBarIsOffTheScreen) {
    auto b = bar(0);
    StatBar::fill(*b, 50);
    frames(10);
    // Without clean-up the bar keeps its fill, and the 20 frames away count for nothing: 10 points
    // before and 5 after make 15.
    b->removeFromParentAndCleanup(false);
    frames(20);
    EXPECT_FLOAT_EQ(b->getPercent(), 10);
    uiLayer()->addChild(b);
    frames(5);
    EXPECT_FLOAT_EQ(b->getPercent(), 15);
    b->removeFromParentAndCleanup(true);
    uiLayer()->addChild(b);
    frames(5);
    EXPECT_FLOAT_EQ(b->getPercent(), 15) << "a hide with clean-up ends it";
}
