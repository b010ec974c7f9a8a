/*
 * Sets up an object that a single counted hit ends: Hurt() runs the blast callback, then Death()
 * starts the fade. Without a callback from BoomCallFun() only the fade follows.
 */
#include "entity/Goods.hpp"

#include <cmath>

#include "config/action_config.hpp"
#include "core/GameWorld.hpp"
#include "entity/BattleMarks.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"

void Goods::registerType() {
    ArmatureManager::registerType("Goods", [] { return std::make_shared<Goods>(); });
}

void Goods::on_enter_world() {
    MobileArmature::on_enter_world();
    m_armature = eng::ArmatureNode::create(armaturefile, "CUI/Armature/");
    if (m_parent) m_parent->addChild(m_armature, 10);
    // Scale 0 keeps the armature invisible until something sets its scale.
    m_armature->setScale(0);
    play_animation(m_state);
    if (m_parent) sence_size = m_parent->getContentSize();
    m_globalZ = std::floor((eng::director().getWinSize().height - m_position.y) / 20) * 0.04;
    blood = 100;
}

void Goods::setTypeID(int id) {
    ID = id;
    level = 1;
    harm = 50;
}

bool Goods::isBeShoot(eng::Vec2 p) const { return insideCentreCircle(p); }

void Goods::Hurt(std::optional<eng::Vec2>, const Hero*) {
    // Neither the hit point nor the gun matters here, and blood is left as it is.
    if (!run_in_or_out) return;
    if (boom_) boom_();
    Death();
}

void Goods::Death() { fadeAway(1); }

void Goods::pause() { freeze(); }

void Goods::Continue() { unfreeze(); }
