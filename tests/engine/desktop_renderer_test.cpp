// The desktop renderers drawing into memory: SDL's (through its software
// renderer into a surface) and the engine's own rasteriser. Both must put the
// same pictures on the pixels for each kind of draw.
#ifdef DORI_HAVE_DESKTOP
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "../../engine/platform/desktop/sdl_renderer.hpp"
#include "../../engine/platform/desktop/soft_renderer.hpp"
#include "../../engine/platform/desktop/triangulate.hpp"
#include "EngineFixture.hpp"
#include "engine/armature.hpp"
#include "engine/log.hpp"
#include "engine/resource_thread.hpp"

namespace fs = std::filesystem;
using eng::BlendFunc;
using eng::Color4B;
using eng::Quad;
using eng::Rect;
using eng::Vec2;

namespace {

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Px& p) {
    return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Design 200 x 100 in a 400 x 300 output: scale 2, bars of 50 px above and below.
class DesktopRenderer : public ::testing::TestWithParam<std::string> {
protected:
    bool soft() const { return GetParam() == "soft"; }
    eng::desktop::AssetResolver assets() {
        return [this](const std::string& n) -> std::optional<std::string> {
            fs::path p = dir.path() / n;
            if (fs::exists(p)) return p.string();
            return std::nullopt;
        };
    }
    void SetUp() override {
        if (soft()) {
            auto s = std::make_unique<eng::desktop::SoftRenderer>(eng::Size(200, 100), assets(), 3);
            s->setOutputSize(400, 300);
            softR = s.get();
            r = std::move(s);
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(surface, nullptr);
            sdl = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(sdl, nullptr);
            auto s = std::make_unique<eng::desktop::SdlRenderer>(sdl, eng::Size(200, 100), assets());
            sdlR = s.get();
            r = std::move(s);
        }
        r->frameStart(Color4B(0, 0, 255, 255));
    }
    void TearDown() override {
        r.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    void drawAll() {
        r->flush();
        if (sdl) SDL_RenderFlush(sdl);
    }
    // The output pixel as it stands (drawAll first).
    Uint32 raw(int x, int y) const {
        if (softR) return softR->pixels()[y * softR->pitch() + x];
        return static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    static Px unpack(Uint32 v) { return Px{int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255), int(v >> 24)}; }
    // The colour at a design point, after everything queued is drawn.
    Px at(float x, float y) {
        drawAll();
        Vec2 p = r->letterbox().toPixel({x, y});
        int px = std::clamp(int(p.x), 0, 399), py = std::clamp(int(p.y), 0, 299);
        return unpack(raw(px, py));
    }
    Px pixel(int x, int y) {
        drawAll();
        return unpack(raw(x, y));
    }

    static Quad quad(float x, float y, float w, float h) {
        Quad q;
        q.corners[0] = {x, y};
        q.corners[1] = {x + w, y};
        q.corners[2] = {x + w, y + h};
        q.corners[3] = {x, y + h};
        return q;
    }

    // A PNG in the test's asset folder; `fill` gives each pixel's colour.
    template <class F>
    eng::TexturePtr image(const std::string& name, int w, int h, F fill) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4B c = fill(x, y);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b;
            }
        fs::path p = dir.path() / name;
        fs::create_directories(p.parent_path());
        EXPECT_EQ(IMG_SavePNG(s, p.string().c_str()), 0);
        SDL_FreeSurface(s);
        return std::make_shared<eng::Texture2D>(name, w, h, false);
    }
    eng::TexturePtr solid(const std::string& name, Color4B c) {
        return image(name, 8, 8, [c](int, int) { return c; });
    }
    void fullLayer(Color4B c) { r->drawPolygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, c, 0, {}); }

    TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::desktop::DesktopRenderer> r;
    eng::desktop::SdlRenderer* sdlR = nullptr;
    eng::desktop::SoftRenderer* softR = nullptr;
};

// What only SDL's renderer does (batching into its draw calls), and what only the rasteriser does.
class SdlDesktopRenderer : public DesktopRenderer {};
class SoftDesktopRenderer : public DesktopRenderer {};

const Px kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

}  // namespace

TEST_P(DesktopRenderer, ClearsTheDesignAreaAndLeavesTheBarsBlack) {
    EXPECT_EQ(pixel(200, 150), kBlue);
    EXPECT_EQ(pixel(200, 10), kBlack);
    EXPECT_EQ(pixel(200, 290), kBlack);
    // Nothing is drawn onto the bars either.
    fullLayer(Color4B(255, 0, 0, 255));
    r->drawPolygon({{-50, -50}, {250, -50}, {250, 150}, {-50, 150}}, Color4B(255, 0, 0, 255), 0, {});
    EXPECT_EQ(pixel(200, 10), kBlack);
    EXPECT_EQ(pixel(200, 150), kRed);
}

// Design y goes up: a point near the design top lands near the window top.
TEST_P(DesktopRenderer, YUpDesignSpaceLandsRightWayUp) {
    r->drawPolygon({{0, 90}, {200, 90}, {200, 100}, {0, 100}}, Color4B(255, 0, 0, 255), 0, {});
    EXPECT_EQ(pixel(200, 55), kRed);    // top of the picture
    EXPECT_EQ(pixel(200, 245), kBlue);  // bottom
}

