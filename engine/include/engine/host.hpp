#pragma once
// What runs frames: the headless platform or a desktop window. The game's
// program, its scripted runs and its tests drive the game through this.
#include <string>

namespace eng {

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // One fixed step of frameTime() seconds: input, scheduler, actions, I/O, drawing.
    virtual void step() = 0;
    // Steps until `seconds` of game time have passed or the director has ended.
    virtual void runFor(double seconds) = 0;
    // Steps until the director ends (a window: also until it is closed).
    virtual void runUntilEnded() = 0;
    virtual double frameTime() const = 0;
    // Writes a PNG of the last frame; false when this host draws nothing.
    virtual bool saveScreenshot(const std::string& file) { return false; }
    virtual bool isHeadless() const = 0;
};

}  // namespace eng
