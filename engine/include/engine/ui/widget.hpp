#pragma once
// The base of the layout widgets: touch handling through the event
// dispatcher (began, moved, ended for a release on the widget, cancelled for a
// release off it), enabled and highlighted states, hit tests that respect
// clipping ancestors, and cloning.
#include <functional>
#include <memory>
#include <string>

#include "engine/input.hpp"
#include "engine/node.hpp"

namespace eng::ui {

class Widget;
class LayoutAnimations;
using WidgetPtr = std::shared_ptr<Widget>;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static std::shared_ptr<Widget> create();
    Widget();
    ~Widget() override;
    const char* typeName() const override { return "Widget"; }

    // --- touch ------------------------------------------------------------
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool s);
    bool isSwallowTouches() const { return swallow_; }
    // Touch events also go up to a scroll view ancestor, which may take the
    // touch over once it drags (the widget then ends "cancelled").
    void setPropagateTouchEvents(bool p) { propagate_ = p; }
    bool isPropagateTouchEvents() const { return propagate_; }
    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    virtual void setBright(bool b);
    bool isBright() const { return bright_; }
    void setHighlighted(bool h);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback cb) { touchCb_ = std::move(cb); }
    void addClickEventListener(ClickCallback cb) { clickCb_ = std::move(cb); }
    const TouchCallback& getTouchEventListener() const { return touchCb_; }

    // Whether a design-space point falls on the widget's content.
    virtual bool hitTest(Vec2 world) const;
    // Whether every clipping ancestor shows the point.
    bool isClippingParentContainsPoint(Vec2 world) const;
    Vec2 getTouchBeganPosition() const { return beganPos_; }
    Vec2 getTouchMovePosition() const { return movePos_; }
    Vec2 getTouchEndPosition() const { return endPos_; }

    // The listener's handlers (public so that a scroll view can relay).
    virtual bool onTouchBegan(Touch& t);
    virtual void onTouchMoved(Touch& t);
    virtual void onTouchEnded(Touch& t);
    virtual void onTouchCancelled(Touch& t);
    // A descendant's touch event, relayed upwards.
    virtual void interceptTouchEvent(TouchEventType e, Widget* sender, Touch& t);
    // A scroll view took the current touch over.
    void releaseTouchToScroll() { stolen_ = true; setHighlighted(false); }

    // --- size -----------------------------------------------------------------
    void setContentSize(Size s) override;
    // True: the widget takes the size of what it shows (its image, its text).
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    // The natural size of what the widget shows.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    // --- clone --------------------------------------------------------------------
    // A deep copy of the widget and its widget descendants (touch callbacks included).
    WidgetPtr clone() const;

    // The animations of the layout file this widget is the root of.
    void setLayoutAnimations(std::shared_ptr<const LayoutAnimations> a) { anims_ = std::move(a); }
    const std::shared_ptr<const LayoutAnimations>& getLayoutAnimations() const { return anims_; }

    // Visits nothing when invisible (the node's own visit does the rest).
    void visit(Renderer& r, const Affine& parentToWorld) override;

protected:
    virtual WidgetPtr createCloneInstance() const;
    virtual void copySpecialProperties(const Widget& src) {}
    virtual void copyClonedChildren(const Widget& src);
    void copyProperties(const Widget& src);
    virtual void onSizeChanged() {}
    virtual void onPressStateChanged() {}
    // Calls the touch callback (and the click callback on ENDED).
    void dispatchTouchEvent(TouchEventType e);
    Widget* parentWidget() const;

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    bool stolen_ = false;
    bool touching_ = false;
    Vec2 beganPos_, movePos_, endPos_;
    TouchCallback touchCb_;
    ClickCallback clickCb_;
    TouchListenerPtr listener_;
    std::shared_ptr<const LayoutAnimations> anims_;
};

// Finds a widget (or any node) by name below and including root, children
// before grandchildren. Null when absent.
Node* seekByName(Node* root, const std::string& name);
Node* seekByTag(Node* root, int tag);
template <class T>
T* seekAs(Node* root, const std::string& name) { return dynamic_cast<T*>(seekByName(root, name)); }
// The shared pointer of a found node.
NodePtr seekPtrByName(Node* root, const std::string& name);

}  // namespace eng::ui
