// The desktop host on SDL's dummy video driver: the window loop, the mouse
// and keys as the game's input, the window close and screenshots.
#ifdef DORI_HAVE_DESKTOP
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>

#include "../../engine/platform/desktop/desktop_host.hpp"
#include "EngineFixture.hpp"
#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace fs = std::filesystem;
using eng::TouchPhase;
using eng::Vec2;

namespace {

// Drives a desktop host from outside by queueing SDL events, running frames and checking what
// reaches the scene, the window and saved pictures. Each test first calls open(), which builds the
// host on the fixture's engine, runs an empty scene and steps one frame. Tests of input then call
// listen(), whose listeners append to touches and keys. The mouse() and key() helpers only fill
// SDL's event queue, so nothing arrives until the host next runs. The two tests at the end do
// without the fixture: one asks for the renderer probe's answer, the other for a host with no
// usable display.
class DesktopHost : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The capture starts before the engine is built, so lines logged during its construction
        // are kept too and open() can print them if no host comes back.
        logs = std::make_unique<eng::LogCapture>();
        eng::Engine::Options o;
        o.assetDirs = {dir.path()};
        engine = std::make_unique<eng::Engine>(o);
    }
    void TearDown() override {
        // The host was created from a reference to the engine, so it goes first. The log capture
        // goes last and still hears what both write while closing.
        host.reset();
        engine.reset();
        logs.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    void open(int w, int h) {
        eng::DesktopOptions d;
        d.width = w;
        d.height = h;
        host = eng::createDesktopHost(*engine, d);
        ASSERT_NE(host, nullptr) << logs->joined();
        scene = eng::Scene::create();
        engine->director().runWithScene(scene);
        host->step();
    }
    // Call this after open(), since the listeners are attached to the scene made there. A key
    // release is stored as the negative of its code, so one list of ints holds both kinds of event
    // in order.
    void listen() {
        auto l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch& t) {
            touches.emplace_back(TouchPhase::Began, t.getLocation());
            return true;
        };
        l->onTouchMoved = [this](eng::Touch& t) { touches.emplace_back(TouchPhase::Moved, t.getLocation()); };
        l->onTouchEnded = [this](eng::Touch& t) { touches.emplace_back(TouchPhase::Ended, t.getLocation()); };
        l->onTouchCancelled = [this](eng::Touch& t) { touches.emplace_back(TouchPhase::Cancelled, t.getLocation()); };
        engine->director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, scene.get());
        auto k = eng::EventListenerKeyboard::create();
        k->onKeyPressed = [this](int c) { keys.push_back(c); };
        k->onKeyReleased = [this](int c) { keys.push_back(-c); };
        engine->director().getEventDispatcher().addEventListenerWithSceneGraphPriority(k, scene.get());
    }
    // Expects SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP: whatever is not motion is
    // filled in as a left button event. SDL_PushEvent copies the event, so the local may go out of
    // scope.
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // The motion is marked as made with the left button held, as in a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    static void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    TempDir dir;
    std::unique_ptr<eng::LogCapture> logs;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::FrameHost> host;
    std::shared_ptr<eng::Scene> scene;
    // Phases in order of arrival, with positions in design points (y up), not window pixels.
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    std::vector<int> keys;
};

}  // namespace

TEST_F(DesktopHost, MouseInALetterboxedWindowIsTheTouchInDesignPoints) {
    open(1600, 1200);  // bars of about 149 px above and below
    listen();
    mouse(SDL_MOUSEBUTTONDOWN, 800, 600);
    // The scale is 1600 / 1136, about 1.408, so the picture is about 901 px high and starts near y
    // = 149.3. Window y 150 is therefore half a point below the design top, 639.5, which the
    // tolerance of 1 accepts as 640.
    mouse(SDL_MOUSEMOTION, 0, 150);
    mouse(SDL_MOUSEBUTTONUP, 1599, 1050);
    mouse(SDL_MOUSEBUTTONDOWN, 800, 20);  // on the top bar: no touch
    mouse(SDL_MOUSEBUTTONUP, 800, 20);
    host->step();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].first, TouchPhase::Began);
    EXPECT_NEAR(touches[0].second.x, 568, 1);
    EXPECT_NEAR(touches[0].second.y, 320, 1);
    EXPECT_EQ(touches[1].first, TouchPhase::Moved);
    EXPECT_NEAR(touches[1].second.x, 0, 1);
    EXPECT_NEAR(touches[1].second.y, 640, 1);
    EXPECT_EQ(touches[2].first, TouchPhase::Ended);
    EXPECT_NEAR(touches[2].second.x, 1136, 1);
    EXPECT_NEAR(touches[2].second.y, 0, 1);

    // Losing the window cancels a touch in progress.
    touches.clear();
    // y 300 lies below the top bar, so this press does begin a touch. The release queued after the
    // focus loss must add nothing, which leaves two entries: Began and Cancelled.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);
    mouse(SDL_MOUSEBUTTONUP, 100, 300);
    host->step();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].first, TouchPhase::Cancelled);
}

