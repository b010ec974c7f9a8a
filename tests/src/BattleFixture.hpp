#pragma once
// The whole game started headless without the hub, with a stand-in HUD for
// "CGame" and a journal dialog for "CSettlement": a test starts a battle the
// way the loading step does (enter_sence, then "CGame" shown) and plays it
// through the HUD's hold flag, touches on the battlefield and time.
#include <memory>
#include <string>
#include <vector>

#include "GameFireSence.hpp"
#include "StandInHud.hpp"
#include "UI/UiGameFixture.hpp"
#include "core/GameWorld.hpp"
#include "data/data_monsterConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "entity/Hero.hpp"
#include "entity/Mercenary.hpp"
#include "entity/Projectile.hpp"
#include "entity/Zombie.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

class BattleFixture : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        ui().registerClass("CGame", StandInHud::factory(&journal));
        ui().registerClass("CSettlement", JournalDlg::factory(journal));
        auto& u = user();
        u.setScendGunLock({1});
        auto lock = u.getLock();
        lock[0] = 1;
        u.setLock(lock);
    }

    UserManager& user() { return UserManager::instance(); }
    GameFireSence& scene() { return GameFireSence::instance(); }
    GameSenceManager& battle() { return GameSenceManager::instance(); }
    StandInHud& hud() { return *ui().find_window_as<StandInHud>("CGame"); }

    // What the loading step does once the exports are in: the battle, then the HUD.
    void startBattle(int level, int kind = RaidKind::Campaign, std::vector<int> props = std::vector<int>(8, 0)) {
        auto& gdm = GameDataManager::instance();
        gdm.setCurrentCheckpoint(level);
        if (const RaidConfig* r = findRaid(kind, level)) gdm.setGameConfigDate(*r, kind);
        gdm.setReadyDate(props);
        scene().enter_sence(level, kind);
        ui().show_window("CGame");
    }

    // A campaign level of our own on level 1's ground and backdrop.
    static RaidConfig& level(int id, std::vector<ScheduleEntry> times, int winMode = 1, int winModeValue = 1000) {
        RaidConfig r = *findRaid(RaidKind::Campaign, 1);
        r.id = id;
        r.times = std::move(times);
        r.warm.clear();
        r.winMode = winMode;
        r.winModeValue = winModeValue;
        raidConfig(r);
        return const_cast<RaidConfig&>(*findRaid(RaidKind::Campaign, id));
    }
    static ScheduleEntry wave(int second, std::vector<int> slots, const std::string& name = "T") {
        return {second, std::make_shared<const WaveGroup>(WaveGroup{name, std::move(slots)})};
    }

    // A monster put on the field by hand, as a wave would: position, attack point, type.
    template <class T = Zombie>
    std::shared_ptr<T> spawn(int monsterId, Position at, Position attack, bool target = false) {
        const MonsterConfig* r = findMonster(monsterId);
        const int id = GameWorld::create_armature(std::is_same_v<T, Projectile> ? "Projectile" : "Zombie",
                                                  {r->model, scene().sence.get()});
        auto obj = std::dynamic_pointer_cast<T>(GameWorld::armatures().at(id));
        obj->set_position(float(at.x), float(at.y));
        obj->set_AttackPosition(attack.x, attack.y);
        if constexpr (std::is_same_v<T, Projectile>) obj->setIn_or_Out(target);
        obj->setTypeID(monsterId);
        return obj;
    }
    template <class T = MobileArmature>
    std::vector<std::shared_ptr<T>> field() {
        std::vector<std::shared_ptr<T>> all;
        for (auto& [id, o] : GameWorld::armatures())
            if (auto t = std::dynamic_pointer_cast<T>(o)) all.push_back(t);
        return all;
    }
    // Moves the backdrop so that the crosshair aims at the backdrop point.
    void aimAt(eng::Vec2 p) {
        const eng::Size win = director().getWinSize(), w = scene().sence_size;
        scene().sence->setPosition(1.5f * w.width / 2 + win.width / 2 - 1.5f * p.x,
                                   1.5f * w.height / 2 + win.height / 2 - 1.5f * p.y);
    }
    // The gun in hand shoots exactly where it aims.
    void steadyAim() {
        battle().get_hero()->accuracy1 = 0;
        battle().get_hero()->accuracy2 = 0;
    }
    // The first monster record matching a rule.
    template <class F>
    static int monsterWhere(F rule) {
        for (const MonsterConfig& m : monsterConfigs())
            if (rule(m)) return m.id;
        return 0;
    }
};

// A backdrop point where a shot hits the monster's body, in its head or
// beside it, searched on a grid over its picture; none when there is none.
inline std::optional<eng::Vec2> pointOn(const Zombie& z, bool head) {
    const monsterHit::Placement at = monsterHit::placementOf(z);
    for (int ly = 300; ly >= 0; ly -= 3)
        for (int lx = -150; lx <= 150; lx += 3) {
            const eng::Vec2 p(at.position.x + lx * at.scale, at.position.y + ly * at.scale);
            if (z.isBeShoot(p) && z.shapes.headHit(at, p) == head) return p;
        }
    return std::nullopt;
}
