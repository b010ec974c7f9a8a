/*
 * Decides whether a shot hits a ground monster and whether it is a headshot. Frame events select
 * the entry of the hit tables to use; localPoint brings a shot into the armature's units, and the
 * point is then tested against that frame's outline and head circle. Without a table entry or a
 * usable scale the answer is no hit.
 */
#include "entity/MonsterHitTest.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/Armature.hpp"
#include "data/data_monsterConfig.hpp"
#include "engine/log.hpp"

namespace monsterHit {

bool isActionEvent(std::string_view event) {
    return event == "Attack_action_callback" || event == "Attack_end" || event == "Jump_action_callback" ||
           event == "Jump_end";
}

int frameCount(const BodyHitShape* body, const HeadHitShape* head) {
    if (!body || !head) return 0;
    return int(std::min(body->frames.size(), head->frames.size()));
}

int frameAfterEvent(int frame, std::string_view event, const BodyHitShape* body, const HeadHitShape* head) {
    if (isActionEvent(event)) return frame;
    double number = 0;
    const char* end = event.data() + event.size();
    auto [ptr, ec] = std::from_chars(event.data(), end, number);
    // The whole text must be a number: "7a" stops short of the end, and "inf" parses but is
    // refused as not finite.
    if (event.empty() || ec != std::errc() || ptr != end || !std::isfinite(number)) {
        eng::log("monster frame event \"" + std::string(event) + "\" is no frame number; the frame stays " +
                 std::to_string(frame));
        return frame;
    }
    const double whole = std::floor(number);
    const int count = frameCount(body, head);
    // Checked while still a double, so a value such as 1e20 never reaches the conversion to int.
    // With a missing table the count is 0 and every number is refused.
    if (whole < 1 || whole > count) {
        eng::log("monster frame event \"" + std::string(event) + "\" lies outside frames 1 to " +
                 std::to_string(count) + " of " + (body ? body->name : "no table") + "; the frame stays " +
                 std::to_string(frame));
        return frame;
    }
    return int(whole);
}

Placement placementOf(const Armature& monster) {
    Placement at;
    at.position = {monster.m_position.x, monster.m_position.y};
    if (const eng::ArmatureNode* node = monster.get_real_armature()) at.scale = node->getScale();
    return at;
}

std::optional<LocalPoint> localPoint(eng::Vec2 shot, const Placement& at) {
    const double s = at.scale;
    // Written as a negation so that a NaN scale is refused too.
    if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
    return LocalPoint{(double(shot.x) - at.position.x) / s, (double(shot.y) - at.position.y) / s};
}

bool insideOutline(const HitOutline& outline, LocalPoint p) {
    bool inside = false;
    const std::size_t n = outline.size();
    // For an empty outline n - 1 wraps round, but the loop body then never runs.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = outline[i].x, yi = outline[i].y;
        const double xj = outline[j].x, yj = outline[j].y;
        // Strictly above one end and at or below the other: a horizontal edge never counts.
        if ((yi < p.y && p.y <= yj) || (yj < p.y && p.y <= yi)) {
            // Counts the edges crossed to the left of the point. For the edge (0, 0) to (4, 8) at
            // height 4 the crossing lies at x 2, so a point at x 3 flips the answer and one at x 1
            // does not. The condition above keeps yj - yi from being zero.
            if (xi + (p.y - yi) / (yj - yi) * (xj - xi) < p.x) inside = !inside;
        }
    }
    return inside;
}

bool insideHead(const HeadCircle& head, LocalPoint p) {
    const double dx = p.x - head.centre.x, dy = p.y - head.centre.y;
    const double r = head.radius;
    return dx * dx + dy * dy <= r * r;
}

MonsterShapes::MonsterShapes(const MonsterConfig& record)
    : body_(record.collisionPoint), head_(record.headshotArea) {}

bool MonsterShapes::bodyHit(double hitPoints, const Placement& at, eng::Vec2 shot) const {
    if (hitPoints <= 0) return false;
    const HitOutline* o = outline();
    auto p = localPoint(shot, at);
    return o && p && insideOutline(*o, *p);
}

bool MonsterShapes::headHit(const Placement& at, eng::Vec2 shot) const {
    const HeadCircle* h = head();
    auto p = localPoint(shot, at);
    return h && p && insideHead(*h, *p);
}

Hit MonsterShapes::shoot(double hitPoints, const Placement& at, eng::Vec2 shot) const {
    // A point inside the head circle but outside the outline is therefore a miss.
    if (!bodyHit(hitPoints, at, shot)) return Hit::miss;
    return headHit(at, shot) ? Hit::head : Hit::body;
}

}  // namespace monsterHit
