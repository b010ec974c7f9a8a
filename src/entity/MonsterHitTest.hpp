#pragma once
// Where a shot lands on a ground monster: the frame its animation last named,
// the shot point in the armature's own units, the even-odd test against the
// frame's body outline (is it hit?) and the head circle (is it a headshot?).
// Plain functions over the shared hit tables; the battle's monster holds one
// MonsterShapes and feeds it every frame event of its armature.
#include <optional>
#include <string_view>

#include "data/data_monsterHitShapes.hpp"
#include "engine/geometry.hpp"

class Armature;
struct MonsterConfig;

namespace monsterHit {

// The four events that drive blows and jumps; every other event names a frame.
bool isActionEvent(std::string_view event);

// The frames a model's animations may name: 1 to the length of the shorter
// of its two lists (a longer head list does not widen it).
int frameCount(const BodyHitShape* body, const HeadHitShape* head);

// The frame after a frame event: a number selects that frame, taken down to a
// whole number ("7.5" is frame 7); the action events leave the frame as it is;
// a number outside the lists, or a name that is no number, leaves it too,
// with a debug line.
int frameAfterEvent(int frame, std::string_view event, const BodyHitShape* body, const HeadHitShape* head);

// Where the monster stands (its feet, in the backdrop's unscaled units) and
// the scale of its armature, one factor for both axes.
struct Placement {
    eng::Vec2 position;
    float scale = 0;
};
// Scale 0 for an object without its armature node.
Placement placementOf(const Armature& monster);

struct LocalPoint {
    double x = 0, y = 0;
};
// The shot point in the armature's own unscaled units; none when the scale
// is 0 or less (as it is until the battle first scales a monster).
std::optional<LocalPoint> localPoint(eng::Vec2 shot, const Placement& at);

// Even-odd crossing rule; the last point joins the first and horizontal
// edges never count.
bool insideOutline(const HitOutline& outline, LocalPoint p);
// The radius enters only squared: -1 acts as 1, 0 admits the centre alone.
bool insideHead(const HeadCircle& head, LocalPoint p);

enum class Hit { miss, body, head };

// What one ground monster carries for its hit tests: its model's two tables
// and its frame index, 1 until its animation names a frame.
class MonsterShapes {
public:
    MonsterShapes() = default;
    explicit MonsterShapes(const MonsterConfig& record);
    MonsterShapes(const BodyHitShape* body, const HeadHitShape* head) : body_(body), head_(head) {}

    int frame() const { return frame_; }
    void onFrameEvent(std::string_view event) { frame_ = frameAfterEvent(frame_, event, body_, head_); }

    // Is the monster hit? Never while its hit points are 0 or less.
    bool bodyHit(double hitPoints, const Placement& at, eng::Vec2 shot) const;
    // Is a hit with this shot point a headshot? Asked of a monster the shot
    // hit and of every monster its blast reaches.
    bool headHit(const Placement& at, eng::Vec2 shot) const;
    // A shot of the player's gun: the body test, then the head test.
    Hit shoot(double hitPoints, const Placement& at, eng::Vec2 shot) const;

    // The current frame's entries, or null outside the tables.
    const HitOutline* outline() const { return body_ ? body_->frame(frame_) : nullptr; }
    const HeadCircle* head() const { return head_ ? head_->frame(frame_) : nullptr; }

private:
    const BodyHitShape* body_ = nullptr;
    const HeadHitShape* head_ = nullptr;
    int frame_ = 1;
};

}  // namespace monsterHit
