/*
 * Covers the screen with a node that has a hole in it and holds back touches outside the hole.
 * create sets up an inverted clipping node, its stencil, the mask node and a touch listener bound
 * to that node. The draw methods all end in useShape, which sets the stencil and the polygon for
 * the touch test together, so that the two agree. destroy or the destructor removes the listener.
 */
#include "UI/component/Mask.hpp"

#include <cmath>

#include "engine/engine.hpp"

std::shared_ptr<Mask> Mask::create(eng::NodePtr maskNode, eng::NodePtr stencil, std::optional<Handlers> handlers) {
    auto m = std::make_shared<Mask>();
    m->handlers_ = std::move(handlers);
    m->clip = eng::ClippingNode::create();
    // Inverted clipping draws the mask where the stencil is not, which makes the stencil's shape
    // the hole.
    m->clip->setInverted(true);
    m->clip->setAlphaThreshold(1);
    if (stencil) m->clip->setStencil(stencil);
    else m->drawCircle(eng::Vec2(1000, 100), 100.0f);
    if (maskNode) {
        m->maskDisp = maskNode;
    } else {
        eng::Size w = eng::director().getWinSize();
        auto layer = eng::LayerColor::create({0, 0, 0, 150}, w.width, w.height);
        // The anchor must count here, or centring the layer on the window's middle would shift it
        // off the window.
        layer->setIgnoreAnchorPointForPosition(false);
        layer->setAnchorPoint({0.5f, 0.5f});
        layer->setPosition(w.width / 2, w.height / 2);
        m->maskDisp = layer;
    }
    m->listener = eng::EventListenerTouchOneByOne::create();
    m->listener->setSwallowTouches(true);
    Mask* self = m.get();
    m->listener->onTouchBegan = [self](eng::Touch& t) {
        if (inside(self->points, t.getLocation())) {
            if (self->handlers_ && self->handlers_->began) self->handlers_->began(t);
            return false;  // through the hole to what lies below
        }
        // Claims the touch; with swallowing on, it goes no further to listeners below.
        return true;
    };
    m->listener->onTouchMoved = [self](eng::Touch& t) {
        if (self->handlers_ && self->handlers_->moved) self->handlers_->moved(t);
    };
    m->listener->onTouchEnded = [self](eng::Touch& t) {
        if (self->handlers_ && self->handlers_->ended) self->handlers_->ended(t);
    };
    m->eventDispatcher = &eng::director().getEventDispatcher();
    m->eventDispatcher->addEventListenerWithSceneGraphPriority(m->listener, m->maskDisp.get());
    m->clip->addChild(m->maskDisp, 1);
    return m;
}

Mask::~Mask() {
    if (listener) {
        // The callbacks hold a raw pointer to this mask, so they are emptied in case the listener
        // lives on elsewhere.
        listener->onTouchBegan = nullptr;
        listener->onTouchMoved = nullptr;
        listener->onTouchEnded = nullptr;
        // The stored dispatcher is used only if it is the current engine's; otherwise the pointer
        // may dangle.
        if (eng::Engine::hasCurrent() && eventDispatcher == &eng::director().getEventDispatcher())
            eventDispatcher->removeEventListener(listener);
    }
}

bool Mask::inside(const std::vector<eng::Vec2>& poly, eng::Vec2 p) {
    bool in = false;
    size_t n = poly.size();
    // j trails i and starts at the last vertex, so the closing edge is tested too. With no points,
    // n - 1 wraps round but the loop never runs.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const eng::Vec2& a = poly[i];
        const eng::Vec2& b = poly[j];
        // One end must be strictly below p and the other level or above, so a shared vertex is not
        // counted twice and a level edge never reaches the division.
        bool crosses = (a.y < p.y && b.y >= p.y) || (b.y < p.y && a.y >= p.y);
        // Counts the edges crossed to the left of p; an odd count is inside. In a square from (0,
        // 0) to (10, 10), the point (5, 5) has only the edge at x = 0 to its left.
        if (crosses && a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x) < p.x) in = !in;
    }
    return in;
}

eng::DrawNodePtr Mask::useShape(std::vector<eng::Vec2> pts) {
    auto d = eng::DrawNode::create();
    d->drawPolygon(pts, {255, 0, 0, 128}, 1, {0, 0, 255, 255});
    points = std::move(pts);
    draw = d;
    clip->setStencil(d);
    return d;
}

eng::DrawNodePtr Mask::drawCircle(std::optional<eng::Vec2> centre, std::optional<float> radius) {
    eng::Vec2 c = centre.value_or(eng::Vec2(0, 0));
    float r = radius.value_or(100);
    std::vector<eng::Vec2> pts;
    for (int k = 1; k <= 200; ++k) {
        // 200 steps of 1.8 degrees make one full turn, with no point repeated.
        double a = k * 1.8 * M_PI / 180;
        pts.push_back({c.x + float(r * std::cos(a)), c.y + float(r * std::sin(a))});
    }
    return useShape(std::move(pts));
}

eng::DrawNodePtr Mask::drawRect(std::optional<eng::Vec2> centre, std::optional<float> a, std::optional<float> b) {
    eng::Vec2 c = centre.value_or(eng::Vec2(0, 0));
    float ha = a.value_or(100), w = b.value_or(100);
    // The first size is half the height, the second the whole width: 50 and 80 around (0, 0) span
    // x from -40 to 40 and y from -50 to 50.
    return useShape({{c.x - w / 2, c.y - ha}, {c.x + w / 2, c.y - ha}, {c.x + w / 2, c.y + ha}, {c.x - w / 2, c.y + ha}});
}

eng::DrawNodePtr Mask::drawPolygon(std::optional<std::vector<eng::Vec2>> pts) {
    if (!pts) pts = std::vector<eng::Vec2>{{900, 200}, {950, 250}, {1000, 200}, {1000, 100}, {900, 100}};
    return useShape(std::move(*pts));
}

void Mask::destroy() {
    // Done while both pointers are still set. The resets below make a second destroy do nothing
    // and the destructor skip the listener; with clip gone, no shape may be drawn afterwards.
    if (listener && eventDispatcher) eventDispatcher->removeEventListener(listener);
    listener.reset();
    eventDispatcher = nullptr;
    if (maskDisp) maskDisp->removeFromParent();
    maskDisp.reset();
    draw.reset();
    if (clip) clip->removeFromParent();
    clip.reset();
}
