#include "x11_watch.hpp"

#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>

#include "engine/log.hpp"

#ifdef DORI_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace eng::desktop::x11 {

#ifdef DORI_HAVE_X11
namespace {

struct Watched {
    Display* display = nullptr;
    ::Window window = 0;
    XErrorHandler oldError = nullptr;
    XIOErrorHandler oldIo = nullptr;
    int logged = 0;
};
Watched& watched() {
    static Watched w;
    return w;
}
std::atomic<bool> lost{false}, gone{false};

bool x11Window(SDL_Window* w, Display*& d, ::Window& xw) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    d = info.info.x11.display;
    xw = info.info.x11.window;
    return d && xw;
}

// Xlib's default ends the process from inside whatever call met the error,
// with the game in the middle of a frame. An error about our own window means
// it is gone; any other is logged, and the game goes on.
int onError(Display* d, XErrorEvent* e) {
    auto& w = watched();
    const bool ours = w.window && e->resourceid == w.window &&
                      (e->error_code == BadWindow || e->error_code == BadDrawable);
    if (ours && !gone.exchange(true)) notice("desktop: the window was destroyed from outside; the game ends");
    if (!ours && w.logged < 8) {
        ++w.logged;
        char text[256] = "";
        XGetErrorText(d, e->error_code, text, sizeof text);
        notice(strfmt("desktop: X error %s (request %d.%d, resource 0x%lx); going on", text, int(e->request_code),
                   int(e->minor_code), e->resourceid));
    }
    return 0;
}

int onIoError(Display*) {
    if (!lost.exchange(true)) notice("desktop: the connection to the X server was lost; the game ends");
    gone = true;
    return 0;
}

// Called after onIoError for the watched display. Returning (instead of
// Xlib's exit) leaves the connection marked dead: later calls on it do
// nothing, and the host ends the game at its next look.
void onIoExit(Display*, void*) {}

}  // namespace

void watch(SDL_Window* win) {
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11Window(win, d, xw)) return;
    auto& w = watched();
    if (!w.display) {
        w.oldError = XSetErrorHandler(onError);
        w.oldIo = XSetIOErrorHandler(onIoError);
    }
    w.display = d;
    w.window = xw;
    w.logged = 0;
    lost = false;
    gone = false;
    XSetIOErrorExitHandler(d, onIoExit, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void settle() {
    auto& w = watched();
    if (w.display && !lost) XSync(w.display, False);
}

void unwatch() {
    auto& w = watched();
    if (!w.display) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    // SDL puts back Xlib's handler as it closes the display; ours stay only
    // where nobody has replaced them since.
    if (XErrorHandler now = XSetErrorHandler(w.oldError); now != onError) XSetErrorHandler(now);
    if (XIOErrorHandler now = XSetIOErrorHandler(w.oldIo); now != onIoError) XSetIOErrorHandler(now);
    w = Watched{};
}

bool displayLost() { return lost; }
bool windowGone() { return gone; }

void look(const SDL_SysWMmsg* msg) {
    auto& w = watched();
    if (!msg || msg->subsystem != SDL_SYSWM_X11 || !w.window) return;
    const XEvent& ev = msg->msg.x11.event;
    if (ev.type == DestroyNotify && ev.xdestroywindow.window == w.window && !gone.exchange(true))
        notice("desktop: the window was destroyed from outside; the game ends");
}

bool serverMayDrawOnGpu() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return true;
    bool gpu = false;
    for (const char* ext : {"DRI3", "DRI2", "NV-GLX"}) {
        int op = 0, ev = 0, err = 0;
        if (XQueryExtension(d, ext, &op, &ev, &err)) gpu = true;
    }
    XCloseDisplay(d);
    return gpu;
}

bool noWindowManager(SDL_Window* win) {
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11Window(win, d, xw)) return false;
    // A window manager of this century names itself on the root window, or
    // at least holds the screen's manager selection.
    const ::Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        const bool named = XGetWindowProperty(d, root, check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                                              &data) == Success &&
                           type == XA_WINDOW && n == 1;
        if (data) XFree(data);
        if (named) return false;
    }
    char name[32];
    SDL_snprintf(name, sizeof name, "WM_S%d", DefaultScreen(d));
    const Atom selection = XInternAtom(d, name, False);
    return XGetSelectionOwner(d, selection) == None;
}

void coverDisplay(SDL_Window* win) {
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11Window(win, d, xw)) return;
    SDL_Rect r;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(win), 0), &r) != 0) return;
    XMoveResizeWindow(d, xw, r.x, r.y, unsigned(r.w), unsigned(r.h));
    XFlush(d);
}

#else

void watch(SDL_Window*) {}
void settle() {}
void unwatch() {}
bool displayLost() { return false; }
bool windowGone() { return false; }
void look(const SDL_SysWMmsg*) {}
bool serverMayDrawOnGpu() { return true; }
bool noWindowManager(SDL_Window*) { return false; }
void coverDisplay(SDL_Window*) {}

#endif

}  // namespace eng::desktop::x11
