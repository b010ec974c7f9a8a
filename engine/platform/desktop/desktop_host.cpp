// The desktop frame host: one SDL window, the fixed-step loop, the mouse as
// the one touch and the device keys.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop_host.hpp"
#include "engine/desktop.hpp"
#include "sdl_renderer.hpp"
#include "soft_renderer.hpp"
#include "x11_watch.hpp"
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

// An OpenGL implementation that draws on the CPU (Mesa's llvmpipe and the like).
static bool softwareGlName(const std::string& s) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (s.find(soft) != std::string::npos) return true;
    return false;
}

// GL_RENDERER of a renderer on OpenGL (its context current); empty otherwise.
static std::string glRendererOf(const SDL_RendererInfo& info) {
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// The name of a software OpenGL under a renderer on OpenGL; empty otherwise.
static std::string softwareGl(const SDL_RendererInfo& info) {
    std::string s = glRendererOf(info);
    return softwareGlName(s) ? s : std::string();
}

// Whether SDL's accelerated renderer would draw on a GPU is learnt in a child
// process: making it loads the OpenGL driver, and a software one (llvmpipe)
// stays in the process that loaded it with some thirty threads and 70 MB.
// The child is this very program, started again with kProbeVariable set: it
// answers on its standard output before any of the program's own code runs.
namespace {

constexpr const char* kProbeVariable = "DORI_RENDERER_PROBE";
constexpr int kProbeTimeoutMs = 5000;

// One line: "accelerated <tab> SDL's renderer name <tab> GL_RENDERER", or "none".
[[noreturn]] void answerProbe() {
    std::string line = "none\n";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (r && SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
            line = std::string("accelerated\t") + (info.name ? info.name : "?") + "\t" + glRendererOf(info) + "\n";
    }
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(1, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    _exit(0);
}

[[maybe_unused]] const bool probeChild = [] {
    if (std::getenv(kProbeVariable)) answerProbe();
    return false;
}();

struct Probe {
    pid_t pid = -1;
    int fd = -1;
};

// Starts the child; nothing when it cannot be started.
std::optional<Probe> startProbe() {
    char exe[4096];
    const ssize_t len = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len <= 0) return std::nullopt;
    exe[len] = 0;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back(std::string(kProbeVariable) + "=1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {exe, nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    // The driver's own complaints are no business of the player's terminal.
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe, &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return Probe{pid, fds[0]};
}

std::optional<ProbeAnswer> finishProbe(const Probe& p) {
    std::string text;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd pfd{p.fd, POLLIN, 0};
        if (left <= 0 || ::poll(&pfd, 1, int(left)) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(p.fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    ::close(p.fd);
    int status = 0;
    if (::waitpid(p.pid, &status, WNOHANG) == 0) {
        ::kill(p.pid, SIGKILL);
        ::waitpid(p.pid, &status, 0);
    }
    if (text.empty() || text.back() != '\n') return std::nullopt;
    text.pop_back();
    if (text == "none") return ProbeAnswer{};
    const size_t a = text.find('\t'), b = a == std::string::npos ? a : text.find('\t', a + 1);
    if (text.compare(0, a, "accelerated") != 0 || b == std::string::npos) return std::nullopt;
    ProbeAnswer ans;
    ans.renderer = text.substr(a + 1, b - a - 1);
    ans.gl = text.substr(b + 1);
    ans.gpu = !softwareGlName(ans.gl);
    return ans;
}

}  // namespace

std::optional<ProbeAnswer> probeRenderer() {
    auto p = startProbe();
    return p ? finishProbe(*p) : std::nullopt;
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
    DesktopHost(Engine& e, SDL_Window* w, SDL_Renderer* r, std::string rendererName)
        : engine_(e), window_(w), sdl_(r), rendererName_(std::move(rendererName)),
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
        if (x11::displayLost()) {
            // Every call on a dead connection would fail: what SDL holds of
            // the window goes with the process. The rasteriser holds only memory.
            if (soft_) renderer_.reset();
            else (void)renderer_.release();
            x11::unwatch();
            return;
        }
        // Textures are freed with the SDL renderer; the engine's cache keeps
        // only handles that know the renderer is gone.
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        // A window destroyed from outside answers its own destruction with an error.
        x11::settle();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        x11::unwatch();
    }

    int threads() const { return soft_ ? soft_->threads() : 0; }
    const std::string& rendererName() const { return rendererName_; }
    void setRendererName(std::string n) { rendererName_ = std::move(n); }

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
        if (x11::displayLost()) return false;
        // The back buffer is gone after a present: draw the current state again.
        startFrame();
        if (auto* scene = engine_.director().getRunningScene(); scene && scene->isVisible())
            engine_.director().drawScene(*renderer_);
        renderer_->flush();
        bool ok = renderer_->saveScreenshot(file);
        // Asked from inside a frame (the remote console answers there), the
        // frame draws itself afresh and presents.
        // The picture drawn here is already in the window's surface, so the next present sends it whole.
        if (inFrame_) {
            presentAll_ = true;
            startFrame();
        } else {
            present();
        }
        if (ok) notice(strfmt("screenshot written to %s", file.c_str()));
        return ok;
    }

private:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxCatchUp = 5;

    bool done() const { return closed_ || engine_.director().isEnded(); }

    // The window destroyed from outside or the X server gone: the game ends
    // as it does when the window is closed.
    void checkWindow() {
        if (closed_ || !x11::windowGone()) return;
        touch_.cancel();
        closed_ = true;
        engine_.director().end();
    }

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
        inFrame_ = true;
        engine_.director().mainLoop(kStep, draw ? renderer_.get() : nullptr);
        inFrame_ = false;
        if (draw) renderer_->flush();
    }

    void present() {
        if (x11::windowGone()) return;
        if (sdl_) {
            SDL_RenderPresent(sdl_);
            return;
        }
        if (targeted_ && !presentAll_) {
            // Only the rows the frame changed go to the window; a still frame sends nothing.
            rects_.clear();
            for (auto [y0, y1] : soft_->changedRows()) rects_.push_back(SDL_Rect{0, y0, soft_->width(), y1 - y0});
            if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
            return;
        }
        presentAll_ = false;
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
        while (!x11::displayLost() && SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_SYSWMEVENT: x11::look(ev.syswm.msg); break;
                case SDL_QUIT:
                    touch_.cancel();
                    closed_ = true;
                    engine_.director().end();
                    break;
                case SDL_WINDOWEVENT:
                    // The window's pixels were lost or shown anew: all of them drawn and sent again.
                    if (soft_ && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                  ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                  ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                                  ev.window.event == SDL_WINDOWEVENT_RESTORED)) {
                        soft_->redrawAll();
                        presentAll_ = true;
                    }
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
        checkWindow();
    }

    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    std::string rendererName_;
    SoftRenderer* soft_ = nullptr;
    bool targeted_ = false;
    bool inFrame_ = false;
    bool presentAll_ = true;
    std::vector<SDL_Rect> rects_;
    std::unique_ptr<DesktopRenderer> renderer_;
    MouseTouch touch_;
    bool closed_ = false;
};

}  // namespace
}  // namespace desktop

