#pragma once
// The gun in hand: the gun's armature in the bottom-right corner of the
// window with the combat values of the level the player owns it at. The
// battle manager fires it; it plays its attack, sound and muzzle flash and
// calls the manager back once per pellet. It is never paused.
#include <functional>
#include <memory>
#include <string>

#include "data/data_gunConfig.hpp"
#include "engine/armature.hpp"

class Hero {
public:
    // Null (with a debug line) for a gun without a record.
    static std::shared_ptr<Hero> create(int id);
    // The owned level of a gun from the saved "Lock": 0 when not owned; a
    // level above the top level reads the top level, with a debug line.
    static int ownedLevel(const GunConfig& gun);
    // The stat row of an owned level, or null (level 0, or a table without
    // that row): the gun's base values hold then.
    static const GunLevelRow* statsRow(const GunConfig& gun, int level);
    // The magazine the gun holds at its owned level.
    static int magazineOf(const GunConfig& gun);

    void setTypeID(int id);
    void setPosition(float x, float y);
    eng::Vec2 getPosition() const;
    void setTpye(int t) { type = t; }
    int getType() const { return type; }
    void move(float, float) {}
    void stand();
    void actionCallBack(const std::string& event);
    void set_state(const std::string& s) { state = s; }
    void set_attack_cb(std::function<void(int)> cb) { attack_cb = std::move(cb); }
    void fire();
    void beAttack(double) {}
    void destroy();

    int ID = 0;
    int type = 1;
    eng::ArmatureNodePtr view;
    std::string state = "STAND";
    std::function<void(int)> attack_cb;
    const GunConfig* m_heroCF = nullptr;
    std::string m_model;
    int shuting_bullets = 1;  // pellets per shot; 0 a launcher
    int level = 0;
    double harm = 0, accuracy1 = 0, Frequency = 0, bulletPackChangeTime = 0, Crit = 0;
    int bulletPack = 0;
    double accuracy2 = 0, headshotDamageValue = 0;
    int superheatStart = 0, superheatGrowth = 0;
    double superheatCD = 0, superheatRepair = 0;
    std::string fightSound, reloadSound, emptyBulletSound;
    eng::Vec2 muzzlePoint;
};
using HeroPtr = std::shared_ptr<Hero>;
