/*
 * Keeps working copies of the saved player state and settles a finished battle into the fields
 * font2 to font12, rank and getMoney. LoadData fills the copies from UserManager, and the mission,
 * achievement and badge methods work on them. A change reaches the store only through a method
 * that writes it, such as saveData, SaveDayTask or setGun. For a battle, the level record and prop
 * slots are set first, and Initers then reads both together with the battle's statistics. Lists
 * are addressed from 1 and may be shorter than the config tables, which at and placeAt make up
 * for.
 */
#include "manager/GameDataManager.hpp"

#include <algorithm>
#include <cmath>

#include "UI/LogServerManager.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_logPlayerConfigs.hpp"
#include "data/data_missionConfig.hpp"
#include "data/data_partnerConfig.hpp"
#include "engine/engine.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

namespace {

UserManager& user() { return UserManager::instance(); }

// Element i (from 1) of a copy, or the first-run value for a place the copy lacks.
template <class T>
T at(const std::vector<T>& list, int i, T firstRun) {
    return i >= 1 && static_cast<std::size_t>(i) <= list.size() ? list[static_cast<std::size_t>(i - 1)] : firstRun;
}

// Element i (from 1), lengthening the copy with first-run values to reach it.
template <class T>
T& placeAt(std::vector<T>& list, int i, T firstRun) {
    // With 3 elements and i = 5, places 4 and 5 are added. Growing may move the elements, so the
    // returned reference holds only until the list grows again.
    if (list.size() < static_cast<std::size_t>(i)) list.resize(static_cast<std::size_t>(i), firstRun);
    return list[static_cast<std::size_t>(i - 1)];
}

// Products of whole numbers and decimal factors are whole or near-whole in
// decimal; a binary rounding just below must not lose a unit.
double wholePart(double x) { return std::floor(x + 1e-9); }

std::vector<double> toDoubles(const std::vector<int>& v) { return {v.begin(), v.end()}; }

// Percent added to the dollars of a won battle, indexed by grade - 1: grade 1 doubles them, grades
// 4 and 5 add nothing.
constexpr int kBonusByGrade[5] = {100, 50, 20, 0, 0};

}  // namespace

void reportPlayerStat(int row, int64_t value) {
    const LogPlayerConfig* r = data_logPlayerConfigs::find(row);
    if (!r) {
        eng::notice(eng::strfmt("GameDataManager: no player event row %d; value %lld not reported", row,
                             static_cast<long long>(value)));
        return;
    }
    LogServerManager::instance().addLog(r->logID_o, value);
}

// --- working copies ---------------------------------------------------------

void GameDataManager::Initer() {
    CurrentCheckpoint = 0;
    // A level-up prompt a past run was owed and never claimed.
    bgxsj = user().getLevelUpPending() > 0;
    font2 = font3 = font4 = font5 = font6 = font7 = font8 = font9 = font10 = font11 = font12 = 0;
    // 1 stands for a lost battle and 0 for a won one, so until a battle is settled the state reads
    // as lost.
    winLoss = 1;
    pGrand = 0;
    propTable.clear();
    getMoney = 0;
    FuId = RaidKind::Campaign;
    LoadData();
}

void GameDataManager::LoadData() {
    // Every copy set here is replaced, so changes not yet written, such as boss kills before
    // saveData, are lost. Props is not among them; getProps and setProps fill it.
    boss = user().getkillboss();
    Zombies = user().getkillZombies();
    DayTask = toDoubles(user().getDayTask());
    UnlockDayTask = user().getUnlockDayTask();
    Lock = user().getLock();
    chievement = user().getachievement();
    level = user().getlevel();
    MercenaryData = user().getMercenaryData();
    GunToview = user().getGunToview();
    PartnerToview = user().getPartnerToview();
    CheckpointData = user().getCheckpointData();
    Money = user().getMoney();
}

void GameDataManager::saveData() {
    // Only these four copies are written. Achievement states and the viewed marks have their own
    // setters, and nothing here writes back the copies of level, money, guns or checkpoints.
    user().batch([&] {
        user().setkillboss(boss);
        user().setkillZombies(Zombies);
        user().setUnlockDayTask(UnlockDayTask);
        user().setCharts(DayTask, "DayTask");
    });
}

// --- chosen level and props -------------------------------------------------

