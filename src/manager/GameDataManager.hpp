#pragma once
// The bookkeeping between the menu screens and the battle: working copies of
// part of the saved player state (replaced by every LoadData, written back by
// saveData), the chosen level, the props taken into battle, the settlement of
// a finished battle (its result fields are read directly by the result
// screen), missions, achievements, new-item badges and the battle counters.
//
// Ids index lists from 1, as the game's rules count. A copy shorter than the
// table it indexes reads the first-run value for a missing place, and a write
// to a missing place lengthens the copy first.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/Singleton.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/geometry.hpp"

// The statistics a finished battle hands to the settlement, in the battle's
// own order. Values it does not give count as 0; no result counts as a loss.
struct BattleStats {
    double shots = 0;
    double hits = 0;
    double headshots = 0;
    double bestStreak = 0;
    double kills = 0;
    double hp = 0;  // hit points left; counted only after a win
    int levelId = 0;  // not used by the settlement
    std::optional<RewardList> rewards = std::nullopt;
    std::optional<int> result = std::nullopt;  // 0 won, 1 lost
    double dollars = 0;
    double exp = 0;
    double gold = 0;  // not used by the settlement
    double seconds = 0;
};

// Reports a player statistic: the usage event of row `row` of the player
// event table with the value. A row the table lacks is logged, not sent.
void reportPlayerStat(int row, int64_t value);

class GameDataManager : public Singleton<GameDataManager> {
public:
    using IntList = std::vector<int>;

    // --- working copies ---
    // Resets the chosen level and the result fields, then LoadData.
    void Initer();
    void LoadData();
    // Writes boss, Zombies, UnlockDayTask and DayTask back.
    void saveData();

    // --- chosen level and props ---
    void setCurrentCheckpoint(int id);  // also sets the raid kind back to campaign
    int getCurrentCheckpoint() const { return CurrentCheckpoint; }
    void setGameConfigDate(const RaidConfig& record, int kind);
    // The record (null before any choice) and the raid kind.
    std::pair<const RaidConfig*, int> getGameConfigDate() const;
    // Eight prop slots, slot s holding item s + 4 when taken, else 0. Kept as a copy.
    void setReadyDate(const IntList& slots);
    const IntList& getReadyDate() const;
    // Reads "Props" into the copy and returns the copy.
    IntList& getProps();
    void setProps(const IntList& list);

    // --- settlement and flags ---
    void Initers(const BattleStats& stats);
    // The first band, in list order, whose lower bound the score reaches; a
    // score above every band is grade 1, one below every band grade 5.
    static int gradeOf(double score, const std::vector<ScoreBand>& bands);
    // Percent of players beaten: cut to four decimals of the share, times 100.
    static double playersBeaten(int64_t battlesWon, double r);
    void setisWin(int v) { winLoss = v; }
    int getisWin() const { return winLoss; }
    void setupgrade(bool pending);
    bool getupgrade() const;
    void setgxsj(bool pending) { bgxsj = pending; }
    bool getgxsj() const { return bgxsj; }
    int64_t getlevel() const { return level; }
    int64_t fungetMoney() const { return Money; }

    // --- gun lists ---
    // Owned guns in ascending id, except the two weapon slots a and b (0: none).
    IntList getunLockGun(int a = 0, int b = 0);
    // Reports each gun's level in the copy as a usage event.
    void getGunLock();

    // --- missions ---
    // Adds n to mission i's progress and writes the progress list.
    void setDayTask(int i, double n);
    // Sets mission i's progress in the copy only.
    void setDayTask1(int i, double v);
    void SaveDayTask();
    // The copies themselves: a mission claim changes them in place.
    std::vector<double>& getDayTask() { return DayTask; }
    IntList& getUnlockDayTask() { return UnlockDayTask; }
    // The daily reset of the repeating missions, in the copies.
    void IniterDayTask();
    // -2 closed or finished, -1 claimable, else the percent reached (0 to 99).
    int getTask(int i);
    int getTaskNum();
    // The furthest open campaign level; the copy keeps its order.
    int CheckpointMax() const;

    // --- achievements ---
    void setCJAchievement();
    // Percent per achievement id, for achievements in progress at the last setCJAchievement.
    const std::map<int, double>& getAchievement() const { return Achievement; }
    IntList& getchievement() { return chievement; }
    IntList& getachievement() { return chievement; }
    void setachievement(const IntList& states);
    int getchievementNum() const;

    // --- badges ---
    int getpartner() const;
    void setpartner();
    int getGun() const;
    void setGun();

    // --- battle counters ---
    void setkillZombies(double n);
    void setkillboss(int64_t n);
    void setgoldZombies(double n) { setDayTask(10, n); }
    void setHandgrenades(double n) { setDayTask(5, n); }

    // --- briefing origin ---
    void setTaskPostion(float x, float y);
    // Nothing until the first touch on the chapter map.
    std::optional<eng::Vec2> getTaskPostion() const;

    // --- fields ---
    int CurrentCheckpoint = 0;
    int FuId = RaidKind::Campaign;
    std::optional<RaidConfig> GameConfigDate;
    std::optional<IntList> propInfo;
    int winLoss = 1;  // 0 won, 1 lost
    int rank = 5;
    double font2 = 0;   // experience earned
    double font3 = 0;   // shots
    double font4 = 0;   // hits
    double font5 = 0;   // headshots
    double font6 = 0;   // best headshot streak
    double font7 = 0;   // kills
    double font8 = 0;   // grade bonus in percent
    double font9 = 0;   // base dollars
    double font10 = 0;  // gold bricks earned
    double font11 = 0;  // extra dollars
    double font12 = 0;  // dollars after the grade bonus
    double getMoney = 0;  // dollars to credit: font11 + font12
    double pGrand = 0;
    RewardList propTable;
    bool bgxsj = false;  // a level-up prompt is pending
    int settlements = 0;  // Initers run so far: the result screen saves each settlement once

    int64_t boss = 0;
    int64_t Zombies = 0;
    std::vector<double> DayTask;  // progress may hold a fraction until it is written
    IntList UnlockDayTask;
    IntList Lock;
    IntList chievement;
    int64_t level = 0;
    IntList MercenaryData;
    IntList GunToview;
    IntList PartnerToview;
    IntList CheckpointData;
    int64_t Money = 0;
    std::optional<IntList> Props;
    IntList unlockGun;
    std::map<int, double> Achievement;
    std::optional<float> taskX;
    std::optional<float> taskY;
};
