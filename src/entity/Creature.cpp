/*
 * Runs a moving sprite entity: move orders go to its Driver, made on entering the world, and state
 * changes go through set_state(), which picks the animation. An attack plays once, and
 * attack_cb_fun() then returns the state to walking or standing.
 */
#include "entity/Creature.hpp"

#include <cmath>

#include "config/action_config.hpp"
#include "core/GameMap.hpp"
#include "core/GameWorld.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

void Driver::reorder(MobileCreature& o, double y) {
    // Every 20 units of height form one band: at window height 640, y 300 gives 17 * 0.04 = 0.68,
    // and a lower place on the screen gives a higher value.
    o.m_globalZ = std::floor((eng::director().getWinSize().height - y) / 20) * 0.04;
}

bool Driver::mayStand(const Position& p) const {
    return !(BarrierMapManager::exists() && BarrierMapManager::instance().isInTheBarrier(p.x, p.y));
}

MobileCreature::MobileCreature() : m_state(action_config::STATE_STAND) {}
MobileCreature::~MobileCreature() = default;

void MobileCreature::on_enter_world() {
    Creature::on_enter_world();
    m_driver = std::make_unique<Driver>(this);
}

void MobileCreature::on_leave_world() {
    Creature::on_leave_world();
    if (m_driver) m_driver->destroy();
}

void MobileCreature::update() { eng::log("MobileCreature:update()"); }

void MobileCreature::face_target(double x, double y) {
    set_direction(action_config::cal_direction(m_position.x, m_position.y, x, y));
}

void MobileCreature::attack_cb_fun() {
    set_state(m_driver && m_driver->m_moving ? action_config::STATE_WALK : action_config::STATE_STAND);
    continue_();
}

void MobileCreature::update_animation() {
    const bool once = m_state == action_config::STATE_ATTACK;
    play_animation(action_config::get_action_by_state(m_state, m_direction), once, [this] { attack_cb_fun(); });
}

void MobileCreature::set_state(const std::string& state) {
    // Repeating the current state does not restart its animation.
    if (state == m_state) return;
    m_state = state;
    update_animation();
}

void MobileCreature::move(double x, double y) {
    // A path order clears isBeHoud; a touch order leaves it.
    isBeHoud = false;
    if (m_driver) m_driver->move_by_piexl_path({{x, y}});
}

void MobileCreature::move_by_touch(double x, double y) {
    if (m_driver) m_driver->move_by_touch_path({{x, y}});
}
