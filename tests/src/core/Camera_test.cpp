/*
 * Drives a camera after a movable target one update at a time and checks exact positions. An
 * update takes the target, leaves a dead zone of 30 by 10 pixels, clamps the aim to the bounds,
 * and then holds, glides or jumps by the distance left. The shake offset is kept apart from the
 * position and added only in the view position, which the screen-to-world conversion uses.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.hpp"
#include "core/Camera.hpp"

namespace {
// Hands out a reference to p, so a test moves the target by writing p.
struct Target : Positioned {
    Position p;
    const Position& get_position() const override { return p; }
};
}  // namespace

class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        cam = CameraManager::instance().create_camera();
        // Bounds this wide never bite, so only a test that sets its own sees clamping.
        cam->set_min_max_xy(-1e6, -1e6, 1e6, 1e6);
        target = std::make_shared<Target>();
        cam->set_target(target);
    }
    void TearDown() override {
        resetGameSingletons();
        EngineFixture::TearDown();
    }
    // Puts the target at (dx, dy) from the camera, at (1000, 1000), and runs one update.
    Position follow(double dx, double dy) {
        cam->set_position(1000, 1000);
        target->p = {1000 + dx, 1000 + dy};
        cam->update();
        return cam->get_position();
    }
    CameraPtr cam;
    std::shared_ptr<Target> target;
};

TEST_F(CameraTest, FollowsOutsideTheDeadZoneSlowlyNearAndAtOnceFar) {
    struct Case {
        double dx, dy, wantX, wantY;
    } cases[] = {
        {25, 8, 1000, 1000},     // inside the dead zone
        {-30, -10, 1000, 1000},  // on its edge
        {100, 0, 1010.5, 1000},  // aim 70 away: 0.15 of it
        {50, 0, 1000, 1000},     // aim 20 away: holds
        {500, 0, 1470, 1000},    // aim 470 away: jumps
        {0, -300, 1000, 710},    // below: the aim keeps 10 px of dead zone
    };
    for (const Case& c : cases) {
        Position p = follow(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(p.x, c.wantX) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(p.y, c.wantY) << c.dx << "," << c.dy;
    }
}

TEST_F(CameraTest, BoundsClampAndTheMinimumWinsWhenTheyCross) {
    cam->set_min_max_xy(0, 0, 1300, 2000);
    EXPECT_DOUBLE_EQ(follow(500, 0).x, 1300) << "the jump stops at the bound";
    cam->set_min_max_xy(0, 0, 1100, 2000);
    // The aim 1470 is first cut to 1100, which is 100 away and so no longer a jump: 0.15 * 100 =
    // 15.
    EXPECT_DOUBLE_EQ(follow(500, 0).x, 1015) << "the aim is clamped first";
    cam->set_min_max_xy(1500, 0, 1200, 2000);
    target->p = {5000, 1000};
    for (int i = 0; i < 20; ++i) cam->update();
    EXPECT_DOUBLE_EQ(cam->get_position().x, 1500);
    // Without a target the camera stays.
    cam->set_target(nullptr);
    cam->set_position(3, 4);
    cam->update();
    EXPECT_EQ(cam->get_position(), (Position{3, 4}));
}

TEST_F(CameraTest, ShakeFlipsAndShrinksEveryFrequencyFramesThenFreezes) {
    cam->set_target(nullptr);
    cam->shake(10, 0, 2, 0.5, 10);
    std::vector<double> offsets;
    for (int i = 0; i < 10; ++i) {
        cam->update();
        offsets.push_back(cam->get_offset().x);
    }
    // Every second frame the offset is multiplied by -0.5, starting with the first update. These
    // values are exact in binary, so comparing doubles for equality holds.
    EXPECT_EQ(offsets, (std::vector<double>{-5, -5, 2.5, 2.5, -1.25, -1.25, 0.625, 0.625, 0.625, 0.625}));
    cam->set_position(100, 200);
    EXPECT_EQ(cam->get_view_position(), (Position{100.625, 200})) << "the last offset stays";

    // With a frequency or an attenuation of 0 the offset stays as given; it is neither flipped nor
    // scaled to 0.
    for (auto [freq, att] : {std::pair{0, 0.5}, std::pair{2, 0.0}}) {
        cam->shake(8, -6, freq, att, 10);
        cam->update();
        EXPECT_EQ(cam->get_offset(), (Position{8, -6})) << freq << "/" << att;
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripThroughTheCurrentCamera) {
    auto& cm = CameraManager::instance();
    EXPECT_EQ(cm.get_current_camera(), nullptr) << "a new camera is not current";
    cm.set_current_camera(cam);
    eng::Size w = cm.win_size();
    ASSERT_EQ(w, eng::Size(1136, 640));
    cam->set_target(nullptr);
    cam->set_position(3000, 2000);
    cam->set_offset(4, -2);
    // Whole screen points only, since the conversion rounds up and a fraction would not come back
    // unchanged.
    for (auto [sx, sy] : {std::pair{0.0, 0.0}, {568.0, 320.0}, {1136.0, 640.0}, {17.0, 600.0}}) {
        Position world = win_xy_2_position(sx, sy);
        // Back to the screen through the view position.
        Position v = cam->get_view_position();
        EXPECT_DOUBLE_EQ(world.x - v.x + w.width / 2, sx);
        EXPECT_DOUBLE_EQ(world.y - v.y + w.height / 2, sy);
    }
    EXPECT_EQ(win_xy_2_position(568, 320), (Position{3004, 1998})) << "the window centre is the view position";
    // The view position is (3004, 1998): 3004 + 100.2 - 568 = 2536.2 becomes 2537, and 1998 + 50.7
    // - 320 = 1728.7 becomes 1729.
    EXPECT_EQ(win_xy_2_position(100.2, 50.7), (Position{2537, 1729})) << "rounded up";
    // A caller that needs a result beyond the next call must copy it, as the loop above does.
    const Position& shared = win_xy_2_position(0, 0);
    win_xy_2_position(10, 10);
    EXPECT_EQ(shared, (Position{2446, 1688})) << "one record, rewritten by every call";

    cm.set_current_camera(nullptr);
    EXPECT_EQ(win_xy_2_position(10.5, 20), (Position{11, 20})) << "no camera: the screen point itself";
}
