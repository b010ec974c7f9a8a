/*
 * Turns JSON frame tables and numbered sprite sheets into frame animations, and plays them on
 * sprites. A module read from disk is cut into animations, and both are kept in one engine-wide
 * cache; each effect or model also remembers, by action name, the animations it has played.
 * Effects can loop, hide or destroy themselves at the end of a single run, while models loop or
 * report the end through a callback. Once destroyed, either kind ignores further calls.
 */
#include "core/Effect.hpp"

#include <map>
#include <tuple>

#include "engine/engine.hpp"
#include "engine/json.hpp"

// Loads all or nothing: a missing file, a parse error or one bad frame record is logged and gives
// null, so callers never see a half-filled module.
std::shared_ptr<const EffectModule> EffectModule::load(const std::string& name) {
    std::string file = "models/" + name + ".json";
    auto text = eng::engine().files().readText(file);
    if (!text) {
        eng::log("effect module missing: " + file);
        return nullptr;
    }
    auto m = std::make_shared<EffectModule>();
    try {
        auto j = eng::parseJson(*text, file);
        for (auto& f : j.at("frames")) {
            if (!f.is_array() || f.size() != 7) throw std::runtime_error("a frame record needs 7 numbers");
            m->frames.push_back({f[0].get<int>(), f[1].get<float>(), f[2].get<float>(), f[3].get<float>(),
                                 f[4].get<float>(), f[5].get<float>(), f[6].get<float>()});
        }
        // Optional: a module without it still loads, but every action looked up in it is then
        // unknown.
        if (j.contains("action_map"))
            for (auto& [k, v] : j["action_map"].items()) m->action_map[k] = v.get<std::vector<int>>();
    } catch (const std::exception& e) {
        eng::log("effect module " + file + " is malformed: " + e.what());
        return nullptr;
    }
    return m;
}

// Returns null only for an unknown action.
eng::AnimationPtr buildEffectAnimation(const std::string& name, const EffectModule& m, const std::string& action,
                                       double delay, bool useOffsets) {
    auto it = m.action_map.find(action);
    if (it == m.action_map.end()) return nullptr;
    std::vector<eng::SpriteFramePtr> frames;
    eng::TexturePtr tex;
    int sheet = -1;
    for (int n : it->second) {
        // Frame numbers count from 1, and the first one out of range ends the animation there
        // instead of being skipped: with 3 frames, the list 1, 2, 9, 3 yields frames 1 and 2.
        if (n < 1 || size_t(n) > m.frames.size()) break;
        const auto& f = m.frames[size_t(n) - 1];
        // The texture is fetched again only when the sheet changes from one frame to the next, so
        // frames on sheets 0, 0, 1 ask the texture cache twice.
        if (f.sheet != sheet) {
            sheet = f.sheet;
            tex = eng::director().getTextureCache().addImage("models/" + name + "_" + std::to_string(sheet) + ".png");
        }
        eng::Rect r(f.x, f.y, f.width, f.height);
        if (useOffsets)
            frames.push_back(eng::SpriteFrame::create(tex, r, false, eng::Vec2(f.offsetX, f.offsetY),
                                                      eng::Size(f.width, f.height)));
        else
            frames.push_back(eng::SpriteFrame::create(tex, r));
    }
    return eng::Animation::create(std::move(frames), delay);
}

namespace {
// Lives with the engine, like the textures the animations cut.
struct EffectCache {
    std::map<std::string, std::shared_ptr<const EffectModule>> modules;  // null: could not be read
    std::map<std::tuple<std::string, std::string, double, bool>, eng::AnimationPtr> animations;
};
}  // namespace

// Delay and offset use are part of the key because both are built into the animation: the same
// action at 0.1 and at 0.2 gives two entries. Callers with equal arguments share one animation
// object.
eng::AnimationPtr cachedEffectAnimation(const std::string& name, const std::string& action, double delay,
                                        bool useOffsets) {
    auto& cache = eng::engine().service<EffectCache>();
    auto key = std::make_tuple(name, action, delay, useOffsets);
    if (auto it = cache.animations.find(key); it != cache.animations.end()) return it->second;
    auto m = cache.modules.find(name);
    // A failed load is stored as null too, so a bad file is read and logged once, not at each
    // play.
    if (m == cache.modules.end()) m = cache.modules.emplace(name, EffectModule::load(name)).first;
    if (!m->second || !m->second->action_map.count(action)) return nullptr;
    auto anim = buildEffectAnimation(name, *m->second, action, delay, useOffsets);
    cache.animations.emplace(std::move(key), anim);
    return anim;
}

Effect::Effect(std::string name) : m_model_name(std::move(name)), m_real_sprite(eng::Sprite::create()) {}

Effect::~Effect() {
    // An effect may outlive the engine, and its sprite is then left alone.
    if (!m_is_destroy && m_real_sprite && eng::Engine::hasCurrent()) {
        m_real_sprite->stopAllActions();
        m_real_sprite->removeFromParent();
    }
}