TEST(DesktopTriangulate, TrianglesCoverThePolygonExactly) {
    struct Case {
        const char* name;
        std::vector<Vec2> pts;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"L shape", {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}},
        {"arrow (concave)", {{0, 0}, {10, 5}, {20, 0}, {10, 20}}},
        {"star", {{0, 3}, {4, 4}, {5, 8}, {6, 4}, {10, 3}, {7, 1}, {8, -3}, {5, -1}, {2, -3}, {3, 1}}},
        {"collinear and repeated points", {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"comb", {{0, 0}, {30, 0}, {30, 10}, {25, 10}, {25, 3}, {20, 3}, {20, 10}, {15, 10}, {15, 3}, {10, 3},
                  {10, 10}, {0, 10}}},
    };
    auto area = [](Vec2 a, Vec2 b, Vec2 c) { return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double poly = 0;
        for (size_t i = 0; i < c.pts.size(); ++i) {
            Vec2 a = c.pts[i], b = c.pts[(i + 1) % c.pts.size()];
            poly += (double(a.x) * b.y - double(b.x) * a.y) / 2;
        }
        auto tri = eng::desktop::triangulate(c.pts);
        ASSERT_EQ(tri.size() % 3, 0u);
        // One winding for all, no overlaps: the areas add up to the outline's.
        double sum = 0, first = 0;
        for (size_t i = 0; i < tri.size(); i += 3) {
            double a = area(c.pts[tri[i]], c.pts[tri[i + 1]], c.pts[tri[i + 2]]);
            if (i == 0) first = a;
            EXPECT_GT(a * first, 0) << "a triangle turned inside out or empty";
            sum += a;
        }
        EXPECT_NEAR(std::abs(sum), std::abs(poly), 1e-3);
    }
    EXPECT_TRUE(eng::desktop::triangulate({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(eng::desktop::triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());  // no area
}

TEST_P(DesktopRenderer, ConcavePolygonFillsOnlyItsOutline) {
    // An arrow pointing up whose notch at the bottom stays empty.
    r->drawPolygon({{20, 10}, {100, 50}, {180, 10}, {100, 90}}, Color4B(255, 0, 0, 255), 0, {});
    EXPECT_EQ(at(100, 70), kRed);
    EXPECT_EQ(at(100, 30), kBlue);  // the notch
    EXPECT_EQ(at(40, 25), kRed);
    // A border of another colour along the edges.
    r->drawPolygon({{10, 10}, {60, 10}, {60, 60}, {10, 60}}, Color4B(0, 0, 0, 0), 2, Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(35, 10), kGreen);
    EXPECT_EQ(at(55, 40), kRed);  // unfilled inside: what was there stays
}

TEST_P(DesktopRenderer, LinesHaveWidth) {
    r->drawLine({10, 50}, {190, 50}, Color4B(0, 255, 0, 255), 4);
    EXPECT_EQ(at(100, 50), kGreen);
    EXPECT_EQ(at(100, 51.5f), kGreen);
    EXPECT_EQ(at(100, 55), kBlue);
}

TEST_P(DesktopRenderer, TexturesLoadFromTheirAssetPathWithTintAndOpacity) {
    auto tex = image("pics/halves.png", 16, 8, [](int x, int) {
        return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    r->drawTexture(tex, Rect(0, 0, 16, 8), quad(0, 0, 100, 50), Color4B(255, 255, 255, 255),
                   BlendFunc::alphaNonPremultiplied(), false);
    EXPECT_EQ(at(20, 25), kRed);
    EXPECT_EQ(at(80, 25), kGreen);
    // Only the right half of the image, tinted and half transparent over blue.
    r->drawTexture(tex, Rect(8, 0, 8, 8), quad(100, 0, 100, 50), Color4B(255, 0, 255, 128),
                   BlendFunc::alphaNonPremultiplied(), false);
    Px p = at(150, 25);
    EXPECT_EQ(p.g, 0);  // green tinted by magenta: nothing left of it
    EXPECT_NEAR(p.b, 127, 2);
    EXPECT_NEAR(p.r, 0, 2);
    // The texture's top row is drawn at the quad's top.
    auto stripes = image("stripes.png", 4, 4, [](int, int y) {
        return y < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    r->drawTexture(stripes, Rect(0, 0, 4, 4), quad(0, 50, 100, 50), Color4B(255, 255, 255, 255),
                   BlendFunc::alphaNonPremultiplied(), false);
    EXPECT_EQ(at(50, 90), kRed);
    EXPECT_EQ(at(50, 60), kGreen);
}

TEST_P(DesktopRenderer, BlendFunctionsReachThePixels) {
    auto red = solid("red.png", Color4B(255, 0, 0, 255));
    auto faint = solid("faint.png", Color4B(255, 0, 0, 128));
    r->drawTexture(red, {}, quad(0, 0, 50, 100), Color4B(255, 255, 255, 255), BlendFunc::additive(), false);
    r->drawTexture(faint, {}, quad(50, 0, 50, 100), Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(),
                   false);
    r->drawTexture(faint, {}, quad(100, 0, 50, 100), Color4B(255, 255, 255, 255), BlendFunc::disable(), false);
    EXPECT_EQ(at(25, 50), (Px{255, 0, 255, 255}));  // added onto blue
    Px mixed = at(75, 50);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(at(125, 50).b, 0);  // copied, blue gone
}

TEST(DesktopBlendModes, BlendFunctionsMapToWhatEachRendererCanDo) {
    using eng::desktop::SoftRenderer;
    for (auto b : {BlendFunc::alphaPremultiplied(), BlendFunc::alphaNonPremultiplied()}) {
        EXPECT_EQ(eng::desktop::SdlRenderer::blendMode(b, true), SDL_BLENDMODE_BLEND);
        EXPECT_EQ(SoftRenderer::modeFor(b), SoftRenderer::Mode::Blend);
    }
    EXPECT_EQ(eng::desktop::SdlRenderer::blendMode(BlendFunc::additive(), false), SDL_BLENDMODE_ADD);
    BlendFunc odd{BlendFunc::OneMinusDstColor, BlendFunc::One};
    EXPECT_EQ(eng::desktop::SdlRenderer::blendMode(odd, false), SDL_BLENDMODE_BLEND);  // SDL software: nearest
    EXPECT_EQ(SoftRenderer::modeFor(odd), SoftRenderer::Mode::Custom);  // the rasteriser does any pair
}

TEST_P(DesktopRenderer, GreyModeUsesPointFourOfTheSumAndIgnoresTint) {
    auto tex = image("grey.png", 4, 1, [](int x, int) {
        const Color4B c[4] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 255, 0}};
        return c[x];
    });
    r->drawTexture(tex, Rect(0, 0, 4, 1), quad(0, 0, 200, 100), Color4B(0, 255, 0, 60),
                   BlendFunc::alphaNonPremultiplied(), true);
    EXPECT_EQ(at(25, 50), (Px{255, 255, 255, 255}));  // white stays white
    EXPECT_EQ(at(75, 50), (Px{102, 102, 102, 255}));  // a primary becomes 0.4
    EXPECT_EQ(at(125, 50), kBlack);
    EXPECT_EQ(at(175, 50), kBlue);  // transparent stays transparent
    // Turned a little, so it goes through triangles: grey there too.
    r->frameStart(Color4B(0, 0, 255, 255));
    Quad q{{{0, 2}, {200, 0}, {200, 98}, {0, 100}}};
    r->drawTexture(tex, Rect(0, 0, 4, 1), q, Color4B(255, 0, 0, 255), BlendFunc::alphaNonPremultiplied(), true);
    EXPECT_EQ(at(20, 50), (Px{255, 255, 255, 255}));
    EXPECT_EQ(at(80, 50), (Px{102, 102, 102, 255}));
}

TEST_P(DesktopRenderer, MissingImageIsAVisiblePlaceholderLoggedOnce) {
    eng::LogCapture logs;
    auto gone = std::make_shared<eng::Texture2D>("CUI/nothing_here.png", 64, 64, false);
    for (int i = 0; i < 3; ++i)
        r->drawTexture(gone, Rect(0, 0, 64, 64), quad(0, 0, 100, 100), Color4B(255, 255, 255, 255),
                       BlendFunc::alphaNonPremultiplied(), false);
    EXPECT_EQ(logs.count("CUI/nothing_here.png"), 1u) << logs.joined();
    // A checker of two colours, neither of them the background.
    Px a = at(5, 95), b = at(20, 95);
    EXPECT_NE(a, b);
    EXPECT_NE(a, kBlue);
    EXPECT_NE(b, kBlue);
    // A texture the cache already knows as missing draws the same way, silently.
    logs.clear();
    auto placeholder = std::make_shared<eng::Texture2D>("x/other.png", 64, 64, true);
    r->drawTexture(placeholder, Rect(0, 0, 64, 64), quad(100, 0, 100, 100), Color4B(255, 255, 255, 255),
                   BlendFunc::alphaNonPremultiplied(), false);
    EXPECT_NE(at(102, 2), kBlue);
    EXPECT_EQ(logs.count("other.png"), 0u);
}

TEST_P(DesktopRenderer, ClipRectsLimitDrawingAndNest) {
    r->pushClipRect(Rect(0, 0, 100, 100));
    r->pushClipRect(Rect(50, 0, 100, 50));  // intersected: x 50..100, y 0..50
    fullLayer(Color4B(255, 0, 0, 255));
    r->popClip();
    EXPECT_EQ(at(75, 25), kRed);
    EXPECT_EQ(at(25, 25), kBlue);
    EXPECT_EQ(at(125, 25), kBlue);
    EXPECT_EQ(at(75, 75), kBlue);
    fullLayer(Color4B(0, 255, 0, 255));  // the outer clip again
    r->popClip();
    EXPECT_EQ(at(25, 75), kGreen);
    EXPECT_EQ(at(150, 75), kBlue);
    r->popClip();  // one too many: harmless
    fullLayer(Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(150, 75), kBlack);
}

TEST_P(DesktopRenderer, StencilShowsContentOnlyInsideOrOutsideTheMask) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "normal");
        r->frameStart(Color4B(0, 0, 255, 255));
        r->beginStencil(inverted, 1);
        r->drawPolygon({{50, 25}, {150, 25}, {150, 75}, {50, 75}}, Color4B(255, 0, 0, 128), 1, Color4B(0, 0, 255, 255));
        r->endStencilMask();
        fullLayer(Color4B(0, 255, 0, 255));
        r->endStencil();
        EXPECT_EQ(at(100, 50), inverted ? kBlue : kGreen);
        EXPECT_EQ(at(20, 50), inverted ? kGreen : kBlue);
        EXPECT_EQ(at(180, 90), inverted ? kGreen : kBlue);
    }
}

TEST_P(DesktopRenderer, StencilAlphaThresholdUsesTheMaskTexture) {
    // Left half transparent, right half opaque.
    auto halves = image("mask.png", 8, 8, [](int x, int) {
        return x < 4 ? Color4B(255, 255, 255, 0) : Color4B(255, 255, 255, 255);
    });
    struct Case {
        float threshold;
        bool leftShows;
    };
    for (Case c : {Case{0.5f, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.threshold);
        r->frameStart(Color4B(0, 0, 255, 255));
        r->beginStencil(false, c.threshold);
        r->drawTexture(halves, Rect(0, 0, 8, 8), quad(0, 0, 200, 100), Color4B(255, 255, 255, 255),
                       BlendFunc::alphaNonPremultiplied(), false);
        r->endStencilMask();
        fullLayer(Color4B(255, 0, 0, 255));
        r->endStencil();
        EXPECT_EQ(at(150, 50), kRed);
        EXPECT_EQ(at(50, 50), c.leftShows ? kRed : kBlue);
    }
}

TEST_P(DesktopRenderer, StencilContentKeepsItsTransparency) {
    r->beginStencil(false, 1);
    r->drawPolygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, Color4B(255, 255, 255, 255), 0, {});
    r->endStencilMask();
    fullLayer(Color4B(255, 0, 0, 128));
    r->endStencil();
    Px p = at(100, 50);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.b, 127, 3);
}

TEST_P(DesktopRenderer, NestedStencilsCombine) {
    r->beginStencil(false, 1);
    r->drawPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, Color4B(255, 255, 255, 255), 0, {});
    r->endStencilMask();
    r->beginStencil(true, 1);
    r->drawPolygon({{0, 0}, {50, 0}, {50, 100}, {0, 100}}, Color4B(255, 255, 255, 255), 0, {});
    r->endStencilMask();
    fullLayer(Color4B(255, 0, 0, 255));
    r->endStencil();
    r->endStencil();
    EXPECT_EQ(at(25, 50), kBlue);  // inside the inner (inverted) mask
    EXPECT_EQ(at(75, 50), kRed);   // inside the outer only
    EXPECT_EQ(at(150, 50), kBlue); // outside the outer
}

