/*
 * Puts short-lived effects, labels and pictures on a battlefield node and leaves their removal to
 * the engine. The float functions build a sprite, add it at kMarkZ and hand it to floatAway(), so
 * callers keep nothing. Chance rolls draw on the engine's random source, and fadeThenLeave()
 * builds an action for the caller to run, which at its end takes the object out of the registry.
 */
#include "entity/BattleMarks.hpp"

#include "core/AudioManager.hpp"
#include "core/GameWorld.hpp"
#include "data/data_itemConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/label.hpp"

namespace battleMarks {

namespace {
constexpr int kMarkZ = 1000;

// Moves the node and removes it at the end; its actions end with it.
void floatAway(const eng::NodePtr& n, eng::Vec2 to, double seconds) {
    n->runAction(eng::Sequence::make(eng::MoveTo::create(seconds, to), eng::RemoveSelf::create()));
}
}  // namespace

// Dividing by 100.0 keeps the fraction: a draw of 37 gives 0.37, and both 0 and 1 can come up.
double roll() { return eng::engine().random().randomInt(0, 100) / 100.0; }
int randomInt(int lo, int hi) { return eng::engine().random().randomInt(lo, hi); }

void playOnce(const std::string& effect, eng::Node* parent, int z, eng::Vec2 at, float scale, double secondsPerFrame) {
    if (!parent) return;
    auto e = GameWorld::effect(effect);
    e->set_parent(parent, z);
    e->setAnimationPlaySpeed(secondsPerFrame);
    e->set_position(at.x, at.y);
    e->set_scale(scale);
    e->play("playeffect", true);
}

void floatCash(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, float scale, int amount, double seconds) {
    if (!parent) return;
    auto cash = eng::Sprite::create("CUI/game/ImageView/Stop/cash.png");
    cash->setPosition(from);
    cash->setScale(scale);
    auto label = eng::Label::createWithSystemFont(" +" + std::to_string(amount), "Marker Felt", 25);
    // The label is a child of the picture, so its place is relative to the picture and it moves,
    // scales and leaves with it.
    label->setPosition(100, 50);
    cash->addChild(label);
    parent->addChild(cash, kMarkZ);
    floatAway(cash, to, seconds);
}

void floatHeadshot(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, float scale) {
    if (!parent) return;
    auto mark = eng::Sprite::create("CUI/game/ImageView/PlayUI/Headshot_1.png");
    mark->setPosition(from);
    mark->setScale(scale);
    parent->addChild(mark, kMarkZ);
    floatAway(mark, to, 0.5);
}

void floatDrop(eng::Node* parent, int item, eng::Vec2 from, eng::Vec2 to, float scale) {
    const ItemConfig* r = findItem(item);
    if (!parent || !r) return;
    auto pic = eng::Sprite::create("CUI/game/ImageView/Stop/" + r->fightPng);
    pic->setPosition(from);
    pic->setScale(scale);
    auto name = eng::Label::createWithSystemFont(r->itemName, "宋体", 15);
    name->setPosition(60, 0);
    pic->addChild(name);
    parent->addChild(pic, kMarkZ);
    floatAway(pic, to, 1);
}

std::shared_ptr<eng::ui::LoadingBar> makeBar() {
    auto bar = eng::ui::LoadingBar::create("CUI/game/ImageView/PlayUI/Color_2.png", 100);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize({50, 5});
    bar->setAnchorPoint({0.5f, 0.5f});
    return bar;
}

void flashBar(eng::ui::LoadingBar& bar) {
    // Ends an earlier flash first, or its Hide would blank the bar in the middle of the new one.
    bar.stopAllActions();
    bar.setVisible(true);
    bar.runAction(eng::Sequence::make(eng::FadeIn::create(0.01), eng::FadeOut::create(0.8), eng::Hide::create()));
}

std::shared_ptr<eng::FiniteTimeAction> fadeThenLeave(const Armature& self, double seconds) {
    // The callback keeps a weak pointer and a copied id, so it neither holds the object alive nor
    // reads self after its end. An object that is not registered leaves the pointer empty, and the
    // callback then does nothing.
    std::weak_ptr<Armature> weak;
    auto& reg = GameWorld::armatures();
    if (auto it = reg.find(self.m_id); it != reg.end()) weak = it->second;
    const int id = self.m_id;
    return eng::Sequence::make(eng::FadeOut::create(seconds), eng::CallFunc::create([weak, id] {
        auto obj = weak.lock();
        auto& r = GameWorld::armatures();
        auto it = r.find(id);
        if (obj && it != r.end() && it->second == obj) GameWorld::destroy_armature(id);
    }));
}

void playSound(const std::string& name) {
    if (!name.empty()) AudioManager::instance().playEffect("sounds/" + name, false);
}

}  // namespace battleMarks
