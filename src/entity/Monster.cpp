/*
 * Walks a ground sprite along a zig-zag path and fits its size, shade and speed to its height on
 * the screen. Entering the world shows the model and starts the timer that calls update; setTypeID
 * lays the waypoints, and update hands them to move one at a time whenever the driver is idle. The
 * position and the attack point must be set before setTypeID, which reads them once.
 */
#include "entity/Monster.hpp"

#include <algorithm>
#include <cmath>

#include "core/GameWorld.hpp"
#include "data/data_monsterConfig.hpp"
#include "entity/BattleMarks.hpp"
#include "engine/engine.hpp"

void Monster::set_field(const std::string& name, const std::any& value) {
    if (name == "model") {
        if (auto* s = std::any_cast<std::string>(&value)) model = *s;
        return;
    }
    MobileCreature::set_field(name, value);
}

void Monster::on_enter_world() {
    MobileCreature::on_enter_world();
    set_model(GameWorld::model(model));
    if (auto* slot = m_model ? m_model->get_main_model_slot() : nullptr) slot->setAnchorPoint({0.5f, 0});
    if (auto* sprite = get_real_sprite()) sprite->setScale(0);
    update_animation();
    m_timer.start(0, [this](float) { update(); });
    m_lifeTimer.start(3, [this](float) { updateLifeTime(); });
    if (m_parent) sence_size = m_parent->getContentSize();
    // A lower place on the screen gives a higher depth value, in bands of 20 units: in a window
    // 640 high, y 600 gives 2 * 0.04 = 0.08.
    m_globalZ = std::floor((eng::director().getWinSize().height - m_position.y) / 20) * 0.04;
}

void Monster::on_leave_world() {
    MobileCreature::on_leave_world();
    m_timer.stop();
    m_lifeTimer.stop();
}

void Monster::setTypeID(int id) {
    ID = id;
    m_monsterCF = findMonster(id);
    const double a = moveRule[0];
    const double Dx = m_position.x - attack_position.x, Dy = m_position.y - attack_position.y;
    const double fractions[3] = {1.0 / 8, 1.0 / 4, 1.0 / 2};
    move_path.clear();
    // From (400, 512) with the attack point at (400, 112) the points are (462.5, 462), (275, 412)
    // and (650, 312): the sideways swing changes sides and doubles each time.
    for (int k = 0; k < 3; ++k) {
        const double f = fractions[k], s = k == 1 ? -1 : 1;
        move_path.push_back({m_position.x - Dx * f + s * a * f, m_position.y - Dy * f});
    }
    move_path.push_back(attack_position);
}

void Monster::update() {
    eng::Sprite* sprite = get_real_sprite();
    if (!sprite) return;
    const double y = m_position.y;
    // y 512 and above gives scale 0.3 and y 322 gives 1.3, for which the slot colour below becomes
    // 104.
    const double s = std::max(0.0, (512 - y) / 190) + 0.3;
    sprite->setScale(float(s));
    setSpeed(100 * (512 - y) / 200 + 200);
    if (auto* slot = m_model->get_main_model_slot()) {
        const auto c = uint8_t(std::min(255.0, 80 * s));
        slot->setColor({c, c, c});
    }
    if (instop || (m_driver && m_driver->m_moving)) return;
    // One point short: the attack point is never reached.
    if (move_path.size() <= 1) return;
    const Position next = move_path.front();
    move_path.erase(move_path.begin());
    move(next.x, next.y);
}

void Monster::isBeShoot(eng::Vec2 p) {
    eng::Sprite* sprite = get_real_sprite();
    eng::Sprite* slot = m_model ? m_model->get_main_model_slot() : nullptr;
    if (!sprite || !slot) return;
    const float s = sprite->getScale();
    const eng::Size c = slot->getContentSize();
    const double w = c.width * s, h = c.height * s;
    // The anchor is bottom centre, so the picture reaches half its width to each side and its full
    // height upwards. A scale of 0 is refused here, before the divisions below.
    if (std::abs(p.x - m_position.x) > w / 2 || p.y < m_position.y || p.y > m_position.y + h || s <= 0) return;
    battleMarks::playOnce("effect_headshoot", sprite, 0, {float((p.x - m_position.x) / s), float((p.y - m_position.y) / s)},
                          1, 0.03);
}