// Broken coordinates and unbalanced calls draw nothing wrong, and the next
// frame is whole.
TEST_P(DesktopRenderer, OddCoordinatesAndUnbalancedCallsAreHarmless) {
    auto red = solid("red.png", Color4B(255, 0, 0, 255));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Quad odd[] = {
        quad(nan, 10, 50, 50),
        quad(10, 10, nan, nan),
        quad(10, 10, inf, 50),
        quad(3e38f, -3e38f, 3e38f, 3e38f),
        quad(40, 40, 0, 0),   // a point
        quad(40, 40, 30, 0),  // a line of no width
    };
    for (const Quad& q : odd) {
        r->drawTexture(red, {}, q, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(), false);
        r->drawPolygon({q.corners[0], q.corners[1], q.corners[2], q.corners[3]}, Color4B(255, 0, 0, 255), 1,
                       Color4B(255, 0, 0, 255));
    }
    EXPECT_EQ(at(100, 50), kBlue);
    EXPECT_EQ(at(45, 45), kBlue);
    // Clips of no area, of broken or huge coordinates: an empty one hides all.
    for (Rect c : {Rect(50, 50, 0, 0), Rect(nan, 0, 10, 10), Rect(-3e9f, -3e9f, 6e9f, 6e9f), Rect(-1e30f, 0, 1e30f, 1e30f)}) {
        r->pushClipRect(c);
        r->drawPolygon({{20, 20}, {30, 20}, {30, 30}}, Color4B(0, 255, 0, 255), 0, {});
        r->popClip();
    }
    r->pushClipRect(Rect(50, 50, 0, 0));
    fullLayer(Color4B(255, 0, 0, 255));
    r->popClip();
    EXPECT_EQ(at(100, 50), kBlue);
    // Ends without beginnings.
    r->endStencilMask();
    r->endStencil();
    fullLayer(Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(100, 50), kGreen);
    // Drawn out mid-stencil, then more content: still inside the mask.
    r->frameStart(Color4B(0, 0, 255, 255));
    r->beginStencil(false, 1);
    r->drawPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, Color4B(255, 255, 255, 255), 0, {});
    r->endStencilMask();
    drawAll();
    fullLayer(Color4B(255, 0, 0, 255));
    drawAll();
    fullLayer(Color4B(255, 0, 0, 255));
    r->endStencil();
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(150, 50), kBlue);
    // A stencil left open: the next frame draws whole.
    r->beginStencil(false, 1);
    r->drawPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Color4B(255, 255, 255, 255), 0, {});
    r->frameStart(Color4B(0, 0, 255, 255));
    fullLayer(Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(150, 50), kGreen);
    EXPECT_EQ(at(5, 5), kGreen);
}

