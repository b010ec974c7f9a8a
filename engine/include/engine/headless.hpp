#pragma once
// The headless platform: runs the frame loop at a chosen frame time with a
// clock that moves with simulated time. Draws into a recorder, plays nothing.
#include <functional>
#include <memory>

#include "engine/engine.hpp"
#include "engine/host.hpp"
#include "engine/render.hpp"

namespace eng {

// The wall clock a real-time run paces itself by: monotonic seconds and a
// sleep until a given moment.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double now() = 0;
    virtual void sleepUntil(double t) = 0;
};
// The machine's steady clock.
std::shared_ptr<WallClock> steadyWallClock();

class HeadlessPlatform : public FrameHost {
public:
    explicit HeadlessPlatform(Engine& e, double frameTime = 1.0 / 60.0);
    // One frame of frameTime seconds (or dt).
    void step() override;
    void step(double dt);
    // Frames until `seconds` of simulated time have passed, or the director ends.
    void runFor(double seconds) override;
    void runUntilEnded() override;
    // Like runUntilEnded, but one frame per frame time of wall-clock time, as a
    // window runs: a late frame is caught up by at most a few steps, so a slow
    // machine slows the game down instead of spiralling.
    void runRealTime();
    void setWallClock(std::shared_ptr<WallClock> w) { wall_ = std::move(w); }
    void runFrames(int n);
    double frameTime() const override { return frameTime_; }
    bool isHeadless() const override { return true; }
    // The clock moves with simulated time when it is a ManualClock.
    ManualClock* manualClock() const { return manual_; }
    RecordingRenderer* renderer() { return drawing_ ? &renderer_ : nullptr; }
    void setDrawing(bool on) { drawing_ = on; }

private:
    Engine& engine_;
    double frameTime_;
    ManualClock* manual_ = nullptr;
    RecordingRenderer renderer_;
    bool drawing_ = false;
    std::shared_ptr<WallClock> wall_;
};

}  // namespace eng
