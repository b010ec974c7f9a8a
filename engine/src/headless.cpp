#include "engine/headless.hpp"

namespace eng {

HeadlessPlatform::HeadlessPlatform(Engine& e, double frameTime) : engine_(e), frameTime_(frameTime) {
    manual_ = dynamic_cast<ManualClock*>(&e.clock());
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

void HeadlessPlatform::runFrames(int n) {
    for (int i = 0; i < n && !engine_.director().isEnded(); ++i) step();
}

}  // namespace eng
