/*
 * Pins the direction numbers 1 to 8 and the tables built on them: vectors, angles and pairs of
 * points all have to lead to the same number for the same heading. The numbers do not run round
 * the circle in order, as 1 is (0, -1) and its neighbour (1, -1) is 4. The state names and their
 * actions are checked last.
 */
#include "config/action_config.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

using namespace action_config;

TEST(ActionConfigDirection, StepsBySector) {
    struct Case {
        double dx, dy;
        int dir;
    };
    // Sectors are 45 degrees wide: (2, 1) lies at 26.6 degrees, past the bound of 22.5, and gives
    // 2, while (3, 1) at 18.4 gives 3. The sign of zero counts: (0, 0) has angle 0, but (-0.0,
    // -0.0) has -pi in atan2 and gives 7.
    const Case cases[] = {
        {0, -1, 1}, {1, 1, 2},  {1, 0, 3},  {1, -1, 4},  {0, 1, 5},  {-1, -1, 6}, {-1, 0, 7},
        {-1, 1, 8}, {0, 0, 3},  {2, 1, 2},  {3, 1, 3},   {1, 3, 5},  {-2, -1, 6}, {-0.0, -0.0, 7},
        {-5, 0.1, 7}, {-5, -0.1, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(get_direction_by_xy(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
}

TEST(ActionConfigDirection, AnglesOnABoundFallBackToOne) {
    constexpr double u = std::numbers::pi / 8;
    // Odd multiples of pi / 8 are the bounds between sectors and belong to neither side.
    for (int k : {-7, -5, -3, -1, 1, 3, 5, 7}) EXPECT_EQ(get_direction_by_angle(k * u), 1) << k;
    EXPECT_EQ(get_direction_by_angle(std::numbers::pi), 7);
    EXPECT_EQ(get_direction_by_angle(-std::numbers::pi), 7);
}

TEST(ActionConfigDirection, TablesAgreeWithEachOther) {
    for (int d = 1; d <= 8; ++d) {
        const Step s = DIRETIONS[d];
        EXPECT_EQ(get_direction_by_xy(s.dx, s.dy), d) << d;
        // The map is indexed by the step plus 1, so (1, -1) is found at [2][0] and no step at all
        // in the centre.
        EXPECT_EQ(DIRETIONS_MAP[s.dx + 1][s.dy + 1], d) << d;
    }
    EXPECT_EQ(DIRETIONS_MAP[1][1], 0);
    // Left-hand directions are the right-hand ones mirrored.
    for (auto [right, left] : {std::pair{2, 8}, std::pair{3, 7}, std::pair{4, 6}}) {
        EXPECT_EQ(DIRETIONS_NAME[right], DIRETIONS_NAME[left]);
        EXPECT_EQ(REVERSES[right], -REVERSES[left]);
        EXPECT_EQ(DIRETIONS[right].dx, -DIRETIONS[left].dx);
        EXPECT_EQ(DIRETIONS[right].dy, DIRETIONS[left].dy);
    }
}

TEST(ActionConfigDirection, CalDirectionCountsWholeTiles) {
    // The raw distance (49, 29) would point at 30.6 degrees, direction 2; counted in tiles only y
    // changes, which gives 5.
    EXPECT_EQ(cal_direction(100, 100, 149, 129), 5);  // (0, 1) in tiles
    EXPECT_EQ(cal_direction(100, 100, 150, 100), 3);
    EXPECT_EQ(cal_direction(100, 100, 120, 110), 3);  // same tile
    EXPECT_EQ(cal_direction(100, 100, 40, 50), 6);    // (-2, -2)
}

TEST(ActionConfigStates, StateIsItsOwnAnimation) {
    EXPECT_EQ(std::string(STATE_STAND), STATE_WALK);
    EXPECT_EQ(std::string(STATE_GARB), STATE_WALK);
    for (int d = 1; d <= 8; ++d) EXPECT_EQ(get_action_by_state(STATE_JUMP, d), "Jump_action");
}

}  // namespace