namespace {

// The last steps of every window: its X connection watched, and a full
// screen where no window manager makes one.
void finishWindow(SDL_Window* win, const DesktopOptions& opts) {
    desktop::x11::watch(win);
    if (opts.fullscreen && desktop::x11::noWindowManager(win)) desktop::x11::coverDisplay(win);
}

std::unique_ptr<FrameHost> rasteriserHost(Engine& engine, SDL_Window* win, const DesktopOptions& opts,
                                          const std::string& why) {
    finishWindow(win, opts);
    int ow = 0, oh = 0;
    SDL_GetWindowSizeInPixels(win, &ow, &oh);
    auto host = std::make_unique<desktop::DesktopHost>(engine, win, nullptr, std::string());
    const std::string detail = strfmt("%d threads%s%s", host->threads(), why.empty() ? "" : "; ", why.c_str());
    host->setRendererName("the engine's rasteriser (" + detail + ")");
    notice(strfmt("desktop: window %dx%d, renderer software (%s)", ow, oh, detail.c_str()));
    return host;
}

}  // namespace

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
    // A renderer named by SDL_RENDER_DRIVER is taken as it is. An X server
    // without direct rendering (Xvfb, a remote display) can only give a
    // software OpenGL. Otherwise a child process tells whether a GPU draws,
    // while this one opens its window.
    const char* renderDriver = std::getenv("SDL_RENDER_DRIVER");
    const bool driverNamed = renderDriver && *renderDriver;
    const bool noGpu =
        !driverNamed && (driver == "dummy" || (driver == "x11" && !desktop::x11::serverMayDrawOnGpu()));
    std::optional<desktop::Probe> probe = driverNamed || noGpu ? std::nullopt : desktop::startProbe();
    auto probeAnswer = [&]() -> std::optional<desktop::ProbeAnswer> {
        if (!probe) return std::nullopt;
        auto a = desktop::finishProbe(*probe);
        probe.reset();
        return a;
    };
    struct Reap {
        std::function<void()> fn;
        ~Reap() { fn(); }
    } reap{[&] { (void)probeAnswer(); }};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(opts.width, 1), h = std::max(opts.height, 1);
    SDL_Window* win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        notice(strfmt("desktop: cannot open a window (%s): running headless", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // No GPU: the engine's own rasteriser, on every core, is several times
    // faster than SDL's software renderer or a software OpenGL, and holds
    // half their memory.
    if (noGpu)
        return rasteriserHost(engine, win, opts,
                              driver == "x11" ? "the X server offers no direct rendering" : "no GPU behind " + driver);
    const std::optional<desktop::ProbeAnswer> probed = probeAnswer();
    if (probed && !probed->gpu) {
        return rasteriserHost(engine, win, opts,
                              probed->gl.empty() ? (probed->renderer.empty() ? "no accelerated renderer" : "")
                                                 : "OpenGL would be " + probed->gl);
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
    // Only when the child could not tell is a software OpenGL found here,
    // after it has been loaded.
    const std::string gl = driverNamed ? std::string() : desktop::softwareGl(info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) || !gl.empty()) {
        SDL_DestroyRenderer(r);
        if (!gl.empty()) {
            // A window an OpenGL renderer has had is made anew for the window surface.
            SDL_DestroyWindow(win);
            win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
            if (!win) {
                notice(strfmt("desktop: cannot open a window (%s): running headless", SDL_GetError()));
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return nullptr;
            }
        }
        return rasteriserHost(engine, win, opts, gl.empty() ? "" : "OpenGL would be " + gl);
    }
    finishWindow(win, opts);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const std::string glName = desktop::glRendererOf(info);
    std::string name = info.name ? info.name : "?";
    if (!glName.empty()) name += " (" + glName + ")";
    notice(strfmt("desktop: window %dx%d, renderer %s", ow, oh, name.c_str()));
    return std::make_unique<desktop::DesktopHost>(engine, win, r, "SDL's " + name);
}

std::string desktopRenderer(const FrameHost& host) {
    auto* d = dynamic_cast<const desktop::DesktopHost*>(&host);
    return d ? d->rendererName() : std::string();
}

}  // namespace eng
