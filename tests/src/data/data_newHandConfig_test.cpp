/*
 * Pins the loaded tutorial tables to fixed values. One test checks the shape of the guide records,
 * whose lists must agree in length, and the other checks where, on which conditions and with which
 * call values the steps open. Both load the design tables before reading them, so either can run
 * alone.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_newHandConfig.hpp"
#include "data/data_newHandStepConfig.hpp"

namespace {

TEST(TutorialTables, TwentyOneStepsWithThirtySubSteps) {
    loadDesignTables();
    ASSERT_EQ(data_newHandStepConfigs().size(), 21u);
    ASSERT_EQ(data_newHandConfigs().size(), 21u);
    size_t subSteps = 0;
    for (const NewHandConfig& c : data_newHandConfigs()) {
        SCOPED_TRACE(c.id);
        // info, area and arrow are parallel lists: one index means the same sub-step in each, so
        // adding a sub-step means extending all three.
        EXPECT_EQ(c.info.size(), c.area.size());
        EXPECT_EQ(c.arrow.size(), c.area.size());
        // A bubble position for every sub-step with a hint (step 2 has one without).
        size_t hints = 0;
        for (const auto& text : c.info) hints += text.empty() ? 0 : 1;
        // frame is packed rather than parallel. Step 2 has six areas but five frames, and its
        // indexes still match only because the text without a hint comes last.
        EXPECT_EQ(c.frame.size(), hints);
        for (int a : c.arrow) EXPECT_TRUE(a >= 1 && a <= 4);
        subSteps += c.area.size();
    }
    EXPECT_EQ(subSteps, 30u);
    const NewHandConfig& two = *data_newHandConfigs().find(2);
    EXPECT_EQ(two.area.size(), 6u);
    EXPECT_EQ(two.frame.size(), 5u);
    EXPECT_EQ(two.info[5], "");
    EXPECT_EQ(two.area[5], eng::Rect(5, 542, 130, 100));
    const NewHandConfig& one = *data_newHandConfigs().find(1);
    EXPECT_EQ(one.area[0], eng::Rect(35, 45, 130, 130));
    EXPECT_EQ(one.arrow[0], 2);
    EXPECT_EQ(one.frame[0], eng::Vec2(250, 230));
    EXPECT_EQ(data_newHandConfigs().find(7)->area[0], eng::Rect(870, 470, 261, 164));
    EXPECT_EQ(data_newHandConfigs().find(7)->arrow[0], 4);
    EXPECT_EQ(data_newHandConfigs().find(21)->info[0], "升级护甲能加长生存能力。");
}

TEST(TutorialTables, StepsOpenOverTheirScreensOnTheirConditions) {
    loadDesignTables();
    using C = std::vector<GuideCondition>;
    struct Row {
        int id;
        const char* window;
        C conditions;
        // An empty optional differs from 0, so a step without a call value cannot pass with a zero
        // in its place.
        std::optional<int> callStar, callEnd;
    };
    const Row rows[] = {
        {1, "Menu", C{{6, 0}, {3, 0}}, {}, {}},
        {2, "CWq", C{{6, 0}, {3, 0}}, {}, {}},
        {4, "CTask", C{{3, 0}}, {}, {}},
        {5, "CGetready", C{{3, 0}}, {}, 1},
        {6, "CGame", C{{3, 0}, {5, 2}}, 2, 1},
        {7, "CGame", C{{3, 0}, {4, 10}}, 1, 1},
        {8, "CGame", C{{3, 0}, {5, 15}}, 1, 2},
        {9, "CGame", C{{3, 0}}, {}, {}},
        {10, "Menu", C{{1, 0}, {3, 0}, {7, 2}}, {}, {}},
        {13, "CWq", C{{3, 0}, {7, 4}}, {}, {}},
        {18, "Menu", C{{1, 1}, {3, 0}, {7, 20}}, {}, {}},
        {19, "Menu", C{{2, 5}, {3, 0}}, {}, {}},
        {20, "Mercenary", C{{3, 0}}, {}, {}},
        {21, "CGetready", C{{2, 6}, {3, 0}}, {}, {}},
    };
    for (const Row& r : rows) {
        const NewHandStepConfig* s = data_newHandStepConfigs().find(r.id);
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(r.id);
        // Compares the text, not the pointers, and reports a null name as a failure instead of
        // reading it.
        EXPECT_STREQ(guideWindowName(s->windows), r.window);
        EXPECT_EQ(s->Conditions, r.conditions);
        EXPECT_EQ(s->callStar, r.callStar);
        EXPECT_EQ(s->callEnd, r.callEnd);
    }
    for (const NewHandStepConfig& s : data_newHandStepConfigs()) {
        EXPECT_EQ(s.newHandId, s.id);
        // Steps 2 and 13 show CWq without using 1003, so more than one window number leads to that
        // name.
        EXPECT_NE(s.windows, 1003);
    }
    EXPECT_STREQ(guideWindowName(1003), "CWq");
    EXPECT_EQ(guideWindowName(1008), nullptr);
}

}  // namespace
