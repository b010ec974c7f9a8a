#pragma once
// The battle manager: everything of the running battle that is not the scene
// itself. It spawns the wave groups and the throwers' missiles, makes the gun
// in hand and the partner, fires the gun while the HUD's fire button is held
// (polled every frame), resolves every pellet against the hit shapes, routes
// blows through partner, armour and hit points, keeps the headshot combo, the
// counters and the rewards, pauses and resumes the battle, and at its end
// hands the statistics to the settlement and tears the battle down.
//
// It comes into being with the first battle (instance()); before that
// current() is null, and the screens that touch a battle from outside skip
// their call. A battle is in progress from GameFireSence::enter_sence to
// gameOut. Each battle has its own number: the popups opened during it
// remember it, act only while it runs and are closed unanswered by its end.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "data/data_itemConfig.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "utils/timer.hpp"

// What the settlement reads of the battle's partner.
struct MercenarySkill {
    int skillType = 10;  // 1 healing, 2 cover, 3 assault, 4 the settlement's money skill, 10 none
    double skillValue = 0;
};

class Hero;
class Mercenary;
class MobileArmature;
class Zombie;
struct RaidConfig;
struct WaveGroup;

class GameSenceManager : public Singleton<GameSenceManager> {
public:
    GameSenceManager();
    virtual ~GameSenceManager();
    // The manager made by the first battle (or a stand-in a test set), else null.
    static GameSenceManager* current() { return current_; }
    static void setCurrent(GameSenceManager* m) { current_ = m; }
    // Makes the manager on first use; it is current() from then on.
    static GameSenceManager& instance();

    // --- a battle ---
    void init(int levelId, eng::Node* backdrop, int kind);
    bool inBattle() const { return inBattle_; }
    // The number of the battle in progress, 0 between battles.
    uint64_t battleNumber() const { return inBattle_ ? number_ : 0; }
    // The same for the current manager; 0 when there is none.
    static uint64_t running() { return current_ ? current_->battleNumber() : 0; }
    void manager_monster(const WaveGroup& group);
    void monster_Projectile(const Zombie& thrower, eng::Vec2 point);
    // Slot s (1 to 8) holds item s + 4 when that prop was taken, else 0.
    const std::vector<int>& getProp() const { return Prop; }
    bool hasProp(int slot) const;
    std::shared_ptr<Hero> make_hero(int gunId);
    const std::shared_ptr<Hero>& get_hero() const { return m_hero; }
    void change_hero(int gunId);
    std::shared_ptr<Mercenary> make_Mercenary(int partnerId, int level);
    // The partner, standing or fallen, or null.
    Mercenary* mercenary() const { return m_Mercenary.get(); }
    virtual const MercenarySkill* get_Mercenary() const;
    void change_Mercenary(int) {}
    void set_destroy_monster_num(int n) { destroy_monster_num = n; }
    int get_destroy_monster_num() const { return destroy_monster_num; }

    // --- every frame ---
    void Updata();
    void UpdataUIdata();

    // --- pause and resume; pauses do not nest ---
    virtual void gamePuse();
    virtual void gamePusefun();
    virtual void gameContinue();
    virtual void gameContinuefun();

    // --- shots, damage and combo ---
    void hero_attack_taget(int pellets);
    void Mercenary_attack_taget();
    void Attack_hero(double n);
    void ComboFun();
    void comboEff();
    int getComboHarm() const { return combo_harm; }
    // The bonus of the highest streak threshold reached.
    static int comboBonus(int streak);
    void waringEff(const std::string& sound);
    void boom();
    void addFubenHP();
    // The backdrop point under the crosshair, with a spread in window pixels.
    eng::Vec2 aimPoint(int dx = 0, int dy = 0) const;

    // --- rewards and the end ---
    void Destroy_monster_reward(double dollars, double exp, double headshotDollars);
    double getRewardDollar() const { return deathRrewardDollar + headshotDollar; }
    void Destroy_monster_Item_reward(int item, int count);
    // A gift's claim, for the battle of that number only.
    void Destroy_monster_Item_reward_gif(int item, int count, uint64_t battle);
    // Closes the popups the battle opened, unanswered; settles and tears the
    // battle down. No code is a quit (a loss without the result screen).
    // Nothing outside a battle.
    void gameOut(std::optional<int> code = std::nullopt);
    // The end of the program during a battle ends it as the pause menu's
    // quit does: the HUD hides (saving what the battle used) and the battle
    // is settled as a quit.
    static void quitAtProgramEnd();

    // --- fields ---
    int fubenID = 0;
    int fuben_Type = 1;
    const RaidConfig* m_fuben = nullptr;
    eng::Node* sence = nullptr;
    eng::Size sence_size;
    std::vector<std::shared_ptr<MobileArmature>> BeShoot_monsterList;
    int destroy_monster_num = 0;
    int hit_rate = 0;
    int fire_all_indest = 0;
    int combo_cd_time = 0, combo_harm = 0, combo_num = 0, combo_num_max = 0, combo_num_all = 0;
    std::unique_ptr<::timer> timer;
    std::unique_ptr<::timer> timerCombo;
    std::vector<int> Prop;
    double deathRrewardDollar = 0, deathRrewardEXP = 0, headshotDollar = 0, RewardGold = 0;
    RewardList Item_reward;
    std::shared_ptr<Hero> m_hero;
    std::shared_ptr<Mercenary> m_Mercenary;
    double Frequency = 0;  // the fire counter: frames since the last shot

private:
    bool resumable(const char* what) const;
    void hurtAround(eng::Vec2 centre, double dx, double dy, eng::Vec2 p, const Hero* gun);
    void mercenaryHurtAround(eng::Vec2 centre, double dx, double dy);
    std::vector<std::pair<int, std::shared_ptr<MobileArmature>>> objects() const;
    double distanceFromCentre(eng::Vec2 p) const;
    void grenadeHurtEffect(const MobileArmature& target);
    void closePopups();
    bool inBattle_ = false;
    uint64_t number_ = 0, battles_ = 0;
    static inline GameSenceManager* current_ = nullptr;
};