void GameDataManager::setCurrentCheckpoint(int id) {
    CurrentCheckpoint = id;
    // setGameConfigDate sets FuId too, so the later of the two calls decides the kind. The level
    // record chosen earlier stays in place.
    FuId = RaidKind::Campaign;
}

void GameDataManager::setGameConfigDate(const RaidConfig& record, int kind) {
    GameConfigDate = record;
    FuId = kind;
    eng::log(eng::strfmt("设置的副本数据是：%d", record.id));
    eng::log(eng::strfmt("副本的类型是：%d", kind));
}

std::pair<const RaidConfig*, int> GameDataManager::getGameConfigDate() const {
    // The pointer aims into the held record, so what it shows changes with the next
    // setGameConfigDate. It is null until a record has been set.
    return {GameConfigDate ? &*GameConfigDate : nullptr, FuId};
}

void GameDataManager::setReadyDate(const IntList& slots) { propInfo = slots; }

const GameDataManager::IntList& GameDataManager::getReadyDate() const {
    // A static list, so that the returned reference stays valid when no slots were set.
    static const IntList none;
    return propInfo ? *propInfo : none;
}

GameDataManager::IntList& GameDataManager::getProps() {
    // Each call reads the store again and drops unsaved edits in the copy. A caller may change the
    // list through the returned reference, but only setProps saves it.
    Props = user().getProps();
    return *Props;
}

void GameDataManager::setProps(const IntList& list) {
    Props = list;
    user().setProps(list);
}

// --- settlement ---------------------------------------------------------------

int GameDataManager::gradeOf(double score, const std::vector<ScoreBand>& bands) {
    // Without bands the grade is the lowest, which also means no dollar bonus.
    if (bands.empty()) return 5;
    int highest = bands.front().high;
    for (const ScoreBand& b : bands) highest = std::max(highest, b.high);
    if (score > highest) return 1;
    // The first band whose low end is reached wins, so bands must run from best to worst. With low
    // ends 90, 70 and 50, a score of 75 misses the first and gets grade 2, while 40 reaches none
    // and gets 5.
    for (std::size_t i = 0; i < bands.size() && i < 5; ++i)
        if (score >= bands[i].low) return static_cast<int>(i) + 1;
    return 5;
}

double GameDataManager::playersBeaten(int64_t battlesWon, double r) {
    // With 18 battles won and r = 0.5 the share is 0.16 + 0.1 + 0.00255 = 0.26255, which is cut to
    // 2625 ten-thousandths and returned as 26.25 percent.
    double share = 0.16 + static_cast<double>(battlesWon) / 180 + (r * 100 + 1) / 20000;
    // Cut to whole ten-thousandths; the nudge keeps 0.0029 from becoming 0.0028.
    double tenThousandths = std::floor(share * 10000 + 1e-7);
    return tenThousandths / 100;
}

