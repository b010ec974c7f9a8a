#pragma once
// The path follower of the moving battle objects: every frame it steps its
// owner a fixed distance (the owner's speed / 60) towards the first point of
// its path, renews the one-point path through the owner's move, and drops a
// point once within 5 units of it. The two followers differ only in how they
// order the owner's node by depth and whether a point may be stood on.
#include <utility>
#include <vector>

#include "config/action_config.hpp"
#include "core/GameWorld.hpp"
#include "core/Position.hpp"
#include "utils/gameutils.hpp"
#include "utils/timer.hpp"

template <class Owner, class Derived>
class PathDriver {
public:
    static constexpr double sc_mindis = 5;  // arrival distance

    explicit PathDriver(Owner* owner) : m_owner(owner) {
        m_timer.start(0, [this](float) { update(); });
    }
    ~PathDriver() { m_timer.stop(); }
    PathDriver(const PathDriver&) = delete;
    PathDriver& operator=(const PathDriver&) = delete;

    // A move order over the points in order.
    void move_by_piexl_path(std::vector<Position> path) { order(std::move(path), action_config::STATE_WALK); }
    void move_by_touch_path(std::vector<Position> path) { order(std::move(path), action_config::STATE_GARB); }

    // One step; runs every frame from the follower's own timer.
    void update() {
        Owner* o = m_owner;
        if (!o || o->getInstop() || m_path.empty()) return;
        const double x = o->m_position.x, y = o->m_position.y;
        static_cast<Derived*>(this)->reorder(*o, y);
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
        if (step < d) next = {x + (target.x - x) * step / d, y + (target.y - y) * step / d};
        if (static_cast<Derived*>(this)->mayStand(next)) o->set_position(next.x, next.y);
        o->move(target.x, target.y);
    }

    void stop() {
        m_path.clear();
        if (m_owner) m_owner->set_state(action_config::STATE_STAND);
        m_moving = false;
    }

    void destroy() {
        m_owner = nullptr;
        m_timer.stop();
    }

    Owner* m_owner = nullptr;
    std::vector<Position> m_path;
    bool m_moving = false;
    double m_last_time_check = 0;
    timer m_timer;

private:
    void order(std::vector<Position> path, const char* state) {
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
};
