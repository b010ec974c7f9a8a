#include "entity/MobileArmature.hpp"

#include <cmath>

#include "config/action_config.hpp"
#include "core/GameWorld.hpp"
#include "engine/log.hpp"
#include "utils/gameutils.hpp"

int depthOrder(double y) { return int(std::floor((2048 - y) / 20)) * 4; }

ArmatureDriver::ArmatureDriver(MobileArmature* owner) : m_owner(owner) {
    m_timer.start(0, [this](float) { update(); });
}

ArmatureDriver::~ArmatureDriver() { m_timer.stop(); }

void ArmatureDriver::order(std::vector<Position> path, const char* state) {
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

void ArmatureDriver::move_by_piexl_path(std::vector<Position> path) { order(std::move(path), action_config::STATE_WALK); }
void ArmatureDriver::move_by_touch_path(std::vector<Position> path) { order(std::move(path), action_config::STATE_GARB); }

void ArmatureDriver::update() {
    MobileArmature* o = m_owner;
    if (!o || o->getInstop() || m_path.empty()) return;
    const double x = o->m_position.x, y = o->m_position.y;
    if (eng::ArmatureNode* node = o->get_real_armature())
        if (eng::Node* parent = node->getParent()) {
            const int z = depthOrder(y);
            if (node->getLocalZOrder() != z) parent->reorderChild(o->m_armature, z);
        }
    double d = gameutils::position_distance(x, y, m_path[0].x, m_path[0].y);
    if (d < sc_mindis) {
        m_path.erase(m_path.begin());
        if (m_path.empty()) {
            stop();
            return;
        }
        d = gameutils::position_distance(x, y, m_path[0].x, m_path[0].y);
    }
    // The world clock never moves, so this check never ends a step.
    const double now = GameWorld::game_time();
    if (d == 0 || now < m_last_time_check) return;
    m_last_time_check = now;
    const double step = (o->isBeHoud ? 45 : 1) * o->m_speed / 60;
    const Position target = m_path[0];
    Position next = target;
    if (step < d) {
        next.x = x + (target.x - x) * step / d;
        next.y = y + (target.y - y) * step / d;
    }
    o->set_position(float(next.x), float(next.y));
    o->move(target.x, target.y);
}

void ArmatureDriver::stop() {
    m_path.clear();
    if (m_owner) m_owner->set_state(action_config::STATE_STAND);
    m_moving = false;
}

void ArmatureDriver::destroy() {
    m_owner = nullptr;
    m_timer.stop();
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
    if (state == m_state) return;
    m_state = state;
    update_animation();
}

void MobileArmature::update_animation() {
    // The play-once flag and the completion callback reach nothing: attacks end by frame events.
    play_animation(action_config::get_action_by_state(m_state, m_direction));
}

void MobileArmature::attack_cb_fun() {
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