void GameDataManager::Initers(const BattleStats& s) {
    ++settlements;
    // A battle without a result is settled as lost.
    winLoss = s.result.value_or(1);
    const bool won = winLoss == 0;
    // A lost battle scores nothing for hit points, so only its accuracy counts.
    const double hp = won ? s.hp : 0;

    double score = 0.7 * hp;
    // With no shots this part is left out, which avoids dividing by zero. A win with 80 hit
    // points, 100 shots, 60 hits and 20 headshots scores 56 + 4 + 6 = 66.
    if (s.shots != 0) score += 20 * s.headshots / s.shots + 10 * s.hits / s.shots;

    const RaidConfig* record = GameConfigDate ? &*GameConfigDate : nullptr;
    if (!record) eng::log("GameDataManager:Initers: no level was chosen; settled without grade bands or level rewards");
    if (!propInfo) eng::log("GameDataManager:Initers: no props were set for the battle; settled with none");
    rank = gradeOf(score, record ? record->raidScore : std::vector<ScoreBand>{});
    const int bonus = kBonusByGrade[rank - 1];

    const MercenarySkill* partner = nullptr;
    // There may be no current battle scene; the partner then stays null and adds no money.
    if (GameSenceManager* battle = GameSenceManager::current()) partner = battle->get_Mercenary();
    const bool moneyPartner = partner && partner->skillType == 4;

    const GlobalConfig* rules = data_globalConfigs().find(1);
    if (!rules) eng::notice("GameDataManager:Initers: the global rules are not loaded");
    // Without the global rules a lost battle pays no dollars.
    const double lostReward = rules ? rules->lostReward : 0;

    if (won) {
        font2 = (record ? record->raidRewardEXP : 0) + s.exp;
        const double dollars = (record ? record->raidRewardDollar : 0) + s.dollars;
        const double gold = record ? record->raidRewardGold : 0;
        if (FuId == RaidKind::Endless) {
            // Only full minutes pay: 150 seconds count as 2.
            const double minutes = std::floor(s.seconds / 60);
            font9 = dollars + minutes * (rules ? rules->endlessRewardDollar : 0);
            font10 = gold + minutes * (rules ? rules->endlessRewardGold : 0);
        } else {
            font9 = dollars;
            font10 = gold;
        }
        // The grade bonus applies to dollars, not gold, and is cut to a whole number. 215 dollars
        // at grade 2 give 107.5, cut to 107, so font12 is 322.
        font12 = font9 + wholePart(font9 * bonus / 100);
    } else {
        font2 = s.exp;
        // A loss keeps only a share of the dollars collected in the battle, with no level reward,
        // grade bonus or gold.
        font9 = wholePart(s.dollars * lostReward);
        font12 = font9;
        font10 = 0;
    }

    const int doubleExp = propInfo ? at(*propInfo, 7, 0) : 0;
    const int doubleMoney = propInfo ? at(*propInfo, 6, 0) : 0;
    // Experience doubles after a loss as well, since this stands outside the win branch.
    if (doubleExp != 0) font2 *= 2;

    font3 = s.shots;
    font4 = s.hits;
    font5 = s.headshots;
    font6 = s.bestStreak;
    font7 = s.kills;
    font8 = bonus;

    // The double-money prop repeats font9, without the grade bonus, while the partner's share is
    // taken from font12, which includes it. With font9 = 200, font12 = 300, the prop and a skill
    // value of 0.1, font11 is 200 + 30 = 230 and getMoney becomes 530.
    font11 = doubleMoney != 0 ? font9 : 0;
    if (moneyPartner) font11 += font12 * partner->skillValue;

    pGrand = playersBeaten(user().getPassControl(), eng::engine().random().random01());
    propTable = s.rewards.value_or(RewardList{});
    // This is only the computed total; the method does not add it to the player's balance.
    getMoney = font11 + font12;

    eng::log(eng::strfmt("评级分数:%g %d %d %d %d %g %g %g", score, rank, doubleExp, doubleMoney, moneyPartner ? 1 : 0,
                         font11, font12, font2));
    // Settling also counts the kills towards the missions, so running it twice for one battle
    // would count them twice.
    setkillZombies(s.kills);
}

void GameDataManager::setupgrade(bool pending) {
    bgxsj = pending;
    eng::log(eng::strfmt("GameDataManager:setupgrade:%s", pending ? "true" : "false"));
}

bool GameDataManager::getupgrade() const {
    eng::log(eng::strfmt("GameDataManager:getupgrade:%s", bgxsj ? "true" : "false"));
    return bgxsj;
}

// --- gun lists ----------------------------------------------------------------

GameDataManager::IntList GameDataManager::getunLockGun(int a, int b) {
    // The levels are read afresh, so a gun bought since LoadData is included.
    Lock = user().getLock();
    unlockGun.clear();
    // Only guns with a record: a saved level for a gun that does not exist is no gun.
    for (const GunConfig& gun : data_gunConfigs()) {
        if (gun.id == a || gun.id == b) continue;
        // A saved level of 1 or more means the gun is owned; 0 or a missing place means it is not.
        if (at(Lock, gun.id, 0) >= 1) unlockGun.push_back(gun.id);
    }
    return unlockGun;
}

void GameDataManager::getGunLock() {
    // Gun 1 reports its level in row 117, gun 2 in row 118, and so on.
    for (std::size_t k = 1; k <= Lock.size(); ++k) reportPlayerStat(116 + static_cast<int>(k), Lock[k - 1]);
}

// --- missions -----------------------------------------------------------------

void GameDataManager::setDayTask(int i, double n) {
    // The lookup also protects the list: placeAt would otherwise lengthen it to reach whatever
    // number was passed.
    if (!data_missionConfigs().find(i)) {
        eng::log(eng::strfmt("GameDataManager:setDayTask: no mission %d", i));
        return;
    }
    placeAt(DayTask, i, 0.0) += n;
    eng::log(eng::strfmt("GameDataManager:setDayTask%d %g", i, n));
    SaveDayTask();
}

