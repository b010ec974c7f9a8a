/*
 * Checks the geometry helpers of the game: tiles, circles, fans, turned points and the parabola of
 * a flight. Coordinates have y pointing up, and the helpers take plain numbers or points and keep
 * no state the tests rely on. Results of trigonometry and of the parabola are compared within a
 * small tolerance.
 */
#include "utils/gameutils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/log.hpp"

namespace {

using gameutils::Point;
constexpr double kPi = std::numbers::pi;

TEST(GameUtilsTiles, FloorToTiles) {
    // Tiles are 50 wide and the division rounds down, so -0.1 falls in tile -1; truncation would
    // put it in tile 0.
    const std::pair<double, int> xs[] = {{0, 0}, {49.9, 0}, {50, 1}, {149, 2}, {-0.1, -1}, {-50, -1}, {-50.1, -2}};
    for (auto [x, tile] : xs) EXPECT_EQ(x_pos_2_tile(x), tile) << x;
    // Tiles are 30 high: 129 / 30 is 4.3, so tile 4.
    const std::pair<double, int> ys[] = {{0, 0}, {29.9, 0}, {30, 1}, {129, 4}, {-0.5, -1}, {-30, -1}};
    for (auto [y, tile] : ys) EXPECT_EQ(y_pos_2_tile(y), tile) << y;
}

TEST(GameUtilsCircle, PointOnTheCircleIsOutside) {
    EXPECT_DOUBLE_EQ(position_distance(1, 1, 4, 5), 5);
    EXPECT_FALSE(gameutils::is_point_in_circle(3, 4, 0, 0, 5));
    EXPECT_TRUE(gameutils::is_point_in_circle(3, 3.99, 0, 0, 5));
    // A radius of zero holds nothing, not even its own centre.
    EXPECT_FALSE(gameutils::is_point_in_circle(0, 0, 0, 0, 0));
}

TEST(GameUtilsFan, SectorTurnsClockwise) {
    // Facing a quarter turn clockwise from the x axis, i.e. straight down (y is up).
    const double down = kPi / 2, quarter = kPi / 2;
    EXPECT_TRUE(gameutils::is_point_infan(0, -50, 0, 0, 100, down, quarter));
    EXPECT_FALSE(gameutils::is_point_infan(0, 50, 0, 0, 100, down, quarter));
    EXPECT_FALSE(gameutils::is_point_infan(50, 0, 0, 0, 100, down, quarter));  // 90 degrees off, outside 45
    EXPECT_TRUE(gameutils::is_point_infan(20, -40, 0, 0, 100, down, quarter));
    EXPECT_FALSE(gameutils::is_point_infan(0, -100, 0, 0, 100, down, quarter));  // on the rim
}

TEST(GameUtilsFan, PointsNearTheCentreAreAlwaysInside) {
    for (double dir : {0.0, kPi / 2, kPi, -kPi / 3})
        for (double spread : {0.0, 0.1, kPi}) {
            EXPECT_TRUE(gameutils::is_point_infan(-3, 0, 0, 0, 10, dir, spread)) << dir << " " << spread;
            EXPECT_TRUE(gameutils::is_point_infan(2, -2, 0, 0, 10, dir, spread)) << dir << " " << spread;
        }
    // The radius still rules near the centre: a distance of 3 is not below 3.
    EXPECT_FALSE(gameutils::is_point_infan(3, 0, 0, 0, 3, 0, kPi));  // outside a radius of 3
}

TEST(GameUtilsPoints, DistanceTurnAndFanCentre) {
    // The direction from (1,1) to (4,5) is (0.6, 0.8); ten units along it lead to (7, 9).
    Point p = gameutils::get_point_by_dist(1, 1, 4, 5, 10);
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, 9, 1e-9);

    Point q = gameutils::get_angle_pos(10, 10, 20, 10, 90);  // clockwise: to below the centre
    EXPECT_NEAR(q.x, 10, 1e-9);
    EXPECT_NEAR(q.y, 0, 1e-9);

    // Here a quarter turn leads up, to (5, 7), whereas the same angle in is_point_infan faces
    // down.
    Point f = gameutils::get_fan_center_pos(5, 5, 2, kPi / 2);
    EXPECT_NEAR(f.x, 5, 1e-9);
    EXPECT_NEAR(f.y, 7, 1e-9);

    EXPECT_NEAR(gameutils::get_radian(0, 0, -1, 0), kPi, 1e-12);
    EXPECT_NEAR(gameutils::radian_to_angle(gameutils::angle_to_radian(135)), 135, 1e-12);
}

TEST(GameUtilsParabola, PassesThroughBothPointsAndTheTop) {
    struct Case {
        Point p1, p2;
        double height;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 20},
        {{1, 0}, {-3, 0}, 10},  // x2 = -3*x1: the plain formula divides by zero here
        {{2, 5}, {6, 1}, 4},
        {{-100, 40}, {300, -20}, 80},
    };
    for (const auto& c : cases) {
        auto abc = gameutils::calc_hit_fly_abc(c.p1, c.p2, c.height);
        // The height is measured from the lower point and reached halfway between the two. That is
        // the curve's highest point only when both ends are level: for (2,5) and (6,1) the peak
        // lies at x = 3, not 4.
        double xm = (c.p1.x + c.p2.x) / 2, ym = std::min(c.p1.y, c.p2.y) + c.height;
        EXPECT_NEAR(gameutils::get_hit_flyY(abc, c.p1.x), c.p1.y, 1e-9) << c.p1.x << "," << c.p2.x;
        EXPECT_NEAR(gameutils::get_hit_flyY(abc, c.p2.x), c.p2.y, 1e-9) << c.p1.x << "," << c.p2.x;
        EXPECT_NEAR(gameutils::get_hit_flyY(abc, xm), ym, 1e-9) << c.p1.x << "," << c.p2.x;
    }
    auto abc = gameutils::calc_hit_fly_abc({0, 0}, {10, 0}, 20);
    // The curve is y = -0.8x² + 8x, which at x = 5 gives -20 + 40 = 20.
    EXPECT_NEAR(abc.a, -0.8, 1e-12);
    EXPECT_NEAR(abc.b, 8, 1e-12);
    EXPECT_NEAR(abc.c, 0, 1e-12);
}

TEST(GameUtilsParabola, SameXGivesZerosAndALogLine) {
    eng::LogCapture log;
    EXPECT_EQ(gameutils::calc_hit_fly_abc({4, 0}, {4, 10}, 5), gameutils::Parabola{});
    EXPECT_TRUE(log.contains("calc_hit_fly_abc"));
    log.clear();
    // The x values differ here, but by so little that dividing by the gap overflows; comparing
    // them for equality would not catch it, nor the NaN below.
    EXPECT_EQ(gameutils::calc_hit_fly_abc({0, 0}, {1e-320, 0}, 5), gameutils::Parabola{});
    EXPECT_EQ(gameutils::calc_hit_fly_abc({0, 0}, {NAN, 0}, 5), gameutils::Parabola{});
    EXPECT_EQ(log.count("calc_hit_fly_abc"), 2u);
}

}  // namespace
