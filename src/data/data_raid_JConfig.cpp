/*
 * Builds the bonus levels' records from a compact row per level and keeps them, with their wave
 * groups, in two tables private to these functions. Loading binds the groups first, then turns
 * each row into a full record: the row gives what is particular to the level, while its position
 * in the list and its id decide rewards, schedule and ground geometry. Schedules find their groups
 * by name, so a row's set must be among those bound. Finished records pass through the same
 * checked entry point that other code can call.
 */
#include "data/data_raid_JConfig.hpp"

#include "data/RaidBuild.hpp"

namespace {
// Built on the first call, so it is ready even if another file's static initialiser asks for it.
DataTable<RaidConfig>& table() {
    static DataTable<RaidConfig> t;
    return t;
}
WaveGroupTable& groups() {
    static WaveGroupTable g;
    return g;
}

// 29 sets of the same four groups of bricks and bombs; sets 121 to 146 serve
// no record.
void bindGroups(WaveGroupTable& g) {
    // Sets 1, 2 and 3 serve 1004, 1011 and 1016; from 1021 on the set is the id less 1000, hence
    // the step of five. A row whose set is not produced here has no groups to name.
    std::vector<int> sets = {1, 2, 3};
    for (int s = 21; s <= 146; s += 5) sets.push_back(s);
    for (int s : sets) {
        raid_build::bind(g, raid_build::groupName(1, s, 1), {1002}, 8);
        raid_build::bind(g, raid_build::groupName(1, s, 2), {1001}, 7);
        raid_build::bind(g, raid_build::groupName(2, s, 1), {1001, 1002, 1003}, 7);
        raid_build::bind(g, raid_build::groupName(2, s, 2), {1001, 1002}, 7);
    }
}

// Groups by second 1, 3, 6, 9, ... 57, as letters: a M1_n01, b M1_n02,
// c M2_n01, d M2_n02. A record stops three seconds before its end.
constexpr const char* kColumn1004 = "abdbdadcabccacda";
// Length and duration go together: 18 letters put the last group at second 3 * 17 = 51, for a
// level of 54 seconds. The 16 and 20 letter columns fit 48 and 60 seconds in the same way.
constexpr const char* kColumn1011 = "abdbdadcabccacacda";
constexpr const char* kColumn1016 = "abddbadcabccacacdaca";
constexpr const char* kColumn1051 = "abdbbadcabacacacdaca";
constexpr const char* kColumn1076 = "abdbbadcabacacaccaca";
constexpr const char* kColumn1101 = "abdbbadcabacacadcaca";

// An id without a case gets the 1051 column, so a new row that does not last 60 seconds needs a
// column and a case of its own.
const char* columnOf(int id) {
    switch (id) {
        case 1004: return kColumn1004;
        case 1011: return kColumn1011;
        case 1016: case 1021: case 1026: case 1031: case 1036: case 1041: case 1046: return kColumn1016;
        case 1076: return kColumn1076;
        case 1101: return kColumn1101;
        default: return kColumn1051;
    }
}

// Rows are filled by position, and neighbouring ints swapped by mistake still compile; a field
// added or moved here must be matched in each row.
struct Row {
    int id, set;
    const char* mapName;
    int weaponId, freeGun;
    std::vector<int> freeItem;
    int monsterInfoID, winModeValue, raidRewardEXP, raidRewardGold;
    eng::Vec2 mainPonit;
    const char* tip;       // the new-monster screen's first line
    const char* briefing;  // the briefing's line under "奖励关卡"
};

// Guns 11 to 14 are the lend-only guns of the gun table ("AAT", "AK47",
// "AUG", "M32"). The texts stand as written, also where they name another
// gun than the one lent (1066, 1071, 1076, 1081).
const std::vector<Row>& rows() {
    // The order of the rows is data: bonusRecord derives rewards and text from a row's position,
    // so inserting one in the middle changes the levels after it.
    static const std::vector<Row> r = {
        {1004, 1, "map6", 3, 0, {5}, 1001, 48, 10, 2, {298, 399}, "本关体验 无限子弹 道具",
         "可以免费体验 无限子弹 道具。"},
        {1011, 2, "map2", 4, 0, {6}, 1002, 54, 10, 2, {415, 223}, "本关体验 无需换弹 道具",
         "可以免费体验 无需换弹 道具。"},
        {1016, 3, "map3", 4, 8, {0}, 1003, 60, 10, 2, {733, 359}, "本关体验  M249  重型机枪！！",
         "可以免费体验 M249 重型机枪！！"},
        {1021, 21, "map3", 4, 10, {0}, 1001, 60, 10, 3, {281, 223}, "本关体验  KAM40  榴弹枪！！",
         "可以免费体验 KAM40 榴弹枪！！"},
        {1026, 26, "map2", 5, 8, {5}, 1002, 60, 82, 3, {618, 309}, "本关体验  无限子弹  道具和  M249  重型机枪。",
         "可以免费体验 无限子弹 道具和 M249 重型机枪。"},
        {1031, 31, "map6", 5, 10, {6}, 1003, 60, 102, 3, {327, 292}, "本关体验  无需换弹  道具和  KAM40  榴弹枪。",
         "可以免费体验 无需换弹 道具和 KAM40 榴弹枪。"},
        {1036, 36, "map3", 6, 8, {5, 6}, 1001, 60, 122, 3, {612, 333},
         "本关体验  无限子弹、无需换弹  道具和  M249  重型机枪。", "可以免费体验 无限子弹、无需换弹 道具和 M249 重型机枪。"},
        {1041, 41, "map3", 6, 10, {5, 6}, 1002, 60, 70, 4, {675, 370},
         "本关体验  无限子弹、无需换弹  道具和  KAM40  榴弹枪。", "可以免费体验 无限子弹、无需换弹 道具和 KAM40 榴弹枪。"},
        {1046, 46, "map6", 6, 0, {5}, 1003, 60, 130, 4, {612, 353}, "本关体验  无限子弹  道具。",
         "可以免费体验 无限子弹 道具。"},
        {1051, 51, "map2", 6, 0, {6}, 1001, 60, 88, 4, {442, 157}, "本关体验  无需换弹  道具。",
         "可以免费体验 无需换弹 道具。"},
        {1056, 56, "map3", 6, 11, {0}, 1002, 60, 118, 4, {784, 394}, "本关体验  AAT  重型机枪！！",
         "可以免费体验 AAT 重型机枪！！"},
        {1061, 61, "map3", 6, 12, {0}, 1003, 60, 76, 5, {873, 322}, "本关体验  AK47  经典突击步枪！！",
         "可以免费体验 AK47 经典突击步枪！！"},
        {1066, 66, "map2", 6, 12, {5}, 1001, 60, 156, 5, {842, 247}, "本关体验  无限子弹  道具和  AAT  重型机枪。",
         "可以免费体验 无限子弹 道具和 AAT 重型机枪。"},
        {1071, 71, "map6", 6, 11, {6}, 1002, 60, 124, 5, {641, 426}, "本关体验  无需换弹  道具和  AK47  经典突击步枪。",
         "可以免费体验 无需换弹 道具和 AK47 经典突击步枪。"},
        {1076, 76, "map3", 6, 12, {5, 6}, 1003, 60, 164, 5, {744, 382},
         "本关体验  无限子弹、无需换弹  道具和  KAM40  榴弹枪。", "可以免费体验 无限子弹、无需换弹 道具和 KAM40 榴弹枪。"},
        {1081, 81, "map3", 6, 11, {5, 6}, 1001, 60, 142, 6, {840, 425},
         "本关体验  无限子弹、无需换弹  道具和  M249  重型机枪。", "可以免费体验 无限子弹、无需换弹 道具和 M249 重型机枪。"},
        {1086, 86, "map6", 6, 0, {5}, 1002, 60, 242, 6, {925, 324}, "本关体验  无限子弹  道具。",
         "可以免费体验 无限子弹 道具。"},
        {1091, 91, "map2", 6, 0, {6}, 1003, 60, 230, 6, {815, 399}, "本关体验  无需换弹  道具。",
         "可以免费体验 无需换弹 道具。"},
        {1096, 96, "map3", 6, 13, {0}, 1001, 60, 290, 7, {290, 242}, "本关体验  AUG  突击步枪！！",
         "可以免费体验 AUG 突击步枪！！"},
        {1101, 101, "map3", 6, 14, {0}, 1002, 60, 288, 7, {668, 396}, "本关体验  M32  榴弹枪！！",
         "可以免费体验 M32 榴弹枪！！"},
        {1106, 106, "map2", 6, 14, {5}, 1003, 60, 438, 7, {894, 393}, "本关体验 无限子弹  道具和  M32  榴弹枪。",
         "可以免费体验 无限子弹 道具和 M32 榴弹枪。"},
        {1111, 111, "map6", 6, 13, {6}, 1001, 60, 374, 7, {806, 358}, "本关体验  无需换弹  道具和  AUG  突击步枪。",
         "可以免费体验 无需换弹 道具和 AUG 突击步枪。"},
        {1116, 116, "map3", 6, 13, {5, 6}, 1002, 60, 464, 8, {915, 337},
         "本关体验  无限子弹、无需换弹  道具和  AUG  突击步枪。", "可以免费体验 无限子弹、无需换弹 道具和 AUG 突击步枪。"},
    };
    return r;
}

// Chosen by id, not by backdrop: 1011 on map2 and 1031 on map6 share set 8, while 1026, also on
// map2, takes set 9.
int referenceSetOf(int id) {
    if (id == 1004) return 7;
    if (id == 1011 || id == 1031 || id == 1051 || id == 1071 || id == 1091 || id == 1111) return 8;
    return 9;
}

// place counts rows from 1. The fourth row, 1021, thus pays 200 + 200 * 4 = 1000 dollars, gets no
// brick and bomb line, and leaves raidObject empty because 4 is even.
RaidConfig bonusRecord(const WaveGroupTable& g, const Row& row, int place) {
    static const char* const kWhere = "data_raid_JConfigs";
    RaidConfig r;
    r.difficulty = 2;
    r.free = 0;
    r.freeGun = row.freeGun;
    r.id = row.id;
    r.mapName = row.mapName;
    r.monsterInfo = row.tip;
    if (place <= 3) r.monsterInfo += "\n砖头、炸弹打碎后能获得大量美金奖励！";
    r.monsterInfoID = row.monsterInfoID;
    // The std::string is needed because two character pointers cannot be added.
    r.raidInfo = std::string("奖励关卡\n") + row.briefing;
    if (place % 2 == 1) r.raidObject = std::array<int, 3>{2, 600, 600};
    r.raidRewardDollar = 200 + 200 * place;
    r.raidRewardEXP = row.raidRewardEXP;
    r.raidRewardGold = row.raidRewardGold;
    r.raidType = 4;
    r.referenceHeight = 500;
    r.weaponId = row.weaponId;
    r.winMode = 2;
    r.winModeValue = row.winModeValue;
    // The bands meet without gaps from 1 to 100; a score of 0 falls in none.
    r.raidScore = {{75, 100}, {72, 74}, {20, 71}, {1, 19}};
    const char* column = columnOf(row.id);
    // In the 1011 column, index 2 is 'd': size 2, serial 2, set 2, so M2_202 at second 6. Index 0
    // is moved to second 1, since 3 * i would give 0. A letter other than a, b or c counts as d.
    for (int i = 0; column[i] != '\0'; ++i) {
        int size = column[i] == 'a' || column[i] == 'b' ? 1 : 2;
        int serial = column[i] == 'a' || column[i] == 'c' ? 1 : 2;
        r.times.push_back(raid_build::entry(g, kWhere, i == 0 ? 1 : 3 * i, raid_build::groupName(size, row.set, serial)));
    }
    // Second 90 lies past the end of every bonus level: the cue never sounds.
    r.warm = raid_build::cues({90});
    // The first level has its own birth row and boss point; its attack arc is shared with 1011.
    const bool first = row.id == 1004;
    r.referencePoint = raid_build::referenceSet(referenceSetOf(row.id));
    r.monsterBorthPoint = raid_build::birthRow(first ? 2 : 3);
    r.bossAttackPoint = {first ? eng::Vec2(585, 26) : eng::Vec2(600, 26)};
    r.firstAttackPoint = raid_build::attackArc(first || row.id == 1011 ? 3 : 4);
    r.secondAttackPoint = r.firstAttackPoint;
    r.mainPonit = row.mainPonit;
    r.freeItem = row.freeItem;
    return r;
}
}  // namespace

const DataTable<RaidConfig>& data_raid_JConfigs() { return table(); }
// The check must come before the move, which may leave the record emptied.
void raid_JConfig(RaidConfig record) {
    raid_build::check(record, "data_raid_JConfigs");
    table().put(std::move(record));
}

const WaveGroupTable& data_raid_JConfig::waveGroups() { return groups(); }

// Schedule entries share ownership of their groups, so a record copied elsewhere keeps its groups
// after both tables are cleared.
void data_raid_JConfig::unload() {
    table().clear();
    groups().clear();
}

// Groups must be bound before any record is built, because bonusRecord looks them up by name. The
// increment comes before the call, so the first row has place 1.
void data_raid_JConfig::load() {
    bindGroups(groups());
    int place = 0;
    for (const Row& row : rows()) raid_JConfig(bonusRecord(groups(), row, ++place));
}