void GameDataManager::setDayTask1(int i, double v) {
    if (!data_missionConfigs().find(i)) {
        eng::log(eng::strfmt("GameDataManager:setDayTask1: no mission %d", i));
        return;
    }
    // Replaces the progress instead of adding to it, and changes only the working copy.
    // SaveDayTask, saveData or the next setDayTask stores it.
    placeAt(DayTask, i, 0.0) = v;
}

void GameDataManager::SaveDayTask() { user().setCharts(DayTask, "DayTask"); }

void GameDataManager::IniterDayTask() {
    for (const MissionConfig& m : data_missionConfigs()) {
        // Only missions with Repeat 1 go back to no progress and stage 1. Both lists change in
        // memory alone, and saveData is the method that writes the two together.
        if (m.Repeat != 1) continue;
        placeAt(DayTask, m.id, 0.0) = 0;
        placeAt(UnlockDayTask, m.id, 1) = 1;
    }
}

int GameDataManager::CheckpointMax() const {
    // Three tracks; a track the copy lacks reads its first-run level.
    int best = 0;
    // A copy holding only {7} reads as 7, 2 and 3, so the result is 7; an empty copy gives 3. The
    // loop after it covers places beyond the third.
    for (int track = 1; track <= 3; ++track) best = std::max(best, at(CheckpointData, track, track));
    for (int v : CheckpointData) best = std::max(best, v);
    return best;
}

// Returns -1 when the current stage is complete, -2 when there is nothing to show (no such
// mission, no stage left, not opened yet, or an unknown gun), and otherwise the progress from 0 to
// 99 percent.
int GameDataManager::getTask(int i) {
    const MissionConfig* m = data_missionConfigs().find(i);
    if (!m) {
        eng::log(eng::strfmt("GameDataManager:getTask: no mission %d", i));
        return -2;
    }
    const int stages = static_cast<int>(m->info.size());
    int stage = at(UnlockDayTask, i, 1);
    if (stage < 1) {
        eng::log(eng::strfmt("GameDataManager:getTask: mission %d has stage %d; read as 1", i, stage));
        stage = 1;
    }
    // A stage beyond the last means that all stages are used up.
    if (stage > stages) return -2;

    // The number of stages comes from info, so value and opening must have at least as many
    // entries.
    const int value = *nth(m->value, stage);
    double progress = at(DayTask, i, 0.0);
    double target = value;
    if (m->type == 2) {
        const GunConfig* gun = findGun(value);
        if (!gun) {
            eng::log(eng::strfmt("GameDataManager:getTask: mission %d names gun %d, which does not exist", i, value));
            return -2;
        }
        // For type 2 the stage's value is a gun id, and the progress is that gun's saved level
        // rather than a counter in DayTask.
        progress = at(Lock, value, 0);
        target = gun->levelMax + 15;
    } else if (m->type == 3) {
        // For type 3 the value is an item id, with item 5 in prop slot 1, and owning one is
        // enough. Until getProps or setProps has filled Props, the progress reads 0.
        progress = Props ? at(*Props, value - 4, 0) : 0;
        target = 1;
    }

    // Tested before the percentage, so a mission whose opening level is not reached never reads as
    // complete, whatever its progress.
    if (CheckpointMax() < *nth(m->opening, stage)) return -2;
    if (target <= 0) return 0;  // no target to measure against
    const double percent = progress / target * 100;
    if (percent >= 100) return -1;
    // Cut, not rounded: 2 of 3 gives 66, and 99.9 gives 99, so an unfinished stage cannot look
    // finished.
    return static_cast<int>(std::trunc(percent));
}

int GameDataManager::getTaskNum() {
    int n = 0;
    for (const MissionConfig& m : data_missionConfigs())
        if (getTask(m.id) == -1) ++n;
    return n;
}

// --- achievements ---------------------------------------------------------------