TEST_F(DesktopHost, EscapeBackspaceAndF10AreTheDeviceKeys) {
    open(1136, 640);
    listen();
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_F10);
    key(SDL_KEYUP, SDLK_F10);
    // An unmapped key must leave no entry; the exact list compared below would show one.
    key(SDL_KEYDOWN, SDLK_a);
    host->step();
    EXPECT_EQ(keys, (std::vector<int>{6, -6, 6, -6, eng::KeyCode::Menu, -eng::KeyCode::Menu}));
}

TEST_F(DesktopHost, ClosingTheWindowEndsTheDirector) {
    open(1136, 640);
    SDL_Event q{};
    q.type = SDL_QUIT;
    // Queued before the loop starts, because runUntilEnded() returns only once the run is over.
    SDL_PushEvent(&q);
    host->runUntilEnded();
    EXPECT_TRUE(engine->director().isEnded());
}

TEST_F(DesktopHost, FixedStepsAtSixtyASecondWhateverTheFrameRate) {
    open(1136, 640);
    EXPECT_FALSE(host->isHeadless());
    EXPECT_DOUBLE_EQ(host->frameTime(), 1.0 / 60);
    std::vector<float> dts;
    scene->schedule([&](float dt) { dts.push_back(dt); }, 0);
    // open() has already run a frame, so the count is taken as a difference: 0.5 s at 60 steps a
    // second makes 30.
    uint64_t before = engine->director().frameCount();
    auto t0 = std::chrono::steady_clock::now();
    host->runFor(0.5);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(engine->director().frameCount() - before, 30u);
    EXPECT_GT(wall, 0.4);  // paced by the wall clock, not as fast as it can
    std::set<float> distinct(dts.begin(), dts.end());
    EXPECT_EQ(distinct.size(), 1u);
    EXPECT_FLOAT_EQ(*distinct.begin(), 1.0f / 60);
}

TEST_F(DesktopHost, ASteppedRunDoesNotWaitForTheWallClock) {
    open(1136, 640);
    engine->steppedTime = true;  // as a console script sets it
    std::vector<float> dts;
    scene->schedule([&](float dt) { dts.push_back(dt); }, 0);
    // 10 s at 60 steps a second must still give all 600 frames, each with the same dt, although
    // the clock is not waited for.
    uint64_t before = engine->director().frameCount();
    auto t0 = std::chrono::steady_clock::now();
    host->runFor(10);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(engine->director().frameCount() - before, 600u);
    EXPECT_LT(wall, 5.0);  // ten seconds of game time, not of the wall clock
    std::set<float> distinct(dts.begin(), dts.end());
    EXPECT_EQ(distinct.size(), 1u);
    EXPECT_FLOAT_EQ(*distinct.begin(), 1.0f / 60);
}

TEST_F(DesktopHost, ScreenshotShowsTheScene) {
    open(1136, 640);
    auto layer = eng::LayerColor::create(eng::Color4B(200, 30, 30, 255), 568, 640);
    scene->addChild(layer);
    auto missing = eng::Sprite::create("pics/not_made_yet.png");
    missing->setPosition(852, 320);
    scene->addChild(missing);
    host->step();
    fs::path shot = dir.path() / "shot.png";
    ASSERT_TRUE(host->saveScreenshot(shot.string()));
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes and a pixel takes four, hence the division. The mask drops alpha, so
    // 200, 30, 30 reads as 0xC81E1E.
    auto px = [c](int x, int y) { return static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x] & 0xFFFFFF; };
    EXPECT_EQ(c->w, 1136);
    EXPECT_EQ(c->h, 640);
    EXPECT_EQ(px(100, 100), 0xC81E1Eu);
    EXPECT_EQ(px(1000, 100), 0u);
    // Collects the colours in a 60 px square around the sprite's position. Design y 320 is the
    // middle of 640, so turning the y axis over leaves the centre on row 320.
    std::set<Uint32> placeholder;
    for (int y = 290; y < 350; ++y)
        for (int x = 822; x < 882; ++x) placeholder.insert(px(x, y));
    EXPECT_GT(placeholder.size(), 2u);  // the checker and its label
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    EXPECT_TRUE(logs->contains("pics/not_made_yet.png"));
}

