#pragma once
// Flies a panel from an off-screen point to its place when its dialog shows,
// and back when it hides. The flight time belongs to the class: each
// createline sets it, and a move is built with the value it has then.
#include <functional>
#include <memory>
#include <optional>

#include "engine/action.hpp"

class FlyDispManager {
public:
    static inline double time = 0;

    // Nothing without a node. Places the node at the start point at once.
    static std::shared_ptr<FlyDispManager> createline(const eng::NodePtr& node, eng::Vec2 start, eng::Vec2 target,
                                                      double seconds, std::optional<double> delay = std::nullopt,
                                                      std::function<void()> done = {});
    void setpoint(eng::Vec2 target);
    // [wait] + the move with back-out easing + the end callback.
    void start();
    // [wait] + the move played backwards (back-in) to the start point + the end callback.
    void reverse();
    // The move backwards with exponential-out easing + the end callback, no wait.
    void out();

    eng::NodePtr disp;
    std::shared_ptr<eng::MoveTo> action;
    std::optional<double> DelayTime;
    std::function<void()> fun;
    eng::Vec2 startPoint;
    eng::Vec2 target;
    double moveSeconds = 0;

private:
    void run(eng::FiniteActionPtr move, bool wait);
};
