#pragma once
// The desktop backend (SDL2): a real window, drawing, audio, mouse and keys.
// Only built where SDL2 is present (DORI_HAVE_DESKTOP).
#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/host.hpp"

namespace eng {

class Engine;

struct DesktopOptions {
    int width = 1136;
    int height = 640;
    bool fullscreen = false;
    std::string title = "dorivuraver";
};

// Null (with one log line) when no display is available.
std::unique_ptr<FrameHost> createDesktopHost(Engine& engine, const DesktopOptions& opts);
// What draws a desktop host's frames ("the engine's rasteriser (15 threads; ...)",
// "SDL's opengl (...)"); empty for any other host.
std::string desktopRenderer(const FrameHost& host);
// Null (with one log line) when no audio device is available: the game runs silent.
std::shared_ptr<AudioEngine> createDesktopAudio();

}  // namespace eng