void GameDataManager::setCJAchievement() {
    // The map is rebuilt with only the achievements that enter this pass in state 0. One that
    // reaches 100 percent now is set to state 1 but still gets its entry of 100; the next pass
    // leaves it out. The new states stay in memory until setachievement stores a list.
    Achievement.clear();
    for (const AchievementConfig& a : data_achievementConfigs()) {
        int state = at(chievement, a.id, 0);
        if (state < 0 || state > 2) {
            // A state the game never writes is read as never reached, so it can be reached again.
            eng::log(eng::strfmt("GameDataManager:setCJAchievement: achievement %d has state %d; read as 0", a.id,
                                 state));
            state = 0;
            placeAt(chievement, a.id, 0) = 0;
        }
        double percent = 0;
        if (state == 0) {
            switch (a.type) {
                case 1: {
                    // For type 1 the achievement's own id is the gun's id. Level 1 counts as 0
                    // percent: with levelMax 10, level 4 gives 30 percent and level 11 gives 100.
                    const GunConfig* gun = findGun(a.id);
                    const int gunLevel = at(Lock, a.id, 0);
                    if (gun && gun->levelMax > 0 && gunLevel >= 1)
                        percent = static_cast<double>(gunLevel - 1) / gun->levelMax * 100;
                    break;
                }
                case 2:
                    if (a.value > 0) percent = static_cast<double>(Zombies) / a.value * 100;
                    break;
                case 3:
                    if (a.value > 0) percent = static_cast<double>(boss) / a.value * 100;
                    break;
                default: break;
            }
            if (percent >= 100) {
                percent = 100;
                placeAt(chievement, a.id, 0) = 1;
            }
            Achievement[a.id] = percent;
        }
        eng::log(eng::strfmt("self.chievement = %d %d %g", state, a.id, percent));
    }
}

void GameDataManager::setachievement(const IntList& states) {
    chievement = states;
    user().setachievement(states);
}

int GameDataManager::getchievementNum() const {
    // State 1 is reached; 0 and 2 are not counted.
    return static_cast<int>(std::count(chievement.begin(), chievement.end(), 1));
}

// --- badges ---------------------------------------------------------------------

int GameDataManager::getpartner() const {
    int n = 0;
    // Counts partners that the level unlocks and that are neither hired nor marked as viewed.
    // setpartner marks by the same condition, so right after it this returns 0; the two must be
    // changed together.
    for (const PartnerConfig& p : data_partnerConfigs())
        if (level >= p.unlockLevel && at(MercenaryData, p.id, 0) == 0 && at(PartnerToview, p.id, 0) == 0) ++n;
    return n;
}

void GameDataManager::setpartner() {
    for (const PartnerConfig& p : data_partnerConfigs())
        if (level >= p.unlockLevel && at(MercenaryData, p.id, 0) == 0 && at(PartnerToview, p.id, 0) == 0)
            placeAt(PartnerToview, p.id, 0) = 1;
    // The whole list is written, even when no mark was added.
    user().setPartnerToview(PartnerToview);
}

int GameDataManager::getGun() const {
    int n = 0;
    // The same rule as for partners, with Lock telling which guns are owned. setGun repeats the
    // condition and must stay in step with it.
    for (const GunConfig& g : data_gunConfigs())
        if (level >= g.unlockLevel && at(Lock, g.id, 0) == 0 && at(GunToview, g.id, 0) == 0) ++n;
    return n;
}

void GameDataManager::setGun() {
    for (const GunConfig& g : data_gunConfigs())
        if (level >= g.unlockLevel && at(Lock, g.id, 0) == 0 && at(GunToview, g.id, 0) == 0)
            placeAt(GunToview, g.id, 0) = 1;
    user().setGunToview(GunToview);
}

// --- counters and the briefing origin ---------------------------------------------

void GameDataManager::setkillZombies(double n) {
    Zombies = UserManager::addAmount(Zombies, UserManager::wholeAmount(n), "kills");
    setDayTask(1, n);
    // Mission 1 adds up the kills it is given, while mission 11 mirrors the running total. With
    // 500 kills before and 20 now, mission 1 grows by 20 and mission 11 becomes 520.
    setDayTask1(11, static_cast<double>(Zombies));
}

void GameDataManager::setTaskPostion(float x, float y) {
    taskX = x;
    taskY = y;
}

std::optional<eng::Vec2> GameDataManager::getTaskPostion() const {
    // Empty until setTaskPostion has been called, so a caller can tell an unset origin from the
    // point (0, 0).
    if (!taskX || !taskY) return std::nullopt;
    return eng::Vec2(*taskX, *taskY);
}

// Changes only the working copy; saveData writes it to the store.
void GameDataManager::setkillboss(int64_t n) { boss = UserManager::addAmount(boss, n, "boss kills"); }
