#pragma once
// Shows part of a sprite by a percentage: a radial sweep clockwise from
// twelve o'clock, or a bar growing from its midpoint.
#include "engine/action.hpp"
#include "engine/sprite.hpp"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };
    static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);
    ProgressTimer();
    const char* typeName() const override { return "ProgressTimer"; }
    void setSprite(SpritePtr s);
    const SpritePtr& getSprite() const { return sprite_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    // Bar: where the bar grows from (0..1 on each axis) and along which axes.
    void setMidpoint(Vec2 m) { mid_ = m; }
    Vec2 getMidpoint() const { return mid_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 getBarChangeRate() const { return rate_; }
    // The shown area in local space: the sector polygon (radial) or the bar rectangle.
    std::vector<Vec2> shownPolygon() const;
    void draw(Renderer& r, const Affine& toWorld) override;

private:
    SpritePtr sprite_;
    Type type_ = Type::RADIAL;
    float percent_ = 0;
    bool reverse_ = false;
    Vec2 mid_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

// Moves a progress timer's percentage over time.
class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(double d, float from, float to);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(float t) override;

private:
    float from_ = 0, to_ = 100;
};

}  // namespace eng
