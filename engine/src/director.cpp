/*
 * Runs one frame at a time: mainLoop swaps in a waiting scene, advances the scheduler, then the
 * actions, then the pollers, and draws last. Scene changes only set next_, so a scene is not torn
 * down in the middle of its own update.
 */
#include "engine/director.hpp"

#include "engine/engine.hpp"
#include "engine/render.hpp"

namespace eng {

Director::Director() = default;

Director::~Director() { purge(); }

void Director::runWithScene(const std::shared_ptr<Scene>& s) {
    if (running_) {
        replaceScene(s);
        return;
    }
    next_ = s;
}

void Director::replaceScene(const std::shared_ptr<Scene>& s) { next_ = s; }

void Director::end() { ended_ = true; }

void Director::applyPendingScene() {
    if (!next_) return;
    auto incoming = std::move(next_);
    // Emptied before the scene callbacks run, so a replaceScene made in onEnter waits for the next
    // frame.
    next_.reset();
    if (running_) {
        auto old = running_;
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    if (!running_->isRunning()) running_->onEnter();
}

void Director::mainLoop(double dt, Renderer* renderer) {
    applyPendingScene();
    lastDt_ = dt;
    total_ += dt;
    ++frames_;
    scheduler_.update(dt);
    actions_.update(dt);
    for (size_t i = 0; i < pollers_.size(); ++i) {
        if (pollers_[i].dead) continue;
        // A poller may add another, which can reallocate pollers_. The index and the copied
        // function both survive that.
        auto fn = pollers_[i].fn;
        fn();
    }
    std::erase_if(pollers_, [](const Poller& p) { return p.dead; });
    if (renderer) drawScene(*renderer);
}

void Director::drawScene(Renderer& r) {
    r.beginFrame(Color4B(0, 0, 0, 255));
    if (running_) running_->visit(r, Affine::identity());
    r.endFrame();
}

int Director::addFramePoller(std::function<void()> fn) {
    int id = nextPoller_++;
    pollers_.push_back(Poller{id, std::move(fn)});
    return id;
}

void Director::removeFramePoller(int id) {
    // Only marked here, since a poller may remove itself or another during the loop; mainLoop
    // erases the dead ones afterwards.
    for (auto& p : pollers_)
        if (p.id == id) p.dead = true;
}

void Director::purge() {
    next_.reset();
    if (running_) {
        auto s = running_;
        if (s->isRunning()) s->onExit();
        s->cleanup();
        running_.reset();
    }
}

}  // namespace eng