TEST_P(DesktopRenderer, ChineseTextDrawsInTheNamedFontInsideItsBox) {
    eng::LogCapture logs;
    for (int align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        r->frameStart(Color4B(0, 0, 0, 255));
        r->drawText("确定取消", "微软雅黑", 20, quad(0, 30, 200, 40), Color4B(255, 255, 255, 255), align);
        drawAll();
        // The lit columns: where the text went.
        int minX = 400, maxX = -1;
        for (int y = 50; y < 250; ++y)
            for (int x = 0; x < 400; ++x)
                if ((raw(x, y) & 0xFF) > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        ASSERT_GT(maxX, minX) << "no text drawn";
        EXPECT_GT(maxX - minX, 120);  // four glyphs of 40 px
        if (align == 0) {
            EXPECT_LT(minX, 10);
        } else if (align == 1) {
            EXPECT_NEAR((minX + maxX) / 2, 200, 8);
        } else {
            EXPECT_GT(maxX, 390);
        }
    }
    EXPECT_FALSE(logs.contains("cannot")) << logs.joined();
    eng::Size s = r->measureText("确定\n取消确定", "宋体", 20);
    EXPECT_GT(s.width, 55);
    EXPECT_GT(s.height, 35);
}

// A text picture drawn again is found by what decides its layout: boxes of
// other sizes, however large, never get another box's wrapping.
TEST_P(DesktopRenderer, TextInBoxesOfAnySizeKeepsItsOwnLayout) {
    // The lit columns of the frame's design area.
    auto litColumns = [this](int& minX, int& maxX) {
        drawAll();
        minX = 400;
        maxX = -1;
        for (int y = 50; y < 250; ++y)
            for (int x = 0; x < 400; ++x)
                if ((raw(x, y) & 0xFF) > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
    };
    const std::string text = "确定取消确定取消";
    int minX = 0, maxX = 0;
    // A short box: one line, wider than the box.
    r->frameStart(Color4B(0, 0, 0, 255));
    r->drawText(text, "微软雅黑", 20, quad(0, 45, 100, 10), Color4B(255, 255, 255, 255), 0);
    litColumns(minX, maxX);
    ASSERT_GT(maxX, 250) << "one line";
    // Nearly as wide and made for many lines: wrapped within its width.
    r->frameStart(Color4B(0, 0, 0, 255));
    r->drawText(text, "微软雅黑", 20, quad(0, 50 - 2053, 99.9375f, 4106), Color4B(255, 255, 255, 255), 0);
    litColumns(minX, maxX);
    ASSERT_GT(maxX, minX) << "no text drawn";
    EXPECT_LE(maxX, 205) << "wrapped at the box";
    // Far wider than the window, centred on it.
    r->frameStart(Color4B(0, 0, 0, 255));
    r->drawText(text, "微软雅黑", 20, quad(-1400, 30, 3000, 40), Color4B(255, 255, 255, 255), 1);
    litColumns(minX, maxX);
    ASSERT_GT(maxX, minX) << "no text drawn";
    EXPECT_NEAR((minX + maxX) / 2, 200, 8);
}

// Upright sprites are single blits on the software renderer; turned ones go
// through triangles, which are batched.
TEST_P(SdlDesktopRenderer, TurnedSpritesOfOneTextureBatchIntoOneCall) {
    auto tex = solid("a.png", Color4B(255, 0, 0, 255));
    auto other = solid("b.png", Color4B(0, 255, 0, 255));
    auto turned = [](float x, float y) { return Quad{{{x, y}, {x + 4, y + 1}, {x + 3, y + 5}, {x - 1, y + 4}}}; };
    r->frameStart();
    for (int i = 0; i < 600; ++i)
        r->drawTexture(tex, {}, turned(float(i % 200), float(i % 100)), Color4B(255, 255, 255, 200),
                       BlendFunc::alphaNonPremultiplied(), false);
    r->flush();
    EXPECT_EQ(sdlR->drawCalls(), 1);
    r->frameStart();
    for (int i = 0; i < 10; ++i)
        r->drawTexture(i % 2 ? tex : other, {}, turned(float(i), 0), Color4B(255, 255, 255, 255),
                       BlendFunc::alphaNonPremultiplied(), false);
    r->flush();
    EXPECT_EQ(sdlR->drawCalls(), 10);  // draw order wins over batching
    r->frameStart();
    for (int i = 0; i < 10; ++i)
        r->drawPolygon({{float(i), 0}, {float(i) + 3, 0}, {float(i), 3}}, Color4B(uint8_t(i * 20), 0, 0, 255), 0, {});
    r->flush();
    EXPECT_EQ(sdlR->drawCalls(), 1);  // shapes of any colour share a call
}

// An armature's bones reach the window as their images, cut from the sheet,
// hung from their pivots, in z order and tinted.
TEST_P(DesktopRenderer, ArmatureBonesDrawTheirImagesInZOrder) {
    auto sheet = image("armature/sheet.png", 16, 8, [](int x, int) {
        return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    auto d = std::make_shared<eng::ArmatureData>();
    d->name = "two";
    d->sheets = {"sheet.png"};
    d->textures = {sheet};
    d->images = {{"red", 0, Rect(0, 0, 8, 8), Vec2(4, 8)}, {"green", 0, Rect(8, 0, 8, 8), Vec2(0, 4)}};
    eng::ArmatureBone body{"body", -1, {}}, arm{"arm", 0, {}};
    body.setup.display = 0;
    body.setup.z = 1;
    arm.setup.display = 1;
    arm.setup.x = 2;
    arm.setup.y = 4;
    d->bones = {body, arm};
    auto a = eng::ArmatureNode::createWithData(d);
    a->setPosition(50, 20);
    a->setScale(5);
    a->draw(*r, a->nodeToParentTransform());
    // The body spans x 30..70, the arm 60..100, both y 20..60; the body is on top.
    EXPECT_EQ(at(40, 40), kRed);
    EXPECT_EQ(at(65, 40), kRed);
    EXPECT_EQ(at(85, 40), kGreen);
    EXPECT_EQ(at(110, 40), kBlue);
    EXPECT_EQ(at(85, 65), kBlue);
    a->setColor(eng::Color3B(0, 0, 0));
    a->draw(*r, a->nodeToParentTransform());
    EXPECT_EQ(at(85, 40), kBlack) << "the tint covers every bone";
}

TEST_P(DesktopRenderer, ScreenshotIsThePictureWithoutTheBars) {
    r->drawPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, Color4B(255, 0, 0, 255), 0, {});
    fs::path file = dir.path() / "shot.png";
    ASSERT_TRUE(r->saveScreenshot(file.string()));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 400);
    EXPECT_EQ(s->h, 200);
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    auto px = [c](int x, int y) { return static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x] & 0xFFFFFF; };
    EXPECT_EQ(px(10, 10), 0xFF0000u);
    EXPECT_EQ(px(390, 190), 0x0000FFu);
    SDL_FreeSurface(c);
    SDL_FreeSurface(s);
    EXPECT_FALSE(r->saveScreenshot((dir.path() / "no/such/dir/x.png").string()));
}

// Triangles of one shape share their edges: a half-transparent layer blends
// every pixel once, with no seam along its diagonal.
TEST_P(DesktopRenderer, HalfTransparentShapesBlendEachPixelOnce) {
    fullLayer(Color4B(255, 0, 0, 128));
    r->drawPolygon({{20, 10}, {100, 50}, {180, 10}, {100, 90}}, Color4B(0, 255, 0, 100), 0, {});
    drawAll();
    const Uint32 layer = raw(2, 52), arrow = raw(200, 100);
    EXPECT_NE(layer, arrow);
    for (int y = 50; y < 250; ++y)
        for (int x = 0; x < 400; ++x) {
            Uint32 v = raw(x, y);
            ASSERT_TRUE(v == layer || v == arrow) << "pixel " << x << "," << y << " " << unpack(v);
        }
}

// A quad turned a quarter: the texture's top-left lands at the quad's top-left
// corner. (SDL's software triangles mirror it, one reason the window uses the
// rasteriser where there is no GPU.)
TEST_P(SoftDesktopRenderer, TurnedTexturesKeepTheirOrientation) {
    auto tex = image("corners.png", 8, 8, [](int x, int y) {
        const Color4B c[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{255, 255, 255, 255}, {0, 0, 0, 255}}};
        return c[y / 4][x / 4];
    });
    Quad q{{{140, 10}, {140, 90}, {60, 90}, {60, 10}}};  // bottom-left, bottom-right, top-right, top-left
    r->drawTexture(tex, Rect(0, 0, 8, 8), q, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(), false);
    EXPECT_EQ(at(70, 20), kRed);
    EXPECT_EQ(at(70, 80), kGreen);
    EXPECT_EQ(at(130, 20), (Px{255, 255, 255, 255}));
    EXPECT_EQ(at(130, 80), kBlack);
    EXPECT_EQ(at(150, 50), kBlue);
}

