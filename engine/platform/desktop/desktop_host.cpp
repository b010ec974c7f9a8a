// The desktop frame host: one SDL window, the fixed-step loop, the mouse as
// the one touch and the device keys.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "desktop_host.hpp"
#include "engine/desktop.hpp"
#include "sdl_renderer.hpp"
#include "soft_renderer.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace eng {
namespace desktop {

int keyCodeFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_F10:
        case SDLK_MENU: return KeyCode::Menu;
        case SDLK_SPACE: return KeyCode::Space;
        default: return -1;
    }
}

void MouseTouch::down(Vec2 p, bool inside) {
    if (active_ || !inside) return;
    active_ = true;
    last_ = p;
    sink_(TouchPhase::Began, p);
}

void MouseTouch::move(Vec2 p) {
    if (!active_ || p == last_) return;
    last_ = p;
    sink_(TouchPhase::Moved, p);
}

void MouseTouch::up(Vec2 p) {
    if (!active_) return;
    active_ = false;
    last_ = p;
    sink_(TouchPhase::Ended, p);
}

// The name of an OpenGL implementation that draws on the CPU (Mesa's
// llvmpipe and the like), for a renderer on OpenGL; empty otherwise.
static std::string softwareGl(const SDL_RendererInfo& info) {
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return {};
    std::string s(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (s.find(soft) != std::string::npos) return s;
    return {};
}

void MouseTouch::cancel() {
    if (!active_) return;
    active_ = false;
    sink_(TouchPhase::Cancelled, last_);
}

namespace {

class DesktopHost : public FrameHost {
public:
    // With no SDL renderer the frames are drawn on the CPU into the window's surface.
    DesktopHost(Engine& e, SDL_Window* w, SDL_Renderer* r)
        : engine_(e), window_(w), sdl_(r),
          touch_([&e](TouchPhase ph, Vec2 p) { e.director().getEventDispatcher().dispatchTouch(ph, 0, p); }) {
        AssetResolver assets = [&e](const std::string& name) -> std::optional<std::string> {
            auto p = e.files().fullPath(name);
            if (!p) return std::nullopt;
            return p->string();
        };
        if (sdl_) {
            renderer_ = std::make_unique<SdlRenderer>(sdl_, e.director().getWinSize(), assets);
        } else {
            auto soft = std::make_unique<SoftRenderer>(e.director().getWinSize(), assets);
            soft_ = soft.get();
            renderer_ = std::move(soft);
        }
    }

    ~DesktopHost() override {
        touch_.cancel();
        // Textures are freed with the SDL renderer; the engine's cache keeps
        // only handles that know the renderer is gone.
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int threads() const { return soft_ ? soft_->threads() : 0; }

    double frameTime() const override { return kStep; }
    bool isHeadless() const override { return false; }

    void step() override {
        pollEvents();
        if (done()) return;
        frame(true);
        present();
    }

    void runFor(double seconds) override { run(int64_t(std::llround(seconds / kStep))); }
    void runUntilEnded() override { run(-1); }

    bool saveScreenshot(const std::string& file) override {
        // The back buffer is gone after a present: draw the current state again.
        startFrame();
        if (auto* scene = engine_.director().getRunningScene(); scene && scene->isVisible())
            engine_.director().drawScene(*renderer_);
        renderer_->flush();
        bool ok = renderer_->saveScreenshot(file);
        present();
        if (ok) notice(strfmt("screenshot written to %s", file.c_str()));
        return ok;
    }

private:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxCatchUp = 5;

    bool done() const { return closed_ || engine_.director().isEnded(); }

    void outputSize(int& w, int& h) const {
        if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
        else SDL_GetWindowSizeInPixels(window_, &w, &h);
    }

    // The rasteriser draws straight into the window's surface where it has
    // 32-bit pixels (X11's has), so presenting copies nothing more.
    void startFrame() {
        if (soft_) {
            SDL_Surface* ws = SDL_GetWindowSurface(window_);
            const Uint32 f = ws ? ws->format->format : 0;
            targeted_ = ws && !SDL_MUSTLOCK(ws) && ws->pitch % 4 == 0 &&
                        (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888);
            if (targeted_) {
                soft_->setTarget(static_cast<uint32_t*>(ws->pixels), ws->w, ws->h, ws->pitch / 4);
            } else {
                int w = 1, h = 1;
                outputSize(w, h);
                soft_->setTarget(nullptr, 0, 0, 0);
                soft_->setOutputSize(w, h);
            }
        }
        renderer_->frameStart();
    }

    void frame(bool draw) {
        if (draw) startFrame();
        engine_.director().mainLoop(kStep, draw ? renderer_.get() : nullptr);
        if (draw) renderer_->flush();
    }

    void present() {
        if (sdl_) {
            SDL_RenderPresent(sdl_);
            return;
        }
        if (!targeted_) {
            SDL_Surface* ws = SDL_GetWindowSurface(window_);
            if (!ws) return;
            if (SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(soft_->pixels()),
                                                                      soft_->width(), soft_->height(), 32,
                                                                      soft_->pitch() * 4, SDL_PIXELFORMAT_ARGB8888)) {
                SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(src, nullptr, ws, nullptr);
                SDL_FreeSurface(src);
            }
        }
        SDL_UpdateWindowSurface(window_);
    }

    // A stepped run (a console script) plays as it does headless: its steps
    // follow each other at once, without waiting for the wall clock. The
    // window shows a frame whenever one of the wall clock's has passed, and
    // the run's last.
    void runStepped(int64_t steps) {
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 shown = SDL_GetPerformanceCounter();
        for (int64_t i = 0; !done() && (steps < 0 || i < steps); ++i) {
            pollEvents();
            if (done()) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            const bool draw = i + 1 == steps || double(now - shown) / freq >= kStep;
            frame(draw);
            if (draw) {
                present();
                shown = now;
            }
        }
    }

    // Fixed steps against the wall clock; a slow frame is caught up by at
    // most a few steps, so the game slows down rather than spiralling.
    void run(int64_t steps) {
        if (engine_.steppedTime) return runStepped(steps);
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double acc = kStep;  // the first frame right away
        int64_t done_steps = 0;
        while (!done() && (steps < 0 || done_steps < steps)) {
            Uint64 now = SDL_GetPerformanceCounter();
            acc += double(now - last) / freq;
            last = now;
            if (acc < kStep) {
                pollEvents();
                double wait = (kStep - acc) * 1000;
                if (wait >= 1) SDL_Delay(Uint32(wait));
                continue;
            }
            int n = int(std::min(acc / kStep, double(kMaxCatchUp)));
            if (steps >= 0) n = int(std::min<int64_t>(n, steps - done_steps));
            acc = std::min(acc - n * kStep, kStep);
            for (int i = 0; i < n && !done(); ++i) {
                pollEvents();
                if (done()) break;
                frame(i == n - 1);
                ++done_steps;
            }
            present();
        }
    }

    Vec2 designPoint(int wx, int wy) const {
        // Mouse positions are in window points; the output may have more pixels.
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        outputSize(ow, oh);
        float sx = ww > 0 ? float(ow) / float(ww) : 1, sy = wh > 0 ? float(oh) / float(wh) : 1;
        Letterbox lb = Letterbox::fit(engine_.director().getWinSize(), ow, oh);
        return lb.toDesign(float(wx) * sx, float(wy) * sy);
    }

    void pollEvents() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    touch_.cancel();
                    closed_ = true;
                    engine_.director().end();
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_HIDDEN ||
                        ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        touch_.cancel();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        Vec2 p = designPoint(ev.button.x, ev.button.y);
                        touch_.down(p, Letterbox{engine_.director().getWinSize()}.inDesignArea(p));
                    }
                    break;
                case SDL_MOUSEMOTION: touch_.move(designPoint(ev.motion.x, ev.motion.y)); break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) touch_.up(designPoint(ev.button.x, ev.button.y));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (ev.key.repeat) break;
                    int code = keyCodeFor(ev.key.keysym.sym);
                    if (code >= 0) engine_.director().getEventDispatcher().dispatchKey(code, ev.type == SDL_KEYDOWN);
                    break;
                }
                default: break;
            }
        }
    }

    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    SoftRenderer* soft_ = nullptr;
    bool targeted_ = false;
    std::unique_ptr<DesktopRenderer> renderer_;
    MouseTouch touch_;
    bool closed_ = false;
};

}  // namespace
}  // namespace desktop

