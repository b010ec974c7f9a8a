#pragma once
// Touch and key input. Touch listeners are asked in scene-graph order (the
// node drawn on top first); a listener that claims a touch at "began" gets its
// moves, end or cancel; a swallowing listener stops the search.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/geometry.hpp"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;       // design coordinates, y up
    Vec2 startLocation;
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventListenerTouchOneByOne {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create();
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;
    void setSwallowTouches(bool s) { swallow = s; }
    bool isSwallowTouches() const { return swallow; }
    void setEnabled(bool e) { enabled = e; }
    bool isEnabled() const { return enabled; }

    bool swallow = false;
    bool enabled = true;
    // Set by the dispatcher.
    Node* node = nullptr;
    int fixedPriority = 0;
    bool removed = false;
};
using TouchListenerPtr = std::shared_ptr<EventListenerTouchOneByOne>;

// Key codes as the game sees them.
namespace KeyCode {
constexpr int Back = 6;   // the device's back key (Escape/Backspace on a desktop)
constexpr int Menu = 18;  // the device's menu key (F10 on a desktop)
constexpr int Space = 62; // a hardware keyboard's space bar
}  // namespace KeyCode

class EventListenerKeyboard {
public:
    static std::shared_ptr<EventListenerKeyboard> create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
    bool enabled = true;
    Node* node = nullptr;
    bool removed = false;
};
using KeyListenerPtr = std::shared_ptr<EventListenerKeyboard>;

class EventDispatcher {
public:
    ~EventDispatcher();
    void addEventListenerWithSceneGraphPriority(const TouchListenerPtr& l, Node* node);
    // Listeners without a node: a lower priority is asked first, and all of
    // them after the scene-graph listeners when the priority is above 0.
    void addEventListenerWithFixedPriority(const TouchListenerPtr& l, int priority);
    void addEventListenerWithSceneGraphPriority(const KeyListenerPtr& l, Node* node);
    void removeEventListener(const TouchListenerPtr& l);
    void removeEventListener(const KeyListenerPtr& l);
    void removeEventListenersForTarget(Node* node);
    size_t touchListenerCount() const;

    // Delivery (from the platform, or from tests and the debug console).
    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(int keyCode, bool pressed);
    bool hasClaim(int touchId) const;

private:
    struct Claim {
        std::vector<TouchListenerPtr> listeners;
        Touch touch;
    };
    std::vector<TouchListenerPtr> orderedTouchListeners() const;
    std::vector<TouchListenerPtr> touch_;
    std::vector<KeyListenerPtr> keys_;
    std::unordered_map<int, Claim> claims_;
};

}  // namespace eng
