#pragma once
// A player for whole battles: every frame it turns the battlefield so the
// crosshair lies on the body of the nearest living monster (as a drag would)
// and keeps the fire button held, with the magazine kept full.
#include <algorithm>
#include <memory>

#include "GameFireSence.hpp"
#include "UI/Dlg/DlgBuyPro.hpp"
#include "UI/GameUIManager.hpp"
#include "StandInHud.hpp"
#include "core/GameWorld.hpp"
#include "entity/Zombie.hpp"
#include "manager/GameSenceManager.hpp"

namespace battleAutoplay {

// The backdrop point in the middle of the monster's current outline.
inline std::optional<eng::Vec2> bodyCentre(const MobileArmature& m) {
    const eng::ArmatureNode* node = m.get_real_armature();
    if (!node || m.blood <= 0 || node->getScale() <= 0) return std::nullopt;
    const float s = node->getScale();
    if (auto* z = dynamic_cast<const Zombie*>(&m)) {
        const HitOutline* o = z->shapes.outline();
        if (!o || o->empty()) return std::nullopt;
        double cx = 0, cy = 0;
        for (const HitPoint& p : *o) {
            cx += p.x;
            cy += p.y;
        }
        return eng::Vec2(float(m.m_position.x + cx / o->size() * s), float(m.m_position.y + cy / o->size() * s));
    }
    const eng::Size c = node->getContentSize();
    return eng::Vec2(m.m_position.x + c.width / 2 * s, m.m_position.y + c.height / 2 * s);
}

// Claims a gift and turns the backdrop onto the nearest living monster (the
// farthest when asked).
inline void aim(bool farthest = false) {
    if (auto gift = GameUIManager::instance().find_window_as<DlgBuyPro>("buyView"); gift && gift->isOpen())
        gift->pressLeft();
    auto& scene = GameFireSence::instance();
    const MobileArmature* best = nullptr;
    for (auto& [id, o] : GameWorld::armatures()) {
        auto* m = dynamic_cast<const MobileArmature*>(o.get());
        if (!m || !bodyCentre(*m)) continue;
        const int z = m->get_real_armature()->getLocalZOrder(), bz = best ? best->get_real_armature()->getLocalZOrder() : 0;
        if (!best || (farthest ? z < bz : z > bz)) best = m;
    }
    if (best) {
        const eng::Vec2 p = *bodyCentre(*best);
        const eng::Size win = eng::director().getWinSize(), w = scene.sence_size;
        const float halfW = 1.5f * w.width / 2, halfH = 1.5f * w.height / 2;
        scene.sence->setPosition(std::clamp(halfW + win.width / 2 - 1.5f * p.x, win.width - halfW, halfW),
                                 std::clamp(halfH + win.height / 2 - 1.5f * p.y, win.height - halfH, halfH));
    }
}

// One frame's worth of playing: aim, hold fire, keep the magazine up.
inline void aimAndHold(StandInHud& hud, bool farthest = false) {
    aim(farthest);
    hud.hold = true;
    if (hud.bullet < 5) hud.bullet = hud.bulletPack;
}

}  // namespace battleAutoplay