// The remote console asks for its screenshots from inside a frame: the
// picture is the scene's, and the frame's own drawing still follows.
TEST_F(DesktopHost, ScreenshotFromInsideAFrame) {
    open(1136, 640);
    scene->addChild(eng::LayerColor::create(eng::Color4B(30, 200, 30, 255), 568, 640));
    // Drawn twice over, a see-through layer would show darker in the window.
    auto glass = eng::LayerColor::create(eng::Color4B(200, 30, 30, 128), 284, 320);
    glass->setPosition(600, 0);
    scene->addChild(glass);
    fs::path inside = dir.path() / "inside.png", after = dir.path() / "after.png";
    bool asked = false, ok = false;
    scene->schedule(
        [&](float) {
            // The callback stays scheduled, and a second step follows. Without this flag that
            // frame would overwrite inside.png and the comparison would no longer test a picture
            // taken mid-frame.
            if (asked) return;
            asked = true;
            ok = host->saveScreenshot(inside.string());
        },
        0);
    host->step();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(ok);
    // What the window shows after that frame (the design area fills it).
    SDL_Window* win = nullptr;
    // The window is looked up through SDL by id; the first id that belongs to a living window is
    // taken.
    for (Uint32 id = 1; id < 64 && !win; ++id) win = SDL_GetWindowFromID(id);
    ASSERT_NE(win, nullptr);
    // This surface belongs to the window and must not be freed here; only the converted copy is.
    // It is read before the next step draws over it.
    SDL_Surface* ws = SDL_GetWindowSurface(win);
    ASSERT_NE(ws, nullptr);
    SDL_Surface* shown = SDL_ConvertSurfaceFormat(ws, SDL_PIXELFORMAT_ARGB8888, 0);
    const Uint32 shownAt = static_cast<Uint32*>(shown->pixels)[592 * (shown->pitch / 4) + 704] & 0xFFFFFF;
    SDL_FreeSurface(shown);
    host->step();
    ASSERT_TRUE(host->saveScreenshot(after.string()));
    // A fatal assertion cannot be used in a lambda that returns a value, so a failed load is
    // reported and gives an empty vector.
    auto pixels = [](const fs::path& f) {
        SDL_Surface* s = IMG_Load(f.string().c_str());
        EXPECT_NE(s, nullptr) << f;
        if (!s) return std::vector<Uint32>{};
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        std::vector<Uint32> v;
        for (int y = 0; y < c->h; y += 16)
            for (int x = 0; x < c->w; x += 16) v.push_back(static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x]);
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
        return v;
    };
    const auto a = pixels(inside), b = pixels(after);
    // Two failed loads would compare equal, and front() and back() need at least one element.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Sampled every 16 points from the top: (704, 592) lies under the see-through layer, (0, 0) under the green.
    const Uint32 glassAt = a[size_t(592 / 16) * (1136 / 16) + 704 / 16] & 0xFFFFFF;
    EXPECT_EQ(a.front() & 0xFFFFFF, 0x1EC81Eu);
    // 200 * 128 / 255 is about 100 (0x64) and 30 * 128 / 255 about 15 (0x0F). Blended a second
    // time, the red would come to about 150.
    EXPECT_EQ(glassAt, 0x640F0Fu);  // half of the red over black
    EXPECT_EQ(a.back() & 0xFFFFFF, 0u);
    EXPECT_EQ(shownAt, glassAt) << std::hex << shownAt << " in the window, " << glassAt << " in the screenshot";
}

// The renderer check runs in a child process (this test program started
// again), which answers before any test runs; SDL's dummy video has no GPU.
TEST(DesktopRendererProbe, AChildProcessAnswers) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto answer = eng::desktop::probeRenderer();
    // Unset before the assertions, so that a fatal failure cannot leave the dummy driver set for
    // later tests.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->gpu);
    EXPECT_EQ(answer->renderer, "");
}

TEST(DesktopHostNoDisplay, NoDisplayGivesNoHostAndOneLogLine) {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    // Declared outside the engine's block, so the count below also covers whatever is logged while
    // the engine closes.
    eng::LogCapture logs;
    {
        eng::Engine e(eng::Engine::Options{});
        EXPECT_EQ(eng::createDesktopHost(e, {}), nullptr);
    }
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(logs.count("no display"), 1u) << logs.joined();
}
#endif