// Sprites cut from a sheet read only their own texels, drawn the right way
// round or mirrored (negative scale), at any fractional place and size: the
// neighbouring half of the sheet never shows at their edges.
TEST_P(DesktopRenderer, SheetCutsNeverBleedIntoTheirNeighbours) {
    auto sheet = image("sheet.png", 16, 8, [](int x, int) {
        return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    struct Cut {
        Rect src;
        Px own;
    };
    uint32_t seed = 1;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (Cut cut : {Cut{Rect(0, 0, 8, 8), kRed}, Cut{Rect(8, 0, 8, 8), kGreen}}) {
        for (bool mirrored : {false, true}) {
            for (int round = 0; round < 10; ++round) {
                SCOPED_TRACE(::testing::Message() << "cut " << cut.src.minX() << (mirrored ? " mirrored" : "")
                                                  << " round " << round);
                r->frameStart(Color4B(0, 0, 255, 255));
                for (int i = 0; i < 200; ++i) {
                    // Sides at quarter points fall on pixel centres and borders at scale 2.
                    const float x = 0.25f * float(next(600)), y = 0.01f * float(next(9000));
                    const float w = 0.25f * float(4 + next(240)), h = 1 + 0.01f * float(next(2000));
                    Quad q = quad(x, y, w, h);
                    if (mirrored) {
                        std::swap(q.corners[0], q.corners[1]);
                        std::swap(q.corners[2], q.corners[3]);
                    }
                    r->drawTexture(sheet, cut.src, q, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(),
                                   false);
                }
                drawAll();
                for (int py = 50; py < 250; ++py)
                    for (int px = 0; px < 400; ++px) {
                        const Px p = unpack(raw(px, py));
                        ASSERT_TRUE(p == cut.own || p == kBlue) << "pixel " << px << "," << py << " " << p;
                    }
            }
        }
    }
}

// Turned, flipped and mirrored sprites step through their picture in fixed
// point: at every angle and place they read only its texels. (SDL's software
// triangles stretch by a texel, so this is the rasteriser's alone.)
TEST_P(SoftDesktopRenderer, TurnedSpritesReadOnlyTheirPicture) {
    auto sheet = image("sheet.png", 16, 8, [](int x, int) {
        return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    uint32_t seed = 7;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int f = 0; f < 300; ++f) {
        r->frameStart(Color4B(0, 0, 255, 255));
        for (int i = 0; i < 200; ++i) {
            const float x = std::round(rnd() * 800) / 4, y = rnd() * 100;
            const float w = std::round(4 + rnd() * 200) / 4, h = std::round(4 + rnd() * 80) / 4;
            Quad q = quad(x, y, w, h);
            if (rnd() < 0.5f) std::swap(q.corners[0], q.corners[3]), std::swap(q.corners[1], q.corners[2]);
            if (rnd() < 0.5f) std::swap(q.corners[0], q.corners[1]), std::swap(q.corners[2], q.corners[3]);
            // Quarter turns, some a little more.
            const float a = float(int(rnd() * 4)) * 1.5707964f + (rnd() < 0.5f ? 0.f : rnd() * 0.2f);
            const Vec2 c{x + w / 2, y + h / 2};
            for (auto& p : q.corners) {
                const Vec2 d = p - c;
                p = Vec2(c.x + d.x * std::cos(a) - d.y * std::sin(a), c.y + d.x * std::sin(a) + d.y * std::cos(a));
            }
            r->drawTexture(sheet, Rect(0, 0, 16, 8), q, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(),
                           false);
        }
        drawAll();
        for (int py = 50; py < 250; ++py)
            for (int px = 0; px < 400; ++px) {
                const Px p = unpack(raw(px, py));
                ASSERT_TRUE(p == kRed || p == kGreen || p == kBlue) << "frame " << f << " pixel " << px << "," << py << " " << p;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, DesktopRenderer, ::testing::Values("sdl", "soft"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Renderers, SdlDesktopRenderer, ::testing::Values("sdl"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Renderers, SoftDesktopRenderer, ::testing::Values("soft"),
                         [](const auto& info) { return info.param; });

namespace {

// A picture with every alpha and a spread of colours, for busy frames.
eng::TexturePtr noisePicture(const fs::path& dir, const std::string& name, int salt = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                (Uint32((x * 7) & 255) << 24) | (Uint32(x * 6 + salt) << 16) | (Uint32(y * 11) << 8) |
                Uint32((x * y + salt) & 255);
    EXPECT_EQ(IMG_SavePNG(s, (dir / name).string().c_str()), 0);
    SDL_FreeSurface(s);
    return std::make_shared<eng::Texture2D>(name, 37, 23, false);
}

// One thing about a busy frame that differs from the frame before it.
struct Change {
    const char* what;
    int index = -1;  // the draw it touches
    Vec2 move{};
    Color4B tint{0, 0, 0, 0};
    bool otherPicture = false, otherClip = false, invertStencil = false, otherClear = false;
};

// A busy frame of every kind of draw: textures in every blend mode, turned
// and tinted, grey, clipped and stencilled, and shapes.
void busyFrame(eng::desktop::SoftRenderer& r, const eng::TexturePtr& tex, const eng::TexturePtr& other,
               const Change& ch = {}) {
    r.frameStart(ch.otherClear ? Color4B(30, 20, 10, 255) : Color4B(10, 20, 30, 255));
    const BlendFunc blends[] = {BlendFunc::alphaNonPremultiplied(), BlendFunc::additive(), BlendFunc::disable(),
                                BlendFunc{BlendFunc::DstColor, BlendFunc::Zero},
                                BlendFunc{BlendFunc::OneMinusDstColor, BlendFunc::One}};
    for (int i = 0; i < 300; ++i) {
        float a = float(i) * 0.37f, cx = float((i * 53) % 320), cy = float((i * 29) % 200), e = 10 + float(i % 40);
        if (i == ch.index) {
            cx += ch.move.x;
            cy += ch.move.y;
        }
        Vec2 u{std::cos(a) * e, std::sin(a) * e}, v{-std::sin(a) * e * 0.6f, std::cos(a) * e * 0.6f};
        if (i % 3 == 0) v = {0, e * 0.6f}, u = {e, 0};  // upright: rows read straight from the picture
        Quad q{{{cx - u.x - v.x, cy - u.y - v.y}, {cx + u.x - v.x, cy + u.y - v.y}, {cx + u.x + v.x, cy + u.y + v.y},
                {cx - u.x + v.x, cy - u.y + v.y}}};
        if (i == 100) r.pushClipRect(ch.otherClip ? Rect(40, 30, 210, 120) : Rect(40, 30, 200, 120));
        if (i == 150) r.popClip();
        if (i == 200) {
            r.beginStencil(ch.invertStencil, 0.3f);
            r.drawTexture(tex, {}, Quad{{{50, 20}, {250, 40}, {230, 180}, {30, 160}}}, Color4B(255, 255, 255, 255),
                          BlendFunc::alphaNonPremultiplied(), false);
            r.endStencilMask();
        }
        if (i == 260) r.endStencil();
        Color4B tint(uint8_t(i), 255, uint8_t(255 - i % 200), uint8_t(40 + i % 216));
        if (i % 7 == 0) tint = Color4B(255, 255, 255, uint8_t(i % 2 ? 255 : 120));
        if (i == ch.index && ch.tint.a) tint = ch.tint;
        const auto& t = i == ch.index && ch.otherPicture ? other : tex;
        r.drawTexture(t, Rect(2, 1, 30, 20), q, tint, blends[i % 5], i % 17 == 0);
        if (i % 25 == 0)
            r.drawPolygon({{cx, cy}, {cx + e, cy}, {cx + e / 2, cy + e}}, Color4B(200, 100, 0, 90), 1.5f,
                          Color4B(0, 0, 0, 200));
    }
    r.flush();
}

std::vector<uint32_t> framePixels(const eng::desktop::SoftRenderer& r) {
    std::vector<uint32_t> out;
    for (int y = 0; y < r.height(); ++y) out.insert(out.end(), r.pixels() + size_t(y) * size_t(r.pitch()),
                                                    r.pixels() + size_t(y) * size_t(r.pitch()) + size_t(r.width()));
    return out;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

struct BusyScene {
    TempDir dir;
    eng::TexturePtr tex = noisePicture(dir.path(), "noise.png"), other = noisePicture(dir.path(), "other.png", 90);
    eng::desktop::AssetResolver assets = [this](const std::string& n) -> std::optional<std::string> {
        return (dir.path() / n).string();
    };
    // A renderer at an output with bars at the sides and bands that do not divide the height.
    std::unique_ptr<eng::desktop::SoftRenderer> renderer(int threads) {
        auto r = std::make_unique<eng::desktop::SoftRenderer>(eng::Size(320, 200), assets, threads);
        r->setOutputSize(517, 311);
        return r;
    }
    // The frame drawn whole by a renderer of its own.
    std::vector<uint32_t> fresh(const Change& ch = {},
                                const eng::desktop::blend::Kernels* k = nullptr, int threads = 3) {
        auto r = renderer(threads);
        if (k) r->setKernels(*k);
        busyFrame(*r, tex, other, ch);
        return framePixels(*r);
    }
};

}  // namespace

// On the rasteriser with one thread and with several: the bands each thread takes must not show.
TEST(SoftRenderer, ThreadsDoNotChangeThePicture) {
    BusyScene scene;
    const auto one = scene.fresh({}, nullptr, 1), several = scene.fresh({}, nullptr, 7);
    EXPECT_EQ(differing(one, several), 0u);
    size_t lit = 0;
    for (uint32_t p : one) lit += (p & 0xFFFFFF) != 0x0A141E && (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, one.size() / 4) << "the scene was drawn";
}

// The vector kernels against the per-pixel formulas: every op, tint and
// gate, runs of every length up to a few vectors (the tails), texels and
// frame pixels of every alpha; then a whole busy frame through each.
TEST(SoftRenderer, VectorKernelsEqualThePerPixelFormulas) {
    namespace blend = eng::desktop::blend;
    std::vector<const blend::Kernels*> vector{&blend::baselineKernels(), &blend::kernels()};
    if (auto* k = blend::avx2Kernels()) vector.push_back(k);
    const blend::Kernels& scalar = blend::scalarKernels();
    const uint32_t tints[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xC0FF8020u, 0x01FFFFFFu, 0xFF00FF7Fu};
    uint32_t seed = 12345;
    auto rnd = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const blend::Kernels* k : vector) {
        for (int op = 0; op < blend::kOps; ++op)
            for (int t = 0; t < blend::kTints; ++t)
                for (int gated = 0; gated < 2; ++gated)
                    for (uint32_t tint : tints)
                        for (int n = 0; n <= 35; n += (n < 17 ? 1 : 6)) {
                            std::vector<uint32_t> src(size_t(n) + 1), dst(size_t(n) + 1);
                            std::vector<uint8_t> gate(size_t(n) + 1);
                            for (int i = 0; i < n; ++i) {
                                src[size_t(i)] = rnd();
                                // Every alpha, and the ends often.
                                if (i % 4 == 1) src[size_t(i)] |= 0xFF000000u;
                                if (i % 4 == 2) src[size_t(i)] &= 0x00FFFFFFu;
                                dst[size_t(i)] = rnd() | 0xFF000000u;
                                gate[size_t(i)] = uint8_t(rnd() >> 31);
                            }
                            src[size_t(n)] = dst[size_t(n)] = 0xDEADBEEFu;  // past the run: untouched
                            auto want = dst, got = dst;
                            scalar.run[op][t][gated](want.data(), src.data(), gated ? gate.data() : nullptr, n, tint);
                            k->run[op][t][gated](got.data(), src.data(), gated ? gate.data() : nullptr, n, tint);
                            ASSERT_EQ(got, want) << k->name << " op " << op << " tint " << t << " gated " << gated
                                                 << " n " << n << " tint colour " << std::hex << tint;
                        }
    }
    BusyScene scene;
    const auto reference = scene.fresh({}, &scalar);
    for (const blend::Kernels* k : vector) EXPECT_EQ(differing(scene.fresh({}, k), reference), 0u) << k->name;
}

namespace {

// A w x h picture of texels of `colours` distinct values (every fifth one
// clear, the others of every alpha), each used where the picture has room;
// with holes, clear margins and holes of clear texels. Its texels as written.
struct Sparse {
    eng::TexturePtr tex;
    std::vector<uint32_t> px;
    int w = 0, h = 0;
};
Sparse sparsePicture(const fs::path& dir, const std::string& name, int w, int h, int colours, bool holes) {
    auto value = [](uint32_t j) {
        const uint32_t a = j % 5 == 0 ? 0 : j % 3 == 0 ? 255 : (j * 37) % 255 + 1;
        return a << 24 | ((j ^ 0x5A3C96u) & 0xFFFFFFu);
    };
    Sparse p{nullptr, std::vector<uint32_t>(size_t(w) * size_t(h)), w, h};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t i = uint32_t(y * w + x);
            const float dx = (float(x) - float(w) / 2) / (float(w) / 2), dy = (float(y) - float(h) / 2) / (float(h) / 2);
            const bool clear = holes && (dx * dx + dy * dy > 0.8f || (x / 9 + y / 7) % 5 == 0);
            const uint32_t c = value(clear ? i % uint32_t((colours + 4) / 5) * 5 : i % uint32_t(colours));
            p.px[i] = c;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
        }
    EXPECT_EQ(IMG_SavePNG(s, (dir / name).string().c_str()), 0);
    SDL_FreeSurface(s);
    p.tex = std::make_shared<eng::Texture2D>(name, w, h, false);
    return p;
}

size_t distinct(std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return size_t(std::unique(v.begin(), v.end()) - v.begin());
}

}  // namespace

// However a picture is kept (a byte a texel up to 256 colours, two up to
// 65,536, four above), its texels reach the frame as they are: copied at
// its size, at twice its size and mirrored.
TEST(SoftRenderer, PicturesOfAnyNumberOfColoursDrawTheirOwnTexels) {
    TempDir dir;
    const eng::desktop::AssetResolver assets = [&](const std::string& n) -> std::optional<std::string> {
        return (dir.path() / n).string();
    };
    struct Case {
        int w, h, colours;
    };
    for (const Case& k : {Case{96, 64, 3}, Case{96, 64, 256}, Case{96, 64, 257}, Case{160, 120, 5000},
                          Case{300, 240, 65536}, Case{300, 240, 65537}, Case{300, 240, 72000}}) {
        SCOPED_TRACE(testing::Message() << k.colours << " colours");
        const Sparse pic =
            sparsePicture(dir.path(), "p" + std::to_string(k.colours) + ".png", k.w, k.h, k.colours, false);
        ASSERT_EQ(distinct(pic.px), size_t(k.colours));
        const float w = float(k.w), h = float(k.h);
        for (int scale : {1, 2})
            for (bool mirrored : {false, true}) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << (mirrored ? " mirrored" : ""));
                eng::desktop::SoftRenderer r(eng::Size(w, h), assets, 3);
                r.setOutputSize(k.w * scale, k.h * scale);
                r.frameStart(Color4B(0, 0, 0, 255));
                const Quad q = mirrored ? Quad{{{w, 0}, {0, 0}, {0, h}, {w, h}}} : Quad{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
                r.drawTexture(pic.tex, {}, q, Color4B(255, 255, 255, 255), BlendFunc::disable(), false);
                r.flush();
                size_t wrong = 0;
                for (int y = 0; y < k.h * scale; ++y)
                    for (int x = 0; x < k.w * scale; ++x) {
                        const int tx = mirrored ? k.w - 1 - x / scale : x / scale;
                        const uint32_t want = pic.px[size_t(y / scale) * size_t(k.w) + size_t(tx)] | 0xFF000000u;
                        wrong += r.pixels()[size_t(y) * size_t(r.pitch()) + size_t(x)] != want;
                    }
                EXPECT_EQ(wrong, 0u);
            }
    }
}

// The bands' shortcuts (the clear ends of rows skipped, a row's texels
// fetched once for the rows that read them again, a band started at the
// last draw that covers it whole) give the frame drawn without them:
// pictures with clear margins and holes drawn upright smaller and larger
// than they are, mirrored, turned, tinted, added, grey, cut to regions,
// stencilled, and under and over opaque layers.
TEST(SoftRenderer, ShortcutsLeaveThePictureTheSame) {
    TempDir dir;
    const eng::desktop::AssetResolver assets = [&](const std::string& n) -> std::optional<std::string> {
        return (dir.path() / n).string();
    };
    const Sparse few = sparsePicture(dir.path(), "few.png", 180, 120, 200, true),
                 many = sparsePicture(dir.path(), "many.png", 150, 100, 9000, true),
                 all = sparsePicture(dir.path(), "all.png", 300, 240, 70000, true);
    const eng::TexturePtr cover = std::make_shared<eng::Texture2D>("cover.png", 64, 64, false);
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int i = 0; i < 64 * 64; ++i) static_cast<Uint32*>(s->pixels)[i] = 0xFF000000u | uint32_t(i * 7919);
        ASSERT_EQ(IMG_SavePNG(s, (dir.path() / "cover.png").string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    const BlendFunc blends[] = {BlendFunc::alphaNonPremultiplied(), BlendFunc::additive(),
                                BlendFunc{BlendFunc::DstColor, BlendFunc::Zero}};
    auto frame = [&](bool shortcuts) {
        // Bars above and below only, so that layers span whole bands.
        eng::desktop::SoftRenderer r(eng::Size(320, 200), assets, 4);
        r.setOutputSize(480, 311);
        r.takeShortcuts(shortcuts);
        r.frameStart(Color4B(10, 20, 30, 255));
        const Sparse* pics[] = {&few, &many, &all};
        for (int i = 0; i < 240; ++i) {
            const Sparse& p = *pics[i % 3];
            const float cx = float((i * 53) % 360) - 20, cy = float((i * 29) % 240) - 20;
            // Upright from a third of the picture's size to four times it, some mirrored; some leaning, some turned.
            const float s = 0.3f + float(i % 12) * 0.33f, hw = float(p.w) * s / 8, hh = float(p.h) * s / 8;
            const float sx = i % 4 == 1 ? -1.0f : 1.0f;
            Quad q{{{cx - sx * hw, cy - hh}, {cx + sx * hw, cy - hh}, {cx + sx * hw, cy + hh}, {cx - sx * hw, cy + hh}}};
            if (i % 9 == 7)  // leaning: each row reads other columns of the same picture row
                q = Quad{{{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw + hh, cy + hh}, {cx - hw + hh, cy + hh}}};
            if (i % 9 == 4) {
                const float a = float(i) * 0.41f;
                const Vec2 u{std::cos(a) * hw, std::sin(a) * hw}, v{-std::sin(a) * hh, std::cos(a) * hh};
                q = Quad{{{cx - u.x - v.x, cy - u.y - v.y}, {cx + u.x - v.x, cy + u.y - v.y},
                          {cx + u.x + v.x, cy + u.y + v.y}, {cx - u.x + v.x, cy - u.y + v.y}}};
            }
            // The whole picture, or one of its regions (as a sheet's frames are).
            const float fw = float(p.w), fh = float(p.h);
            const Rect region = i % 5 == 2 ? Rect(fw / 4, fh / 5, fw / 2, fh / 2) : i % 5 == 3 ? Rect(0, 0, fw / 3, fh) : Rect();
            Color4B tint(255, 255, 255, 255);
            if (i % 7 == 3) tint = Color4B(255, 255, 255, 140);
            if (i % 7 == 5) tint = Color4B(200, 90, 255, 220);
            if (i == 80) {
                r.beginStencil(false, 0.2f);
                r.drawTexture(many.tex, {}, Quad{{{40, 20}, {280, 20}, {280, 180}, {40, 180}}}, Color4B(255, 255, 255, 255),
                              BlendFunc::alphaNonPremultiplied(), false);
                r.endStencilMask();
            }
            if (i == 100)  // covers whole bands, but only where the stencil lets it
                r.drawTexture(cover, {}, Quad{{{0, 25}, {320, 25}, {320, 40}, {0, 40}}}, Color4B(255, 255, 255, 255),
                              BlendFunc::alphaNonPremultiplied(), false);
            if (i == 120) r.endStencil();
            if (i == 200)  // over whole bands, but blended
                r.drawTexture(cover, {}, Quad{{{0, 70}, {320, 70}, {320, 85}, {0, 85}}}, Color4B(255, 255, 255, 128),
                              BlendFunc::alphaNonPremultiplied(), false);
            if (i == 60 || i == 160) {
                // Opaque layers over every band they cross, one of them whole.
                r.drawTexture(cover, {}, Quad{{{0, 60}, {320, 60}, {320, 130}, {0, 130}}}, Color4B(255, 255, 255, 255),
                              BlendFunc::alphaNonPremultiplied(), false);
                r.drawPolygon({{0, 150}, {320, 150}, {320, 170}, {0, 170}}, Color4B(90, 60, 30, 255), 0, {});
                // As wide as the bands it crosses, but not over all of them.
                r.drawPolygon({{0, 20}, {320, 20}, {160, 45}}, Color4B(30, 90, 60, 255), 0, {});
            }
            r.drawTexture(p.tex, region, q, tint, blends[i % 11 == 10 ? 2 : i % 6 == 1 ? 1 : 0], i % 13 == 6);
        }
        r.flush();
        return framePixels(r);
    };
    const auto plain = frame(false);
    EXPECT_EQ(differing(frame(true), plain), 0u);
    size_t lit = 0;
    for (uint32_t p : plain) lit += (p & 0xFFFFFF) != 0x0A141E && (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, plain.size() / 3) << "the scene was drawn";
}

// A band whose draws are those its pixels show is not drawn again: a still
// frame draws nothing, and a frame after any change (kept from frame to
// frame in the same pixels) equals the same frame drawn whole.
TEST(SoftRenderer, OnlyBandsWhoseDrawsChangedAreDrawnAgain) {
    BusyScene scene;
    auto r = scene.renderer(4);
    busyFrame(*r, scene.tex, scene.other);
    const int bands = (r->height() + 7) / 8;
    EXPECT_EQ(r->bandsDrawn(), bands) << "the first frame is drawn whole";
    const auto first = framePixels(*r);
    busyFrame(*r, scene.tex, scene.other);
    EXPECT_EQ(r->bandsDrawn(), 0) << "a still frame draws nothing";
    EXPECT_TRUE(r->changedRows().empty());
    EXPECT_EQ(differing(framePixels(*r), first), 0u);

    const Change changes[] = {
        {"a sprite moved by a pixel", 37, {1, 0}},
        {"a sprite moved a hair (less than a pixel)", 38, {0.01f, 0}},
        {"a sprite moved across the band", 170, {70, 3}},
        {"a stencilled sprite moved", 230, {15, 2}},
        {"a sprite's tint", 41, {}, Color4B(10, 200, 30, 255)},
        {"a sprite's opacity", 42, {}, Color4B(uint8_t(42), 255, uint8_t(255 - 42), 17)},
        {"another picture", 90, {}, {0, 0, 0, 0}, true},
        {"a clip rectangle", -1, {}, {0, 0, 0, 0}, false, true},
        {"a stencil turned inside out", -1, {}, {0, 0, 0, 0}, false, false, true},
        {"the clear colour", -1, {}, {0, 0, 0, 0}, false, false, false, true},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        busyFrame(*r, scene.tex, scene.other, ch);
        EXPECT_GT(r->bandsDrawn(), 0);
        // A stencil's marks reach every band, the clear colour covers them all.
        if (!ch.otherClear && !ch.invertStencil) EXPECT_LT(r->bandsDrawn(), bands);
        EXPECT_EQ(differing(framePixels(*r), scene.fresh(ch)), 0u);
        int rows = 0;
        for (auto [y0, y1] : r->changedRows()) {
            EXPECT_LT(y0, y1);
            rows += y1 - y0;
        }
        EXPECT_LE(rows, r->bandsDrawn() * 8);
        EXPECT_GT(rows, (r->bandsDrawn() - 1) * 8);
        // And back: the bands the change touched are drawn as they were.
        busyFrame(*r, scene.tex, scene.other);
        EXPECT_EQ(differing(framePixels(*r), first), 0u);
    }
    // Pixels touched from outside (a window shown again) are all drawn again.
    r->redrawAll();
    busyFrame(*r, scene.tex, scene.other);
    EXPECT_EQ(r->bandsDrawn(), bands);
}
// Pictures no frame draws any more give their pixels back: one only the
// cache holds after two seconds undrawn, one a node still holds (a hidden
// screen's) after half a minute; drawn again, each is read again and looks
// the same. One drawn every frame stays.
TEST(SoftRenderer, UndrawnPicturesAreReleasedAndReadAgainWhenDrawn) {
    BusyScene scene;
    eng::desktop::SoftRenderer r(eng::Size(64, 64), scene.assets, 2);
    auto alone = noisePicture(scene.dir.path(), "alone.png"), hidden = noisePicture(scene.dir.path(), "hidden.png", 40),
         shown = noisePicture(scene.dir.path(), "shown.png", 80);
    const eng::TexturePtr heldByANode = hidden;
    auto frame = [&](bool all) {
        r.frameStart();
        const Quad q{{{0, 0}, {64, 0}, {64, 64}, {0, 64}}};
        if (all) {
            r.drawTexture(alone, {}, q, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(), false);
            r.drawTexture(hidden, {}, q, Color4B(255, 255, 255, 255), BlendFunc::alphaNonPremultiplied(), false);
        }
        r.drawTexture(shown, {}, Quad{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}}, Color4B(255, 255, 255, 255),
                      BlendFunc::alphaNonPremultiplied(), false);
        r.flush();
    };
    frame(true);
    const auto first = framePixels(r);
    ASSERT_NE(alone->backendData, nullptr);
    int n = 0;
    for (; n < int(eng::desktop::SoftRenderer::kAloneFrames) + 64; ++n) frame(false);
    EXPECT_EQ(alone->backendData, nullptr);
    EXPECT_NE(hidden->backendData, nullptr);
    for (; n < int(eng::desktop::SoftRenderer::kUndrawnFrames) + 64; ++n) frame(false);
    EXPECT_EQ(hidden->backendData, nullptr);
    EXPECT_NE(shown->backendData, nullptr);
    frame(true);
    EXPECT_EQ(differing(framePixels(r), first), 0u);
}

// A picture asked for on a loader thread comes decoded while a renderer that
// can take it lives: drawn, it reads no file (here the file is gone by then).
TEST(SoftRenderer, PicturesQueuedOnTheLoaderThreadArriveDecoded) {
    BusyScene scene;
    eng::Engine::Options o;
    o.clock = std::make_shared<eng::ManualClock>();
    o.assetDirs = {scene.dir.path()};
    eng::LogCapture logs;
    eng::Engine engine(o);
    noisePicture(scene.dir.path(), "early.png");
    auto loaded = [&](eng::ResourceThreadHelper& loader) {
        loader.addLoadingQueue(0, eng::ResourceThreadHelper::kTexture, "early.png");
        EXPECT_TRUE(loader.waitIdle(std::chrono::seconds(10)));
        auto l = loader.getLoadedQueue();
        EXPECT_TRUE(l.has_value());
        return l ? std::any_cast<eng::TexturePtr>(l->resource) : nullptr;
    };
    {
        eng::ResourceThreadHelper loader;
        auto tex = loaded(loader);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->backendData, nullptr) << "no renderer to decode for";
    }
    engine.director().getTextureCache().removeAllTextures();
    auto decodes = scene.renderer(2);  // a renderer that takes decoded pictures
    eng::ResourceThreadHelper loader;
    auto tex = loaded(loader);
    ASSERT_NE(tex, nullptr);
    EXPECT_NE(tex->backendData, nullptr);
    auto drawn = [&](const eng::TexturePtr& t) {
        auto out = scene.renderer(2);
        out->frameStart();
        out->drawTexture(t, {}, Quad{{{0, 0}, {320, 0}, {320, 200}, {0, 200}}}, Color4B(255, 255, 255, 255),
                         BlendFunc::alphaNonPremultiplied(), false);
        out->flush();
        return framePixels(*out);
    };
    const auto fromFile = drawn(std::make_shared<eng::Texture2D>("early.png", 37, 23, false));
    fs::remove(scene.dir.path() / "early.png");
    EXPECT_EQ(differing(drawn(tex), fromFile), 0u);
    EXPECT_EQ(logs.count("placeholder"), 0u) << "the picture was not read at the draw";
}

// A resized window: the next frame takes the new size and letterboxes into it.
TEST(SoftRenderer, OutputSizeIsTakenAtTheNextFrame) {
    eng::desktop::SoftRenderer r(eng::Size(200, 100), {}, 2);
    r.setOutputSize(400, 300);
    r.frameStart(Color4B(0, 0, 255, 255));
    r.flush();
    EXPECT_EQ(r.width(), 400);
    EXPECT_EQ(r.pixels()[10 * 400 + 200] & 0xFFFFFF, 0u);        // bar
    EXPECT_EQ(r.pixels()[150 * 400 + 200] & 0xFFFFFF, 0xFFu);    // design area
    r.setOutputSize(300, 100);
    r.frameStart(Color4B(0, 255, 0, 255));
    r.drawPolygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, Color4B(255, 0, 0, 255), 0, {});
    r.flush();
    ASSERT_EQ(r.width(), 300);
    ASSERT_EQ(r.height(), 100);
    EXPECT_EQ(r.letterbox().scale, 1.0f);
    EXPECT_EQ(r.pixels()[50 * 300 + 10] & 0xFFFFFF, 0u);          // bar at the left
    EXPECT_EQ(r.pixels()[50 * 300 + 100] & 0xFFFFFF, 0xFF0000u);  // the shape
    EXPECT_EQ(r.pixels()[50 * 300 + 200] & 0xFFFFFF, 0x00FF00u);  // cleared
}

// Drawing into a window's pixels, then back into frames of its own; a size
// asked for after the target is the renderer's own frame, never the target's
// pixels overrun.
TEST(SoftRenderer, TargetPixelsAreDrawnWithinTheirBounds) {
    eng::desktop::SoftRenderer r(eng::Size(200, 100), {}, 3);
    const uint32_t guard = 0x12345678u;
    std::vector<uint32_t> window(size_t(120) * 60 + 400 * 300, guard);  // 100 x 60 at a pitch of 120, then more
    r.setTarget(window.data(), 100, 60, 120);
    r.frameStart(Color4B(0, 0, 255, 255));
    r.drawPolygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, Color4B(255, 0, 0, 255), 0, {});
    r.flush();
    EXPECT_EQ(r.pixels(), window.data());
    EXPECT_EQ(window[30 * 120 + 50], 0xFFFF0000u);
    EXPECT_EQ(window[30 * 120 + 110], guard) << "beyond the row, within the pitch";
    EXPECT_EQ(window[60 * 120], guard);
    // A bigger output without a new target: its own frame.
    r.setOutputSize(400, 300);
    r.frameStart(Color4B(0, 0, 255, 255));
    r.drawPolygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, Color4B(0, 255, 0, 255), 0, {});
    r.flush();
    EXPECT_NE(r.pixels(), window.data());
    ASSERT_EQ(r.width(), 400);
    EXPECT_EQ(r.pixels()[150 * r.pitch() + 200], 0xFF00FF00u);
    EXPECT_EQ(window[30 * 120 + 50], 0xFFFF0000u) << "the old target is left alone";
    for (size_t i = size_t(120) * 60; i < window.size(); ++i) ASSERT_EQ(window[i], guard) << i;
}

// The engine's textures may outlive the SDL renderer that drew them.
TEST(DesktopRendererLife, TexturesOutlivingTheRendererAreSafe) {
    TempDir dir;
    eng::TexturePtr tex = std::make_shared<eng::Texture2D>("none.png", 8, 8, true);
    for (int round = 0; round < 2; ++round) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
        {
            eng::desktop::SdlRenderer r(sdl, eng::Size(64, 64), {});
            r.frameStart();
            r.drawTexture(tex, {}, Quad{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}}, Color4B(255, 255, 255, 255),
                          BlendFunc::alphaNonPremultiplied(), false);
            r.flush();
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(s);
        EXPECT_NE(tex->backendData, nullptr);  // stale, and drawn anew by the next renderer
        // The rasteriser's pictures are plain memory, good for any renderer after it.
        {
            eng::desktop::SoftRenderer soft(eng::Size(64, 64), {}, 2);
            soft.drawTexture(tex, {}, Quad{{{0, 0}, {8, 0}, {8, 8}, {0, 8}}}, Color4B(255, 255, 255, 255),
                             BlendFunc::alphaNonPremultiplied(), false);
            soft.flush();
            EXPECT_NE(soft.pixels()[60 * 64 + 4] & 0xFFFFFF, 0u);
        }
    }
    tex.reset();  // frees nothing that is gone
}
#endif
