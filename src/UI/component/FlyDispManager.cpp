/*
 * Moves a node between two points with eased actions. createline places the node and records the
 * points and the end callback; start, reverse and out each build a fresh move, which run joins
 * with the optional wait and the callback into one sequence.
 */
#include "UI/component/FlyDispManager.hpp"

std::shared_ptr<FlyDispManager> FlyDispManager::createline(const eng::NodePtr& node, eng::Vec2 start,
                                                           eng::Vec2 target, double seconds,
                                                           std::optional<double> delay, std::function<void()> done) {
    if (!node) return nullptr;
    // Must precede setpoint, which copies it into moveSeconds; a later createline therefore does
    // not change this object's duration.
    time = seconds;
    node->setPosition(start);
    auto f = std::make_shared<FlyDispManager>();
    f->startPoint = start;
    f->fun = [done] {
        if (done) done();
    };
    if (delay) f->DelayTime = delay;
    f->setpoint(target);
    f->disp = node;
    return f;
}

void FlyDispManager::setpoint(eng::Vec2 t) {
    action.reset();
    target = t;
    moveSeconds = time;
    action = eng::MoveTo::create(moveSeconds, t);
}

void FlyDispManager::run(eng::FiniteActionPtr move, bool wait) {
    if (!disp) return;
    std::vector<eng::FiniteActionPtr> steps;
    if (wait && DelayTime) steps.push_back(eng::DelayTime::create(*DelayTime));
    steps.push_back(std::move(move));
    // The sequence gets its own copy, so it does not depend on this object staying alive.
    auto f = fun;
    steps.push_back(eng::CallFunc::create([f] {
        if (f) f();
    }));
    disp->runAction(eng::Sequence::create(steps));
}

void FlyDispManager::start() { run(eng::EaseBackOut::create(eng::MoveTo::create(moveSeconds, target)), true); }

void FlyDispManager::reverse() { run(eng::EaseBackIn::create(eng::MoveTo::create(moveSeconds, startPoint)), true); }

void FlyDispManager::out() {
    run(eng::EaseExponentialOut::create(eng::MoveTo::create(moveSeconds, startPoint)), false);
}
