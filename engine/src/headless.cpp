/*
 * Drives the engine's main loop without a window, either as fast as it can go or paced by a wall
 * clock. The run methods end in step(dt), which first moves a manual clock on and then makes one
 * main loop pass with the same dt. They stop early once the director has ended.
 */
#include "engine/headless.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {

namespace {
class SteadyWallClock : public WallClock {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleepUntil(double t) override {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(t))));
    }
};
constexpr int kMaxCatchUp = 5;
}  // namespace

std::shared_ptr<WallClock> steadyWallClock() { return std::make_shared<SteadyWallClock>(); }

HeadlessPlatform::HeadlessPlatform(Engine& e, double frameTime) : engine_(e), frameTime_(frameTime) {
    // Null when the engine runs on another kind of clock; step then leaves that clock alone.
    manual_ = dynamic_cast<ManualClock*>(&e.clock());
    e.steppedTime = true;
}

void HeadlessPlatform::step() { step(frameTime_); }

void HeadlessPlatform::step(double dt) {
    if (manual_) manual_->advance(dt);
    engine_.director().mainLoop(dt, drawing_ ? &renderer_ : nullptr);
}

void HeadlessPlatform::runFor(double seconds) {
    // Whole frames; a hair of float slack so 2 s at 1/60 is exactly 120 frames.
    long frames = long(seconds / frameTime_ + 1e-6);
    for (long i = 0; i < frames && !engine_.director().isEnded(); ++i) step();
}

void HeadlessPlatform::runUntilEnded() {
    while (!engine_.director().isEnded()) step();
}

void HeadlessPlatform::runRealTime() {
    engine_.steppedTime = false;
    if (!wall_) wall_ = steadyWallClock();
    double due = wall_->now();  // the first frame right away
    while (!engine_.director().isEnded()) {
        double now = wall_->now();
        if (now < due) {
            wall_->sleepUntil(due);
            continue;
        }
        // At least one frame is due here. With 1/60 s frames and a delay of 0.04 s this is
        // int(2.4) + 1 = 3; a delay of 0.51 s would ask for 31, so the cap makes it 5.
        int n = std::min(int((now - due) / frameTime_) + 1, kMaxCatchUp);
        for (int i = 0; i < n && !engine_.director().isEnded(); ++i) step();
        due += n * frameTime_;
        // What cannot be caught up is dropped.
        if (now - due > frameTime_) due = now;
    }
}

void HeadlessPlatform::runFrames(int n) {
    for (int i = 0; i < n && !engine_.director().isEnded(); ++i) step();
}

}  // namespace eng
