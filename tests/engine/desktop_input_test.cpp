// The desktop window's mapping of the mouse and keys to the game's input.
#ifdef DORI_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <vector>

#include "../../engine/platform/desktop/desktop_host.hpp"
#include "../../engine/platform/desktop/letterbox.hpp"

using eng::Size;
using eng::Vec2;
using eng::desktop::Letterbox;

namespace {

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

}  // namespace

// A click at each corner and the centre of the picture lands on the matching
// design point, whichever side the bars are on.
TEST(DesktopLetterbox, CornersAndCentreReachTheDesignPoints) {
    struct Case {
        int w, h;
        float scale, offX, offY;
    };
    const Case cases[] = {
        {1136, 640, 1, 0, 0},            // exact size
        {1600, 1200, 1600.f / 1136, 0, (1200 - 640 * (1600.f / 1136)) / 2},  // bars above and below
        {2000, 640, 1, (2000 - 1136) / 2.f, 0},                              // bars left and right
        {568, 320, 0.5f, 0, 0},                                              // smaller than design
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Letterbox lb = Letterbox::fit(Size(1136, 640), c.w, c.h);
        EXPECT_NEAR(lb.scale, c.scale, 1e-4f);
        EXPECT_NEAR(lb.offX, c.offX, 0.01f);
        EXPECT_NEAR(lb.offY, c.offY, 0.01f);
        float right = c.offX + 1136 * c.scale, bottom = c.offY + 640 * c.scale;
        expectNear(lb.toDesign(c.offX, c.offY), {0, 640}, "top-left");
        expectNear(lb.toDesign(right, c.offY), {1136, 640}, "top-right");
        expectNear(lb.toDesign(c.offX, bottom), {0, 0}, "bottom-left");
        expectNear(lb.toDesign(right, bottom), {1136, 0}, "bottom-right");
        expectNear(lb.toDesign(c.w / 2.f, c.h / 2.f), {568, 320}, "centre");
        // And back: drawing uses the inverse mapping.
        Vec2 px = lb.toPixel({568, 320});
        EXPECT_NEAR(px.x, c.w / 2.f, 0.01f);
        EXPECT_NEAR(px.y, c.h / 2.f, 0.01f);
    }
}

TEST(DesktopLetterbox, ClicksOnTheBarsAreOutsideTheDesignArea) {
    Letterbox lb = Letterbox::fit(Size(1136, 640), 1600, 1200);
    EXPECT_FALSE(lb.inDesignArea(lb.toDesign(0, 0)));       // window corner, in the top bar
    EXPECT_FALSE(lb.inDesignArea(lb.toDesign(800, 1199)));  // bottom bar
    EXPECT_TRUE(lb.inDesignArea(lb.toDesign(800, 600)));
    int x, y, w, h;
    lb.viewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 901);
    EXPECT_EQ(y, 149);
}

TEST(DesktopKeys, EscapeAndBackspaceAreBackAndF10IsMenu) {
    EXPECT_EQ(eng::desktop::keyCodeFor(SDLK_ESCAPE), 6);
    EXPECT_EQ(eng::desktop::keyCodeFor(SDLK_BACKSPACE), 6);
    EXPECT_EQ(eng::desktop::keyCodeFor(SDLK_F10), eng::KeyCode::Menu);
    EXPECT_EQ(eng::desktop::keyCodeFor(SDLK_a), -1);
    EXPECT_EQ(eng::desktop::keyCodeFor(SDLK_RETURN), -1);
}

TEST(DesktopMouse, TheLeftButtonIsOneTouch) {
    std::vector<std::pair<eng::TouchPhase, Vec2>> got;
    eng::desktop::MouseTouch t([&](eng::TouchPhase p, Vec2 v) { got.emplace_back(p, v); });
    using P = eng::TouchPhase;

    t.move({5, 5});                 // hovering: nothing
    t.down({-10, 20}, false);       // pressed on a bar: no touch
    t.up({-10, 20});
    EXPECT_TRUE(got.empty());

    t.down({10, 20}, true);
    t.down({11, 21}, true);         // a second press while held starts nothing
    t.move({10, 20});               // no movement, no event
    t.move({30, 40});
    t.move({-5, 700});              // dragging out of the area still moves
    t.up({-5, 700});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].first, P::Began);
    EXPECT_EQ(got[0].second, Vec2(10, 20));
    EXPECT_EQ(got[1].first, P::Moved);
    EXPECT_EQ(got[2].second, Vec2(-5, 700));
    EXPECT_EQ(got[3].first, P::Ended);

    got.clear();
    t.down({100, 100}, true);
    t.move({120, 110});
    t.cancel();                     // the window lost the mouse
    t.up({130, 130});               // the release that follows is not an end
    t.cancel();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].first, P::Cancelled);
    EXPECT_EQ(got[2].second, Vec2(120, 110));
    EXPECT_FALSE(t.active());
}
#endif
