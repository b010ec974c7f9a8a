#pragma once
// The director: one running scene, the frame step, the window (design) size.
#include <functional>
#include <memory>

#include "engine/action.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/sprite.hpp"

namespace eng {

class Renderer;

class Director {
public:
    Director();
    ~Director();

    // Starts running with a scene, or replaces the running one; either takes
    // effect at the start of the next frame, when the scene and everything
    // attached to it receive their "enter".
    void runWithScene(const std::shared_ptr<Scene>& s);
    void replaceScene(const std::shared_ptr<Scene>& s);
    Scene* getRunningScene() const { return running_.get(); }
    std::shared_ptr<Scene> getRunningScenePtr() const { return running_; }
    bool hasPendingScene() const { return next_ != nullptr; }

    // Ends the director: the frame loop stops at the end of the current frame.
    void end();
    bool isEnded() const { return ended_; }

    Size getWinSize() const { return winSize_; }
    void setWinSize(Size s) { winSize_ = s; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getVisibleSize() const { return winSize_; }

    enum class Projection { _2D, _3D };
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // One frame: scene change, scheduler, actions, I/O pollers, then drawing
    // when a renderer is given.
    void mainLoop(double dt, Renderer* renderer = nullptr);
    void drawScene(Renderer& r);
    uint64_t frameCount() const { return frames_; }
    double totalTime() const { return total_; }
    double lastDelta() const { return lastDt_; }

    // Work that delivers finished I/O on the main loop (HTTP, bridge answers).
    int addFramePoller(std::function<void()> fn);
    void removeFramePoller(int id);

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }
    TextureCache& getTextureCache() { return textures_; }
    SpriteFrameCache& getSpriteFrameCache() { return frames_cache_; }

    // Tears down the running scene (exit and clean-up), as at program end.
    void purge();

private:
    void applyPendingScene();
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    TextureCache textures_;
    SpriteFrameCache frames_cache_;
    std::shared_ptr<Scene> running_, next_;
    bool ended_ = false;
    Size winSize_{1136, 640};
    Projection projection_ = Projection::_3D;
    bool displayStats_ = true;
    uint64_t frames_ = 0;
    double total_ = 0, lastDt_ = 0;
    struct Poller { int id; std::function<void()> fn; bool dead = false; };
    std::vector<Poller> pollers_;
    int nextPoller_ = 1;
};

}  // namespace eng
