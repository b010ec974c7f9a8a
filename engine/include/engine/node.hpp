#pragma once
// The node tree: every visible thing is a Node held by shared_ptr. A parent
// holds its children; detached nodes stay alive as long as someone holds them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.hpp"

namespace eng {

class Node;
class Scene;
class Action;
class Renderer;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;
using ActionId = uint64_t;
using ScheduleId = uint64_t;

// Events a node reports while it joins and leaves the running scene.
enum class NodeEvent { Enter, EnterTransitionFinish, ExitTransitionStart, Exit, Cleanup };
const char* nodeEventName(NodeEvent e);  // "enter", "exit", ...

struct BlendFunc {
    enum Factor : uint8_t { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusSrcColor, DstAlpha, OneMinusDstAlpha, SrcColor, OneMinusDstColor };
    Factor src = One, dst = OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaPremultiplied() { return {One, OneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {SrcAlpha, OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {SrcAlpha, One}; }
    static constexpr BlendFunc disable() { return {One, Zero}; }
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A short name of the node's kind, for logs and tests ("Node", "Sprite", ...).
    virtual const char* typeName() const { return "Node"; }

    // --- tree ---------------------------------------------------------------
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZ);
    void addChild(const NodePtr& child, int localZ, int tag);
    void addChild(const NodePtr& child, int localZ, const std::string& name);
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    Node* getParent() const { return parent_; }
    NodePtr getParentPtr() const;
    // Children in drawing order: by z, then by the order they were attached.
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    NodePtr getChildByTag(int tag) const;
    NodePtr getChildByName(const std::string& name) const;
    // Depth-first search below this node (children before grandchildren).
    NodePtr findDescendantByName(const std::string& name) const;
    void reorderChild(const NodePtr& child, int localZ);
    bool isAncestorOf(const Node* n) const;
    Scene* getScene() const;

    // --- identity -------------------------------------------------------------
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    uint64_t getOrderOfArrival() const { return arrival_; }

    // --- geometry ---------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // Opacity multiplied down from the ancestors that cascade it.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool v) { cascadeOpacity_ = v; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool v) { cascadeColor_ = v; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Grey rendering of this node and everything drawn below it.
    void setGrey(bool g) { grey_ = g; }
    bool isGrey() const { return grey_; }
    bool isGreyInTree() const;

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;
    virtual Rect getBoundingBox() const;  // in the parent's space

    // --- life in the running scene --------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops this node's actions and node-bound schedules, recursively.
    virtual void cleanup();
    using NodeEventHandler = std::function<void(NodeEvent)>;
    void setNodeEventHandler(NodeEventHandler h) { eventHandler_ = std::move(h); }

    // --- actions (run clones of the given templates) ------------------------------
    ActionId runAction(const ActionPtr& action);
    void stopAction(ActionId id);
    void stopActionByTag(int tag);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;
    bool isActionRunning(ActionId id) const;
    Action* getActionByTag(int tag) const;

    // --- schedules bound to this node: paused while it is off the running scene,
    // stopped by cleanup or when the node dies ------------------------------------
    ScheduleId schedule(std::function<void(float)> fn, float interval = 0);
    void unschedule(ScheduleId id);
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAll();
    virtual void update(float dt) {}

    // --- drawing -------------------------------------------------------------------
    // Draws this node's own content (not the children). The transform maps the
    // node's space to the design space.
    virtual void draw(Renderer& r, const Affine& toWorld) {}
    // Draws this node and its subtree in order.
    virtual void visit(Renderer& r, const Affine& parentToWorld);

    // Bookkeeping used by the scheduler and the action manager.
    int scheduleCount_ = 0;
    int actionCount_ = 0;
    int listenerCount_ = 0;

protected:
    void sortChildrenIfNeeded() const;
    void emit(NodeEvent e);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    std::string name_;
    int tag_ = -1;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    // Read by every action step: kept on one cache line.
    bool running_ = false;
    Vec2 position_;
    Vec2 anchor_{0, 0};
    bool ignoreAnchor_ = false;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool cascadeColor_ = false;
    bool grey_ = false;
    ScheduleId updateSchedule_ = 0;
    NodeEventHandler eventHandler_;
};

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
    const char* typeName() const override { return "Scene"; }
};

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
    const char* typeName() const override { return "Layer"; }
};

class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float w, float h);
    LayerColor();
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& r, const Affine& toWorld) override;
};

// Makes a node of type T with make_shared (nodes must live in shared_ptrs).
template <class T, class... A>
std::shared_ptr<T> makeNode(A&&... a) { return std::make_shared<T>(std::forward<A>(a)...); }

}  // namespace eng