std::unique_ptr<FrameHost> createDesktopHost(Engine& engine, const DesktopOptions& opts) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The software renderer's frames go to the window as they are: by default
    // SDL presents them through an OpenGL texture, which without a GPU is a
    // second software pass per frame and some 90 MB of driver memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL would fall back to its invisible drivers by itself; those count as
    // no display unless asked for by name (tests do).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool named = asked && *asked;
    if (!named && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        notice("desktop: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        notice(strfmt("desktop: no display available (%s): running headless", SDL_GetError()));
        return nullptr;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!named && (driver == "offscreen" || driver == "dummy")) {
        notice(strfmt("desktop: no display available (only the %s video driver): running headless", driver.c_str()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(opts.width, 1), h = std::max(opts.height, 1);
    SDL_Window* win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        notice(strfmt("desktop: cannot open a window (%s): running headless", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        notice(strfmt("desktop: cannot draw into the window (%s): running headless", SDL_GetError()));
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const char* renderDriver = std::getenv("SDL_RENDER_DRIVER");
    const bool driverNamed = renderDriver && *renderDriver;
    const std::string gl = driverNamed ? std::string() : desktop::softwareGl(info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) || !gl.empty()) {
        // No GPU: the engine's own rasteriser, on every core, is several times
        // faster than SDL's software renderer or a software OpenGL, and holds
        // half their memory. A window an OpenGL renderer has had is made anew
        // for the window surface.
        SDL_DestroyRenderer(r);
        if (!gl.empty()) {
            SDL_DestroyWindow(win);
            win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
            if (!win) {
                notice(strfmt("desktop: cannot open a window (%s): running headless", SDL_GetError()));
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return nullptr;
            }
        }
        auto host = std::make_unique<desktop::DesktopHost>(engine, win, nullptr);
        notice(strfmt("desktop: window %dx%d, renderer software (%d threads%s%s)", ow, oh, host->threads(),
                   gl.empty() ? "" : "; OpenGL would be ", gl.c_str()));
        return host;
    }
    notice(strfmt("desktop: window %dx%d, renderer %s", ow, oh, info.name ? info.name : "?"));
    return std::make_unique<desktop::DesktopHost>(engine, win, r);
}

}  // namespace eng