void Effect::set_parent(eng::Node* node, int z) {
    if (m_is_destroy) return;
    m_real_sprite->removeFromParentAndCleanup(true);
    if (node) node->addChild(m_real_sprite, z);
    m_parent = node;
}

void Effect::set_position(float x, float y) {
    if (!m_is_destroy) m_real_sprite->setPosition(x, y);
}

void Effect::set_scale(float s) {
    if (!m_is_destroy) m_real_sprite->setScale(s);
}

// An unknown action returns early, leaving whatever was playing to run on.
void Effect::play(const std::string& action, bool once, std::optional<float> rotation, bool hideOnly) {
    if (m_is_destroy) return;
    m_real_sprite->setVisible(true);
    auto it = m_animations.find(action);
    if (it == m_animations.end()) {
        // The speed counts only the first time this effect plays an action; later plays reuse the
        // stored animation even if m_PlaySpeed has changed since.
        auto anim = cachedEffectAnimation(m_model_name, action, m_PlaySpeed, true);
        if (!anim) return;
        it = m_animations.emplace(action, anim).first;
    }
    // Whatever ran before ends here, so an earlier once-play cannot destroy this one.
    if (m_cur_action) m_real_sprite->stopAllActions();
    auto animate = eng::Animate::create(it->second);
    m_cur_action = it->second;
    if (!once) {
        m_real_sprite->runAction(eng::RepeatForever::create(animate));
        if (rotation) m_real_sprite->setRotation(*rotation);
        return;
    }
    std::vector<eng::FiniteActionPtr> steps;
    if (rotation) steps.push_back(eng::RotateTo::create(0, *rotation));
    steps.push_back(animate);
    // A hidden effect keeps its sprite and parent, and the next play shows it again; a destroyed
    // one cannot be replayed.
    if (hideOnly) {
        steps.push_back(eng::Hide::create());
    } else {
        // The action holds the effect until its end step has run.
        auto self = shared_from_this();
        // shared_from_this needs the effect to be owned by a shared_ptr, as the Model constructor
        // does with make_shared.
        steps.push_back(eng::CallFunc::create([self] { self->destroy(); }));
    }
    m_real_sprite->runAction(eng::Sequence::create(steps));
}

void Effect::destroy() {
    if (m_is_destroy) return;
    m_real_sprite->stopAllActions();
    m_real_sprite->removeFromParent();
    m_real_sprite.reset();
    m_parent = nullptr;
    m_animations.clear();
    m_cur_action.reset();
    m_is_destroy = true;
    eng::log(">>>>>>>>>>Effect:destroy()");
}

// The outer sprite carries position, parent and mirroring, the inner one plays the frames. The
// effect hangs on the outer sprite, so it moves and flips with the model but is untouched by the
// model's animation changes.
Model::Model(std::string name)
    : m_model_name(std::move(name)), m_real_sprite(eng::Sprite::create()), m_main_model_slot(eng::Sprite::create()) {
    m_real_sprite->addChild(m_main_model_slot);
    m_up_effect_slot = std::make_shared<Effect>("effect5");
    m_up_effect_slot->set_parent(m_real_sprite.get(), 0);
    m_up_effect_slot->set_position(0, 60);
    m_up_effect_slot->set_scale(0.7f);
}

// Only detaches: the sprite is kept, and set_parent can attach it again.
void Model::remove_sprite() {
    if (!m_is_destroy) m_real_sprite->removeFromParent();
}

void Model::set_parent(eng::Node* node) {
    if (m_is_destroy) return;
    m_real_sprite->removeFromParent();
    if (node) {
        eng::log("!!!!!!!!!!!!!!!!!!!!!!!!");
        node->addChild(m_real_sprite);
    }
    m_parent = node;
}

void Model::set_position(float x, float y) {
    if (!m_is_destroy) m_real_sprite->setPosition(x, y);
}

void Model::destroy() {
    // Must come before the flag is set, since set_parent does nothing on a destroyed model and the
    // sprite would stay attached.
    set_parent(nullptr);
    m_is_destroy = true;
    m_real_sprite.reset();
}

void Model::play(const std::string& action, bool once, std::function<void()> cb) {
    if (m_is_destroy) return;
    auto it = m_animations.find(action);
    if (it == m_animations.end()) {
        auto anim = cachedEffectAnimation(m_model_name, action, 0.1, false);
        if (!anim) return;
        it = m_animations.emplace(action, anim).first;
    }
    // Here m_cur_action is the running action, not the animation as in Effect. Stopping it also
    // drops its callback step, so cb never runs for a play that is replaced before its end, nor
    // for a loop or an unknown action.
    if (m_cur_action) m_main_model_slot->stopAction(m_cur_action);
    auto animate = eng::Animate::create(it->second);
    if (!once) {
        m_cur_action = m_main_model_slot->runAction(eng::RepeatForever::create(animate));
    } else {
        m_cur_action = m_main_model_slot->runAction(
            eng::Sequence::make(animate, eng::CallFunc::create([cb] { if (cb) cb(); })));
    }
}

void Model::set_mrror(bool flag) {
    if (!m_is_destroy) m_real_sprite->setScaleX(flag ? -1.0f : 1.0f);
}
