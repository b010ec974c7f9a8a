#pragma once
// The window's X connection, watched: X errors are logged instead of ending
// the process, and a lost connection or the window destroyed by another
// client is reported to the host, which then ends the game as a closed
// window does. Also what the host needs to know of the X screen itself.
// Every function does nothing for a window that is not on X11.
#include <SDL.h>

namespace eng::desktop::x11 {

// Installs the handlers for this window's display (one window at a time).
void watch(SDL_Window* w);
// Waits for the errors of every request made so far to come back, while the
// handlers are still ours (SDL puts Xlib's back before it closes the display).
void settle();
// Removes them again.
void unwatch();

// The connection to the X server is gone: no further X call may be made.
bool displayLost();
// The window was destroyed by someone else, or is gone with the connection.
bool windowGone();
// Looks at one window-system event (SDL_SYSWMEVENT) for the window's end.
void look(const SDL_SysWMmsg* msg);

// The X server of $DISPLAY lets a client draw on a GPU (DRI3, DRI2 or
// NVIDIA's own GLX). False means OpenGL there can only be a software one or
// none; true also when the server cannot be asked.
bool serverMayDrawOnGpu();

// No window manager runs on the window's screen (a bare X server): nobody
// will size a full-screen window.
bool noWindowManager(SDL_Window* w);
// Places the window over the whole of its display, as a window manager would
// place a full-screen window.
void coverDisplay(SDL_Window* w);

}  // namespace eng::desktop::x11
