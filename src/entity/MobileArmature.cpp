/*
 * Ties a moving object's state, path follower and armature together: a state change selects the
 * animation, move orders go to the follower created on entering the world, and the follower calls
 * back to set the draw order. Freezing and dying share the instop flag that holds the follower
 * off.
 */
#include "entity/MobileArmature.hpp"

#include <cmath>

#include "config/action_config.hpp"
#include "core/GameWorld.hpp"
#include "entity/BattleMarks.hpp"
#include "engine/log.hpp"

// Heights within a band of 20 share an order, and bands lie 4 apart: y 1000 gives 52 * 4 = 208, y
// 980 gives 212.
int depthOrder(double y) { return int(std::floor((2048 - y) / 20)) * 4; }

void ArmatureDriver::reorder(MobileArmature& o, double y) {
    eng::ArmatureNode* node = o.get_real_armature();
    eng::Node* parent = node ? node->getParent() : nullptr;
    const int z = depthOrder(y);
    if (parent && node->getLocalZOrder() != z) parent->reorderChild(o.m_armature, z);
}

MobileArmature::MobileArmature() : m_state(action_config::STATE_STAND) {}

MobileArmature::~MobileArmature() = default;

void MobileArmature::on_enter_world() {
    Armature::on_enter_world();
    // Before any timer of the subclass, so an arrival and the next point land in one frame.
    m_driver = std::make_unique<ArmatureDriver>(this);
}

void MobileArmature::on_leave_world() {
    Armature::on_leave_world();
    if (m_driver) m_driver->destroy();
}

void MobileArmature::set_state(const std::string& state) {
    // Setting the current state again does not restart its animation.
    if (state == m_state) return;
    m_state = state;
    update_animation();
}

void MobileArmature::update_animation() {
    // The play-once flag and the completion callback reach nothing: attacks end by frame events.
    play_animation(action_config::get_action_by_state(m_state, m_direction));
}

void MobileArmature::attack_cb_fun() {
    // Without a follower, as before entry, it falls back to standing.
    set_state(m_driver && m_driver->m_moving ? action_config::STATE_WALK : action_config::STATE_STAND);
}

void MobileArmature::move(double x, double y) {
    isBeHoud = false;
    if (m_driver) m_driver->move_by_piexl_path({{x, y}});
}

void MobileArmature::move_by_touch(double x, double y) {
    if (m_driver) m_driver->move_by_touch_path({{x, y}});
}

void MobileArmature::face_target(double x, double y) {
    set_direction(action_config::cal_direction(m_position.x, m_position.y, x, y));
}

void MobileArmature::update() { eng::log("MobileArmature:update()"); }

// The point is taken into the armature's unscaled box, so the circle shrinks with the object. At
// scale 0.5, position (300, 200) and a 100 by 100 box, the point (320, 235) becomes (40, 70),
// which is 10 and 20 off centre: 500 is within 1600, a hit.
bool MobileArmature::insideCentreCircle(eng::Vec2 p) const {
    if (blood <= 0 || !m_armature) return false;
    const double s = m_armature->getScale();
    if (!(s > 0)) return false;
    const eng::Size c = m_armature->getContentSize();
    const double dx = c.width / 2 - (p.x - m_position.x) / s, dy = c.height / 2 - (p.y - m_position.y) / s;
    return dx * dx + dy * dy <= 1600;
}

void MobileArmature::freeze() {
    instop = true;
    if (m_armature) m_armature->pause();
}

void MobileArmature::unfreeze() {
    if (m_state != action_config::STATE_DIE) instop = false;
    if (m_armature) m_armature->resume();
}

void MobileArmature::fadeAway(double seconds) {
    // The state must be the dying one for unfreeze to leave instop set after a pause.
    set_state(action_config::STATE_DIE);
    instop = true;
    if (m_armature) m_armature->runAction(battleMarks::fadeThenLeave(*this, seconds));
}
