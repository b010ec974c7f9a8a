// A busy frame on the desktop renderer: 600 alpha sprites and 50 labels at
// 1136 x 640 on SDL's software renderer (in a window when a display exists,
// else in SDL's memory-only video driver).
#ifdef DORI_HAVE_DESKTOP
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "../engine/platform/desktop/sdl_renderer.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace fs = std::filesystem;

namespace {

// A label-like node: one line of text in a named font.
class TextNode : public eng::Node {
public:
    std::string text;
    void draw(eng::Renderer& r, const eng::Affine& toWorld) override {
        // The corners run (0,0), (w,0), (w,h), (0,h), each taken through the node's transform, so
        // position, scale and rotation all reach the text. The size is the one given to
        // setContentSize.
        eng::Quad q{{toWorld.apply({0, 0}), toWorld.apply({size_.width, 0}), toWorld.apply({size_.width, size_.height}),
                     toWorld.apply({0, size_.height})}};
        r.drawText(text, "微软雅黑", 20, q, eng::Color4B(255, 255, 255, 255), 1);
    }
};

// A soft round sprite: alpha falls off towards the edge.
void writeBall(const fs::path& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the midpoint of the pixel indices 0 to 63. Pixel (31,31) gets d of about
            // 0.02 and alpha 254, while the corner (0,0) gets d of about 1.39, where the test for
            // d >= 1 keeps the alpha at 0 instead of letting it go negative.
            float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
            Uint32 a = d >= 1 ? 0 : Uint32(255 * (1 - d * d));
            // The pitch is in bytes and may include padding, so the row step in 4-byte pixels is
            // taken from it and not from the width.
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = (a << 24) | (255u << 16) | (200u << 8) | 80u;
        }
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
}

void BM_DesktopFrame600Sprites50Labels(benchmark::State& state) {
    bool display = std::getenv("DISPLAY") != nullptr;
    // SDL reads this variable when the video subsystem starts, so it has to be set before
    // SDL_InitSubSystem.
    if (!display) setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver");
        return;
    }
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 1136, 640, 0);
    // A failed window also leaves the renderer null, so the one check below covers both failures.
    SDL_Renderer* sdl = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!sdl) {
        state.SkipWithError("no window");
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    fs::path dir = fs::temp_directory_path() / ("dorivuraver-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    writeBall(dir / "ball.png");
    {
        // Everything in this block, the SdlRenderer included, is destroyed before the SDL renderer
        // and window it draws with.
        eng::LogCapture quiet;
        eng::Engine::Options o;
        o.assetDirs = {dir};
        eng::Engine engine(o);
        auto scene = eng::Scene::create();
        for (int i = 0; i < 600; ++i) {
            auto s = eng::Sprite::create("ball.png");
            // 97 shares no factor with 1136, nor 61 with 640, so no two of the 600 sprites have
            // the same x or the same y. Sprite 12 lands at (28, 92).
            s->setPosition(float((i * 97) % 1136), float((i * 61) % 640));
            // The opacity runs from 128 to 255, which just fits the uint8_t.
            s->setOpacity(uint8_t(128 + (i % 128)));
            scene->addChild(s);
        }
        for (int i = 0; i < 50; ++i) {
            auto t = std::make_shared<TextNode>();
            t->text = "得分 " + std::to_string(i * 137);
            t->setContentSize(eng::Size(160, 30));
            // Seven columns of 160 fill 1120 of the 1136 units, so labels in a row touch without
            // overlapping. The last one, 49, is in column 0 of row 7, at y 570.
            t->setPosition(float((i % 7) * 160), float((i / 7) * 80 + 10));
            scene->addChild(t);
        }
        engine.director().runWithScene(scene);
        engine.director().mainLoop(1.0 / 60);
        eng::desktop::SdlRenderer r(sdl, engine.director().getWinSize(), [&](const std::string& n) -> std::optional<std::string> {
            auto p = engine.files().fullPath(n);
            if (!p) return std::nullopt;
            return p->string();
        });
        // Only drawing and presenting are timed. The main loop is not stepped here, so every pass
        // draws the scene as the single step above left it.
        for (auto _ : state) {
            r.frameStart();
            engine.director().drawScene(r);
            r.flush();
            SDL_RenderPresent(sdl);
        }
        state.SetLabel(display ? "software renderer, X window" : "software renderer, no display");
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!display) unsetenv("SDL_VIDEODRIVER");
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DesktopFrame600Sprites50Labels)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
