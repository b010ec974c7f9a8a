#include "entity/Creature.hpp"

#include <cmath>

#include "config/action_config.hpp"
#include "core/GameMap.hpp"
#include "core/GameWorld.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "utils/gameutils.hpp"

Driver::Driver(MobileCreature* owner) : m_owner(owner) {
    m_timer.start(0, [this](float) { update(); });
}

Driver::~Driver() { m_timer.stop(); }

void Driver::order(std::vector<Position> path, const char* state) {
    if (path.empty()) return;
    if (path.size() > 1 && m_owner) {
        const auto& p = m_owner->m_position;
        if (gameutils::position_distance(p.x, p.y, path[0].x, path[0].y) < 25) path.erase(path.begin());
    }
    if (m_owner) m_owner->set_state(state);
    m_moving = true;
    m_last_time_check = GameWorld::game_time();
    m_path = std::move(path);
}

void Driver::move_by_piexl_path(std::vector<Position> path) { order(std::move(path), action_config::STATE_WALK); }
void Driver::move_by_touch_path(std::vector<Position> path) { order(std::move(path), action_config::STATE_GARB); }

void Driver::update() {
    MobileCreature* o = m_owner;
    if (!o || o->getInstop() || m_path.empty()) return;
    const double x = o->m_position.x, y = o->m_position.y;
    o->m_globalZ = std::floor((eng::director().getWinSize().height - y) / 20) * 0.04;
    double d = gameutils::position_distance(x, y, m_path[0].x, m_path[0].y);
    if (d < sc_mindis) {
        m_path.erase(m_path.begin());
        if (m_path.empty()) {
            stop();
            return;
        }
        d = gameutils::position_distance(x, y, m_path[0].x, m_path[0].y);
    }
    const double now = GameWorld::game_time();
    if (d == 0 || now < m_last_time_check) return;
    m_last_time_check = now;
    const double step = (o->isBeHoud ? 45 : 1) * o->m_speed / 60;
    const Position target = m_path[0];
    Position next = target;
    if (step < d) next = {x + (target.x - x) * step / d, y + (target.y - y) * step / d};
    const bool blocked = BarrierMapManager::exists() && BarrierMapManager::instance().isInTheBarrier(next.x, next.y);
    if (!blocked) o->set_position(next.x, next.y);
    o->move(target.x, target.y);
}

void Driver::stop() {
    m_path.clear();
    if (m_owner) m_owner->set_state(action_config::STATE_STAND);
    m_moving = false;
}

void Driver::destroy() {
    m_owner = nullptr;
    m_timer.stop();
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
    if (state == m_state) return;
    m_state = state;
    update_animation();
}

void MobileCreature::move(double x, double y) {
    isBeHoud = false;
    if (m_driver) m_driver->move_by_piexl_path({{x, y}});
}

void MobileCreature::move_by_touch(double x, double y) {
    if (m_driver) m_driver->move_by_touch_path({{x, y}});
}
