#pragma once
// A scroll view: a clipped window onto an inner container that the finger
// drags, that glides on after a release and bounces back from its edges, and
// that scrolls to a percent of its range by itself.
//
// Percents: 0 is the start (top, or left), 100 the end; the range is the inner
// extent minus the visible extent. Every change of the inner container's
// position raises SCROLLING, followed by one event for each edge the container
// stands at (or beyond) after the change.
#include <functional>

#include "engine/ui/widgets.hpp"

namespace eng::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
    };
    using Listener = std::function<void(ScrollView*, EventType)>;

    static std::shared_ptr<ScrollView> create();
    ScrollView();
    const char* typeName() const override { return "ScrollView"; }

    void setDirection(Direction d) { dir_ = d; }
    Direction getDirection() const { return dir_; }
    // Never smaller than the view: a smaller size is raised to the view's.
    // The top of the content keeps its place in the view.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    const LayoutPtr& getInnerContainer() const { return inner_; }
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;

    // Children go into the inner container.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZ);
    void addChild(const NodePtr& child, int localZ, int tag);
    void addChild(const NodePtr& child, int localZ, const std::string& name);
    void removeAllChildren();
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const;
    NodePtr getChildByName(const std::string& name) const;
    NodePtr getChildByTag(int tag) const;

    void addEventListener(Listener l) { listener_cb_ = std::move(l); }
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool b) { inertia_ = b; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    // Scrolls by itself to a percent over `seconds`; attenuated slows down
    // towards the end. A scroll already running to the same target goes on.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void stopAutoScroll();
    bool isAutoScrolling() const { return auto_.active; }
    Vec2 getAutoScrollTarget() const { return auto_.target; }
    bool isDragging() const { return dragging_; }
    // Where the container stands now, in percent (0 when there is no range).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    bool onTouchBegan(Touch& t) override;
    void onTouchMoved(Touch& t) override;
    void onTouchEnded(Touch& t) override;
    void onTouchCancelled(Touch& t) override;
    void interceptTouchEvent(TouchEventType e, Widget* sender, Touch& t) override;
    void update(float dt) override;
    void onEnter() override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    void copyClonedChildren(const Widget& src) override;
    void onSizeChanged() override;
    Vec2 clampToBounds(Vec2 p) const;
    Vec2 targetForPercent(Vec2 percent, bool useX, bool useY) const;
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    // Moves the inner container and raises the events.
    void moveContainerTo(Vec2 p);
    void emit(EventType e);
    void handlePress(Vec2 world);
    void handleMove(Vec2 world);
    void handleRelease();
    float minX() const;
    float minY() const;

    LayoutPtr inner_;
    Direction dir_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    Listener listener_cb_;
    struct AutoScroll {
        bool active = false;
        Vec2 start, target;
        float duration = 0, elapsed = 0;
        bool attenuated = false;
    } auto_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 lastTouch_;
    float dragDistance_ = 0;
    // Recent moves, for the glide after a release.
    struct Sample { Vec2 delta; float time; };
    std::vector<Sample> samples_;
    float clock_ = 0;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace eng::ui
