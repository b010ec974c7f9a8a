/*
 * Changes texts, textures and parents of nodes, turns doubles into ints by fixed rules, and builds
 * layers that listen for touches. The node functions return without effect when the node they are
 * given is null. Button texts go through SetString_Engine and Mouse goes through touchLayer, so a
 * change in either of those reaches both callers. Nothing is remembered between calls.
 */
#include "GameEngineHelper.hpp"

#include <climits>

#include "core/AudioManager.hpp"
#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/widgets.hpp"
#include "manager/UserManager.hpp"

namespace GAMEENGINEHELPER {

void SetString_Engine(eng::Node* n, const std::string& text) {
    if (!n) return;
    // The casts are tried in this order and the first match takes the text; a node of another type
    // only leaves a notice.
    if (auto* t = dynamic_cast<eng::ui::Text*>(n)) t->setString(text);
    else if (auto* l = dynamic_cast<eng::Label*>(n)) l->setString(text);
    else if (auto* b = dynamic_cast<eng::ui::Button*>(n)) b->setTitleText(text);
    else eng::notice(std::string("SetString_Engine: a ") + n->typeName() + " holds no text: " + n->getName());
}

void SetButtonString_Engine(eng::Node* button, const std::string& name, const std::string& text, int fit) {
    if (!button) return;
    auto child = button->getChildByName(name);
    if (!child) return;
    SetString_Engine(child.get(), text);
    if (fit != 1) return;
    eng::Size b = button->getContentSize(), c = child->getContentSize();
    // Each axis is scaled by itself, and a text that fits keeps its present scale. A child 100
    // wide on a button 80 wide gets 80 / 100 - 0.15 = 0.65, so it is drawn 65 wide.
    if (c.width > b.width && c.width > 0) child->setScaleX(b.width / c.width - 0.15f);
    if (c.height > b.height && c.height > 0) child->setScaleY(b.height / c.height);
}

void SetZ_Engine(const eng::NodePtr& node, eng::Node* parent, int z) {
    if (!node || !parent) return;
    // The caller's shared pointer keeps the node alive while it has no parent.
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
}

void ButtleSound_Engine() {
    if (UserManager::instance().getBgSongState()) AudioManager::instance().playEffect("sounds/buttle.mp3");
}

void setTexture_Engine(eng::Sprite* sprite, const std::string& path) {
    if (sprite) sprite->setTexture(eng::director().getTextureCache().addImage(path));
}

int Algorithms_Rounded(double x) {
    if (std::isnan(x) || x < 0) return 0;
    // The limit comes before the cast, because converting a double outside the int range is
    // undefined. Below it the whole part is at most INT_MAX - 1, so adding 1 cannot overflow.
    if (x >= double(INT_MAX)) return INT_MAX;
    double whole = std::floor(x);
    return int(whole) + ((x - whole) > 0.2 ? 1 : 0);
}

// The step shrinks as the gap closes. From 0 towards 120 it adds 10 eight times, up to 80 where
// the gap is 40, then 1 at a time. The caller has to end the count.
double Algorithms_ADD(double current, double target) {
    double d = target - current;
    if (d < 50) return current + 1;
    if (d < 500) return current + 10;
    if (d < 5000) return current + 100;
    if (d < 50000) return current + 1000;
    return current;
}

int Getint(double x) {
    if (std::isnan(x)) return 0;
    if (x >= double(INT_MAX)) return INT_MAX;
    if (x <= double(INT_MIN)) return INT_MIN;
    return int(x);
}

eng::NodePtr Mouse(std::function<bool(eng::Touch&)> began, std::function<void(eng::Touch&)> moved,
                   std::function<void(eng::Touch&)> ended) {
    eng::log("创建鼠标事件");
    eng::Size w = eng::director().getWinSize();
    return touchLayer({w.width, w.height / 2}, {0, w.height}, std::move(began), std::move(moved), std::move(ended));
}

eng::NodePtr touchLayer(eng::Size size, eng::Vec2 position, std::function<bool(eng::Touch&)> began,
                        std::function<void(eng::Touch&)> moved, std::function<void(eng::Touch&)> ended) {
    auto layer = eng::Layer::create();
    layer->setContentSize(size);
    layer->setPosition(position);
    auto l = eng::EventListenerTouchOneByOne::create();
    // Calling an empty std::function throws, so each wrapper tests its handler first.
    l->onTouchBegan = [began](eng::Touch& t) { return began ? began(t) : false; };
    l->onTouchMoved = [moved](eng::Touch& t) { if (moved) moved(t); };
    l->onTouchEnded = [ended](eng::Touch& t) { if (ended) ended(t); };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer.get());
    return layer;
}

}  // namespace GAMEENGINEHELPER
