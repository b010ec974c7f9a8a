/*
 * Drives the shake with an endless action on the node, whose ticks call step() until that stops
 * the node's actions. Call setAction() before PlayAction(), while the node is at rest, as it
 * records the position to return to.
 */
#include "Actions/Shareke.hpp"

#include "engine/action.hpp"

namespace {
// A step every 0.01 s of action time, and never more than one in a frame.
class EveryHundredth : public eng::Action {
public:
    explicit EveryHundredth(std::function<void()> fn) : fn_(std::move(fn)) {}
    eng::ActionPtr clone() const override { return std::make_shared<EveryHundredth>(fn_); }
    bool isDone() const override { return false; }
    void step(double dt) override {
        acc_ += dt;
        if (acc_ + 1e-9 < 0.01) return;
        // Drops the surplus, so at 60 frames a second each frame gives one step and a Time of 0.5,
        // being 50 steps, lasts about 0.83 s.
        acc_ = 0;
        // The call may stop this very action and release it, so it runs from a copy.
        auto fn = fn_;
        fn();
    }

private:
    std::function<void()> fn_;
    double acc_ = 0;
};
}  // namespace

void Shareke::setAction(eng::NodePtr n, double seconds, std::function<void()> callback,
                        std::optional<std::array<float, 4>> amp) {
    node = std::move(n);
    Time = seconds;
    callfun = std::move(callback);
    runFrame = 0;
    runtime = 0;
    steps = 0;
    if (node) {
        nodeX = node->getPositionX();
        nodeY = node->getPositionY();
    }
    if (amp) {
        auto& a = *amp;
        ShaderBoundbox = {a[0], -a[0], a[1], -a[1], a[2], -a[2], a[3], -a[3]};
    } else {
        ShaderBoundbox = {10, -10, -10, 10, -10, 10, 10, -10};
    }
}

void Shareke::PlayAction() {
    if (!node) return;
    std::weak_ptr<Shareke> self = weak_from_this();
    node->runAction(std::make_shared<EveryHundredth>([self] {
        if (auto s = self.lock()) s->step();
    }));
}

// Steps 1 to 4 move y, 5 to 8 move x, and the ninth only resets the cycle.
void Shareke::step() {
    if (!node) return;
    runtime += 0.01;
    ++runFrame;
    ++steps;
    if (runFrame >= 1 && runFrame <= 4) node->setPositionY(node->getPositionY() + ShaderBoundbox[size_t(runFrame - 1)]);
    else if (runFrame >= 5 && runFrame <= 8) node->setPositionX(node->getPositionX() + ShaderBoundbox[size_t(runFrame - 1)]);
    else runFrame = 0;
    if (runtime + 1e-9 >= Time) {
        node->stopAllActions();
        auto cb = callfun;
        // Runs before the node is put back, so a position it sets on the node is overwritten.
        if (cb) cb();
        node->setPosition(nodeX, nodeY);
    }
}

void Shareke::stopAction() {
    if (!node) return;
    node->stopAllActions();
    node->setPosition(nodeX, nodeY);
}
