#pragma once
// Pieces of the desktop host that tests reach without a window.
#include <SDL_keycode.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/geometry.hpp"
#include "engine/input.hpp"
#include "sdl_renderer.hpp"

namespace eng::desktop {

// The game's key code for a desktop key, -1 for keys the game does not see.
int keyCodeFor(SDL_Keycode k);

// The left mouse button as the one touch: began inside the design area,
// moved while held, ended on release, cancelled when the window loses it.
class MouseTouch {
public:
    using Sink = std::function<void(TouchPhase, Vec2)>;
    explicit MouseTouch(Sink s) : sink_(std::move(s)) {}
    void down(Vec2 p, bool insideDesignArea);
    void move(Vec2 p);
    void up(Vec2 p);
    void cancel();
    bool active() const { return active_; }

private:
    Sink sink_;
    bool active_ = false;
    Vec2 last_;
};

// What SDL's accelerated renderer would be here, as a child process (this
// program started again) finds by making one: whether a GPU draws, SDL's name
// of the renderer and OpenGL's (both empty: there is none). Nothing when the
// child gave no answer (it could not start, crashed or hung).
struct ProbeAnswer {
    bool gpu = false;
    std::string renderer, gl;
};
std::optional<ProbeAnswer> probeRenderer();

}  // namespace eng::desktop
