/*
 * Shows part of a sprite according to a percentage, either as a growing bar or as a clock-like
 * sweep about a midpoint. shownPolygon works out the visible outline in local coordinates; draw
 * then cuts the matching piece of the texture for a bar, or uses the outline as a stencil for a
 * sweep. ProgressFromTo changes the percentage over time by calling setPercentage on its target.
 */
#include "engine/ui/progress_timer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"

namespace eng {

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite) {
    auto p = makeNode<ProgressTimer>();
    p->setSprite(std::move(sprite));
    return p;
}
ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

void ProgressTimer::setSprite(SpritePtr s) {
    sprite_ = std::move(s);
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    Size s = getContentSize();
    float f = percent_ / 100.0f;
    if (f <= 0 || s.width <= 0 || s.height <= 0) return {};
    if (type_ == Type::BAR) {
        // The bar grows from the midpoint along the axes of the change rate.
        float w = s.width * (rate_.x > 0 ? f : 1), h = s.height * (rate_.y > 0 ? f : 1);
        // Width 100, mid_.x 0.5 and 25 percent give w 25 and x0 50 - 12.5 = 37.5, so the bar grows
        // both ways. An axis whose rate is 0 keeps its full size.
        float x0 = std::clamp(mid_.x * s.width - w * mid_.x, 0.0f, s.width - w);
        float y0 = std::clamp(mid_.y * s.height - h * mid_.y, 0.0f, s.height - h);
        return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    }
    Vec2 c{s.width * mid_.x, s.height * mid_.y};
    if (f >= 1) return {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    // Walk the rectangle's border from twelve o'clock, clockwise (or not).
    float sweep = f * 360.0f * (reverse_ ? -1.0f : 1.0f);
    std::vector<Vec2> pts{c, {c.x, s.height}};
    // Sends a ray from c and stops at the nearer border. A ray parallel to a pair of sides never
    // meets them, hence the huge distance that loses in min.
    auto pointAt = [&](float deg) {
        float a = (90 - deg) * float(M_PI) / 180;
        float dx = std::cos(a), dy = std::sin(a);
        float tx = dx > 0 ? (s.width - c.x) / dx : dx < 0 ? -c.x / dx : 1e30f;
        float ty = dy > 0 ? (s.height - c.y) / dy : dy < 0 ? -c.y / dy : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    // The corners passed on the way, then the end point.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 k : {Vec2{s.width, s.height}, Vec2{s.width, 0}, Vec2{0, 0}, Vec2{0, s.height}}) {
        float a = std::atan2(k.x - c.x, k.y - c.y) * 180 / float(M_PI);  // clockwise from twelve
        if (a < 0) a += 360;
        if (reverse_) a = a > 0 ? 360 - a : 0;
        corners.push_back({a, k});
    }
    // Corners must follow in sweep order or the outline would cross itself. A quarter sweep on a
    // centred square passes the corner at 45 degrees and stops before the one at 135.
    std::sort(corners.begin(), corners.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [a, k] : corners)
        if (a > 0 && a < std::abs(sweep)) pts.push_back(k);
    pts.push_back(pointAt(sweep));
    return pts;
}

void ProgressTimer::draw(Renderer& r, const Affine& toWorld) {
    if (!sprite_ || !sprite_->getTexture()) return;
    auto poly = shownPolygon();
    if (poly.empty()) return;
    Size s = getContentSize();
    Rect box(0, 0, s.width, s.height);
    Rect src = sprite_->getTextureRect();
    if (src.size.width <= 0) src = textureRect(sprite_->getTexture());
    Color4B tint = drawTint(*this);
    bool grey = isGreyInTree();
    if (type_ == Type::BAR) {
        // Relies on the corner order shownPolygon gives a bar: lower left, lower right, upper
        // right, upper left.
        Rect shown(poly[0].x, poly[0].y, poly[1].x - poly[0].x, poly[2].y - poly[1].y);
        float kx = src.size.width / s.width, ky = src.size.height / s.height;
        // Texture rows count from the top while y here grows upward: with height 100 and y from 0
        // to 25 shown, the source starts 75 percent down.
        Rect sub(src.origin.x + shown.origin.x * kx, src.origin.y + (s.height - shown.maxY()) * ky,
                 shown.size.width * kx, shown.size.height * ky);
        drawImage(r, sprite_->getTexture(), sub, toWorld, shown, tint, sprite_->getBlendFunc(), grey);
        return;
    }
    if (percent_ >= 100) {
        drawImage(r, sprite_->getTexture(), src, toWorld, box, tint, sprite_->getBlendFunc(), grey);
        return;
    }
    std::vector<Vec2> world;
    for (auto p : poly) world.push_back(toWorld.apply(p));
    // The polygon drawn before endStencilMask forms the mask, and the image drawn before
    // endStencil is limited to it, so the order is fixed.
    r.beginStencil(false, 0);
    r.drawPolygon(world, {255, 255, 255, 255}, 0, {255, 255, 255, 255});
    r.endStencilMask();
    drawImage(r, sprite_->getTexture(), src, toWorld, box, tint, sprite_->getBlendFunc(), grey);
    r.endStencil();
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(double d, float from, float to) {
    auto a = std::make_shared<ProgressFromTo>();
    a->duration_ = d;
    a->from_ = from;
    a->to_ = to;
    return a;
}
ActionPtr ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ActionPtr ProgressFromTo::reverse() const { return create(duration_, to_, from_); }
void ProgressFromTo::update(float t) {
    // A target that is not a ProgressTimer, or none, is left alone. From 20 to 80, t 0.5 sets 50.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace eng
