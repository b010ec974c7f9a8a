#pragma once
// The partner taken into battle: an armature on the battlefield's near edge
// that fires by itself at the nearest object, reloads, takes the blows meant
// for the player while it stands, and lends its skill to the battle (the
// skill stays while it lies fallen).
#include <functional>
#include <memory>
#include <string>

#include "data/data_partnerConfig.hpp"
#include "engine/armature.hpp"
#include "engine/ui/widgets.hpp"
#include "manager/GameSenceManager.hpp"
#include "utils/timer.hpp"

class Mercenary : public MercenarySkill {
public:
    // The partner at its hired level, or null (with a debug line) when the
    // record, the level or its row is missing.
    static std::shared_ptr<Mercenary> create(int id, int level);
    ~Mercenary();

    bool setTypeID(int id, int level);
    void setPosition(float x, float y);
    eng::Vec2 getPosition() const;
    void setTpye(int t) { type = t; }
    int getType() const { return type; }
    void updata();
    void reload();
    void stand();
    void actionCallBack(const std::string& event);
    void set_state(const std::string& s) { state = s; }
    void set_attack_cb(std::function<void()> cb) { attack_cb = std::move(cb); }
    void fire();
    void Puse();
    void Continue();
    void beAttack(double n);
    void Death();
    void addBlood();
    void destroy();

    int ID = 0;
    int type = 1;
    eng::ArmatureNodePtr view;
    std::string state = "STAND";
    std::function<void()> attack_cb;
    bool reloading = false;
    int level = 0;
    const PartnerConfig* m_MercenaryCF = nullptr;
    double blood = 0, fullBlood = 0, harm = 0, accuracy1 = 0, Frequency = 0, bulletPackChangeTime = 0, headshot = 0;
    int bulletPack = 0;
    double headshotDamageValue = 0;
    std::string fightSound, injuredSound, reloadSound, model;
    eng::Vec2 muzzlePoint;
    std::shared_ptr<eng::ui::LoadingBar> bloodBar;
    timer m_timer;
    double counter = 0;  // frames since the last shot
};
using MercenaryPtr = std::shared_ptr<Mercenary>;
