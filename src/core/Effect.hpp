#pragma once
// Short frame-animated effects on one sprite, described by the frame modules
// under models/ ("models/<name>.json" with its sheets "models/<name>_<k>.png").
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/action.hpp"
#include "engine/sprite.hpp"

// One effect frame module: frame records and the frame order of each action.
struct EffectModule {
    struct Frame {
        int sheet;
        float x, y, width, height, offsetX, offsetY;
    };
    std::vector<Frame> frames;                              // numbered from 1
    std::map<std::string, std::vector<int>> action_map;
    // Reads "models/" + name + ".json"; nothing (with a log line naming the file) when missing or malformed.
    static std::shared_ptr<const EffectModule> load(const std::string& name);
};

// The animation of a module's action as effects play it: each module is read
// once per engine, and each (action, speed, offsets) built once; null when
// the module or its action is missing.
eng::AnimationPtr cachedEffectAnimation(const std::string& moduleName, const std::string& action, double delay,
                                        bool useOffsets);

// Builds the animation of an action: frames in play order, stopping at the
// first number without a record; a sheet is loaded only when it changes.
// `useOffsets` false cuts each frame by its rectangle alone.
eng::AnimationPtr buildEffectAnimation(const std::string& moduleName, const EffectModule& m,
                                       const std::string& action, double delay, bool useOffsets);

class Effect : public std::enable_shared_from_this<Effect> {
public:
    explicit Effect(std::string name);
    ~Effect();
    eng::Sprite* get_main_model_slot() const { return m_real_sprite.get(); }
    eng::Sprite* get_real_sprite() const { return m_real_sprite.get(); }
    void set_parent(eng::Node* node, int z = 0);
    void set_position(float x, float y);
    void set_scale(float s);
    void setAnimationPlaySpeed(double seconds) { m_PlaySpeed = seconds; }
    // Every caller plays "playeffect" once: the effect destroys itself at the end.
    void play(const std::string& action, bool once = false, std::optional<float> rotation = std::nullopt,
              bool hideOnly = false);
    void destroy();
    bool is_destroyed() const { return m_is_destroy; }

    std::string m_model_name;
    eng::SpritePtr m_real_sprite;
    std::map<std::string, eng::AnimationPtr> m_animations;
    bool m_is_destroy = false;
    double m_PlaySpeed = 0.1;
    eng::Node* m_parent = nullptr;
    eng::AnimationPtr m_cur_action;
};

class Model : public std::enable_shared_from_this<Model> {
public:
    explicit Model(std::string name);
    eng::Sprite* get_real_sprite() const { return m_real_sprite.get(); }
    eng::Sprite* get_main_model_slot() const { return m_main_model_slot.get(); }
    Effect* get_up_effect_slot() const { return m_up_effect_slot.get(); }
    void remove_sprite();
    void set_parent(eng::Node* node);
    void set_position(float x, float y);
    void destroy();
    void play(const std::string& action, bool once = false, std::function<void()> cb = nullptr);
    void set_mrror(bool flag);
    void callbacktest() {}

    std::string m_model_name;
    eng::SpritePtr m_real_sprite;
    eng::SpritePtr m_main_model_slot;
    std::shared_ptr<Effect> m_up_effect_slot;
    std::map<std::string, eng::AnimationPtr> m_animations;
    bool m_is_destroy = false;
    eng::Node* m_parent = nullptr;
    eng::ActionId m_cur_action = 0;
};
