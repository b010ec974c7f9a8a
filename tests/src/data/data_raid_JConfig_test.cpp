/*
 * Pins the bonus level table: the rules the levels share, what each one lends and pays, its wave
 * schedule, the wave groups behind it, and the geometry of births and attack points. Each test
 * loads the design tables before reading them, either directly or through bonus(), and then only
 * reads the shared records. Expected values are either literals or computed from a level's id or
 * its place in the table, so the order of the rows matters as much as their content.
 */
#include <gtest/gtest.h>

#include <map>

#include "DesignTables.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_raid_JConfig.hpp"

namespace {

// Loads the tables before the lookup, so a test may call it first. An unknown id throws, which
// gtest reports as a failure with the id in its text, instead of handing back a null to
// dereference. The reference is to the record that find() returned.
const RaidConfig& bonus(int id) {
    loadDesignTables();
    const RaidConfig* r = data_raid_JConfigs().find(id);
    if (!r) throw std::runtime_error("no bonus level " + std::to_string(id));
    return *r;
}

TEST(BonusTable, TwentyThreeLevelsBehindTheGreenButtonsShareTheirRules) {
    loadDesignTables();
    const auto& t = data_raid_JConfigs();
    std::vector<int> ids;
    for (const RaidConfig& r : t) ids.push_back(r.id);
    // The first three ids are irregular. From 1021 to 1116 in steps of five come 20 more, which
    // makes 23. The comparison also fixes the iteration order, on which the counter place depends
    // below.
    std::vector<int> expected = {1004, 1011, 1016};
    for (int id = 1021; id <= 1116; id += 5) expected.push_back(id);
    EXPECT_EQ(ids, expected);
    int place = 0;
    for (const RaidConfig& r : t) {
        SCOPED_TRACE(r.id);
        // Counts from 1, so 1004 is place 1 and 1116 is place 23.
        ++place;
        EXPECT_EQ(r.difficulty, 2);
        EXPECT_EQ(r.winMode, 2);
        EXPECT_EQ(r.raidType, 4);
        EXPECT_EQ(r.free, 0);
        EXPECT_EQ(r.referenceHeight, 500);
        ASSERT_EQ(r.raidScore.size(), 4u);
        EXPECT_EQ(r.raidScore[0].low, 75);
        EXPECT_EQ(r.raidScore[1].low, 72);
        EXPECT_EQ(r.raidScore[1].high, 74);
        EXPECT_EQ(r.raidScore[2].low, 20);
        EXPECT_EQ(r.raidScore[3].high, 19);
        ASSERT_EQ(r.warm.size(), 1u);
        EXPECT_EQ(r.warm[0].second, 90);
        // The winModeValue of these levels lies between 48 and 60, so a cue at second 90 comes
        // after the battle is over.
        EXPECT_GT(r.warm[0].second, r.winModeValue) << "the cue never sounds";
        // Levels at odd places carry an object and those at even places none: 1004 (place 1) has
        // one, 1011 (place 2) has not.
        EXPECT_EQ(r.raidObject.has_value(), place % 2 == 1);
        // Grows by 200 a level: 400 dollars at place 1, 4800 at place 23.
        EXPECT_EQ(r.raidRewardDollar, 200 + 200 * place);
        // Cycles through 1001, 1002 and 1003, so place 4 is back at 1001.
        EXPECT_EQ(r.monsterInfoID, 1001 + (place - 1) % 3);
        // The experience of the campaign level behind it.
        EXPECT_EQ(r.raidRewardEXP, data_raidConfigs().find(r.id - 1000)->raidRewardEXP);
        // rfind with position 0 can only match at the start, which makes this a prefix test: a
        // text that has the phrase further on fails.
        EXPECT_EQ(r.raidInfo.rfind("奖励关卡\n可以免费体验 ", 0), 0u) << r.raidInfo;
        EXPECT_EQ(r.monsterInfo.find('\n') != std::string::npos, place <= 3);
        // A lent gun is one a battle can arm the player with.
        if (r.freeGun != 0) {
            EXPECT_NE(findBattleGun(r.freeGun), nullptr) << "gun " << r.freeGun;
        }
    }
}

TEST(BonusTable, WhatEachLevelLendsAndPays) {
    struct Row {
        int id;
        const char* map;
        int weapon, freeGun;
        std::vector<int> freeItem;
        int winValue, exp, gold;
        eng::Vec2 button;
    } rows[] = {
        {1004, "map6", 3, 0, {5}, 48, 10, 2, {298, 399}},       {1011, "map2", 4, 0, {6}, 54, 10, 2, {415, 223}},
        {1016, "map3", 4, 8, {0}, 60, 10, 2, {733, 359}},       {1021, "map3", 4, 10, {0}, 60, 10, 3, {281, 223}},
        {1026, "map2", 5, 8, {5}, 60, 82, 3, {618, 309}},       {1031, "map6", 5, 10, {6}, 60, 102, 3, {327, 292}},
        {1036, "map3", 6, 8, {5, 6}, 60, 122, 3, {612, 333}},   {1041, "map3", 6, 10, {5, 6}, 60, 70, 4, {675, 370}},
        {1046, "map6", 6, 0, {5}, 60, 130, 4, {612, 353}},      {1051, "map2", 6, 0, {6}, 60, 88, 4, {442, 157}},
        {1056, "map3", 6, 11, {0}, 60, 118, 4, {784, 394}},     {1061, "map3", 6, 12, {0}, 60, 76, 5, {873, 322}},
        {1066, "map2", 6, 12, {5}, 60, 156, 5, {842, 247}},     {1071, "map6", 6, 11, {6}, 60, 124, 5, {641, 426}},
        {1076, "map3", 6, 12, {5, 6}, 60, 164, 5, {744, 382}},  {1081, "map3", 6, 11, {5, 6}, 60, 142, 6, {840, 425}},
        {1086, "map6", 6, 0, {5}, 60, 242, 6, {925, 324}},      {1091, "map2", 6, 0, {6}, 60, 230, 6, {815, 399}},
        {1096, "map3", 6, 13, {0}, 60, 290, 7, {290, 242}},     {1101, "map3", 6, 14, {0}, 60, 288, 7, {668, 396}},
        {1106, "map2", 6, 14, {5}, 60, 438, 7, {894, 393}},     {1111, "map6", 6, 13, {6}, 60, 374, 7, {806, 358}},
        {1116, "map3", 6, 13, {5, 6}, 60, 464, 8, {915, 337}},
    };
    for (const Row& w : rows) {
        SCOPED_TRACE(w.id);
        const RaidConfig& r = bonus(w.id);
        EXPECT_EQ(r.mapName, w.map);
        EXPECT_EQ(r.weaponId, w.weapon);
        EXPECT_EQ(r.freeGun, w.freeGun);
        // A level that lends no item holds the list {0}, not an empty one, so code that goes
        // through freeItem has to expect a 0 in it.
        EXPECT_EQ(r.freeItem, w.freeItem);
        EXPECT_EQ(r.winModeValue, w.winValue);
        EXPECT_EQ(r.raidRewardEXP, w.exp);
        EXPECT_EQ(r.raidRewardGold, w.gold);
        EXPECT_EQ(r.mainPonit, w.button);
    }
    // The texts as written, also where they name another gun than the one lent.
    struct Text {
        // The texts can't be used to work out freeGun: 1056 lends gun 11 and 1066 gun 12, yet both
        // name the AAT.
        int id;
        const char* tip;
        const char* briefing;
    } texts[] = {
        {1004, "本关体验 无限子弹 道具\n砖头、炸弹打碎后能获得大量美金奖励！", "奖励关卡\n可以免费体验 无限子弹 道具。"},
        {1016, "本关体验  M249  重型机枪！！\n砖头、炸弹打碎后能获得大量美金奖励！", "奖励关卡\n可以免费体验 M249 重型机枪！！"},
        {1021, "本关体验  KAM40  榴弹枪！！", "奖励关卡\n可以免费体验 KAM40 榴弹枪！！"},
        {1056, "本关体验  AAT  重型机枪！！", "奖励关卡\n可以免费体验 AAT 重型机枪！！"},
        {1066, "本关体验  无限子弹  道具和  AAT  重型机枪。", "奖励关卡\n可以免费体验 无限子弹 道具和 AAT 重型机枪。"},
        {1081, "本关体验  无限子弹、无需换弹  道具和  M249  重型机枪。",
         "奖励关卡\n可以免费体验 无限子弹、无需换弹 道具和 M249 重型机枪。"},
        {1076, "本关体验  无限子弹、无需换弹  道具和  KAM40  榴弹枪。",
         "奖励关卡\n可以免费体验 无限子弹、无需换弹 道具和 KAM40 榴弹枪。"},
        {1096, "本关体验  AUG  突击步枪！！", "奖励关卡\n可以免费体验 AUG 突击步枪！！"},
        {1111, "本关体验  无需换弹  道具和  AUG  突击步枪。", "奖励关卡\n可以免费体验 无需换弹 道具和 AUG 突击步枪。"},
        {1116, "本关体验  无限子弹、无需换弹  道具和  AUG  突击步枪。",
         "奖励关卡\n可以免费体验 无限子弹、无需换弹 道具和 AUG 突击步枪。"},
        {1106, "本关体验 无限子弹  道具和  M32  榴弹枪。", "奖励关卡\n可以免费体验 无限子弹 道具和 M32 榴弹枪。"},
    };
    // The comparison is exact, down to the spaces. Most tips put two spaces around a name where
    // the briefing has one, so neither text can be made from the other by copying.
    for (const Text& t : texts) {
        EXPECT_EQ(bonus(t.id).monsterInfo, t.tip) << t.id;
        EXPECT_EQ(bonus(t.id).raidInfo, t.briefing) << t.id;
    }
}

TEST(BonusTable, BricksAndBombsEveryThreeSeconds) {
    // The six rows cover all 23 levels between them. Levels with the same number of entries and
    // the same object totals share a row.
    struct Row {
        std::vector<int> ids;
        size_t entries;
        int last;
        std::map<int, int> objects;  // monster id -> objects over the battle
    } rows[] = {
        {{1004}, 16, 45, {{1002, 13}, {1001, 11}, {1003, 4}}},
        {{1011}, 18, 51, {{1002, 15}, {1001, 12}, {1003, 5}}},
        {{1016, 1021, 1026, 1031, 1036, 1041, 1046}, 20, 57, {{1002, 17}, {1001, 13}, {1003, 6}}},
        {{1051, 1056, 1061, 1066, 1071, 1081, 1086, 1091, 1096, 1106, 1111, 1116}, 20, 57,
         {{1002, 16}, {1001, 12}, {1003, 5}}},
        {{1076}, 20, 57, {{1002, 16}, {1001, 12}, {1003, 6}}},
        {{1101}, 20, 57, {{1002, 16}, {1001, 12}, {1003, 5}}},
    };
    for (const Row& w : rows)
        for (int id : w.ids) {
            SCOPED_TRACE(id);
            const RaidConfig& r = bonus(id);
            // A wrong size ends the whole test here, so back() below is never called on an empty
            // schedule.
            ASSERT_EQ(r.times.size(), w.entries);
            std::map<int, int> objects;
            for (size_t i = 0; i < r.times.size(); ++i) {
                // Entry 0 falls at second 1 because 3 * 0 would be second 0; the others fall at 3
                // * i. With 16 entries the last is i = 15, at second 45.
                EXPECT_EQ(r.times[i].second, i == 0 ? 1 : int(3 * i));
                // Its own set's groups: 1, 2 and 3 for the first three levels, else the campaign level.
                int set = id == 1004 ? 1 : id == 1011 ? 2 : id == 1016 ? 3 : id - 1000;
                const std::string& name = r.times[i].group->name;
                // Cuts the "M1_" in front and the two-digit group number behind, which leaves the
                // set: "M2_101" gives "1" and "M2_2101" gives "21".
                EXPECT_EQ(name.substr(3, name.size() - 5), std::to_string(set)) << name;
                // A 0 is an empty slot and is not counted. An id that no row expects also gets an
                // entry in the map, so the comparison below fails on it.
                for (int m : r.times[i].group->slots)
                    if (m != 0) ++objects[m];
            }
            EXPECT_EQ(r.times.back().second, w.last);
            // The last wave comes three seconds before the end: 48 - 3 = 45 for 1004, 60 - 3 = 57
            // for the levels with 20 entries.
            EXPECT_EQ(r.times.back().second, r.winModeValue - 3);
            EXPECT_EQ(objects, w.objects);
        }
    // Explains the one total in which 1076 differs. Its wave at second 48 has three objects where
    // the others have two, and the third is the extra 1003 that makes 6 instead of 5.
    int at48 = 0;
    for (int m : bonus(1076).entryAt(48)->group->slots) at48 += m != 0;
    EXPECT_EQ(at48, 3) << "where the others of its column send two";
}

TEST(BonusGroups, TwentyNineSetsOfTheSameFourGroups) {
    loadDesignTables();
    const WaveGroupTable& groups = data_raid_JConfig::waveGroups();
    EXPECT_EQ(groups.all().size(), 116u);
    std::vector<int> sets = {1, 2, 3};
    // From 21 to 146 in steps of five there are 26 sets, 29 with the first three. At four groups
    // each that gives the 116 checked above.
    for (int s = 21; s <= 146; s += 5) sets.push_back(s);
    for (int s : sets) {
        SCOPED_TRACE(s);
        std::string n = std::to_string(s);
        ASSERT_NE(groups.find("M1_" + n + "01"), nullptr);
        // The first group has eight slots and the other three have seven. Vector equality includes
        // the length, so the trailing zeros are part of the expectation.
        EXPECT_EQ(groups.find("M1_" + n + "01")->slots, (std::vector<int>{1002, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(groups.find("M1_" + n + "02")->slots, (std::vector<int>{1001, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(groups.find("M2_" + n + "01")->slots, (std::vector<int>{1001, 1002, 1003, 0, 0, 0, 0}));
        EXPECT_EQ(groups.find("M2_" + n + "02")->slots, (std::vector<int>{1001, 1002, 0, 0, 0, 0, 0}));
    }
    // The bonus table binds M2_101 to its own objects; its records hold those.
    EXPECT_EQ(bonus(1004).entryAt(21)->group, groups.find("M2_101"));
    // Both tables use names of the same form, so a group must be looked up in the table its record
    // belongs to. Merging the two by name would mix their waves.
    EXPECT_NE(groups.find("M2_101"), data_raidConfig::waveGroups().find("M2_101"));
    std::set<std::string> named;
    for (const RaidConfig& r : data_raid_JConfigs())
        for (const ScheduleEntry& e : r.times) named.insert(e.group->name);
    // 23 levels name all four groups of their own set, 23 * 4 = 92. The 24 groups left over are
    // the six sets from 121 to 146, which no bonus level names.
    EXPECT_EQ(named.size(), 92u);
}

TEST(BonusGeometry, ReferenceSetsBirthRowsAndArcs) {
    using P = std::vector<eng::Vec2>;
    // Points 2 and 3 are the ends of the far edge, where monsters are born. It runs from x 900 to
    // 1200 in sets 7 and 8, and to 1300 in set 9.
    const P set7 = {{600, 70}, {1830, 70}, {900, 390}, {1200, 390}}, set8 = {{400, 70}, {1600, 70}, {900, 440}, {1200, 440}},
            set9 = {{400, 70}, {1600, 70}, {900, 430}, {1300, 430}};
    const P row2 = {{0, 500}, {175, 500}, {350, 500}, {525, 500}, {700, 500}, {875, 560}, {1050, 560}, {1230, 560}};
    const P row3 = {{0, 500}, {171, 500}, {342, 500}, {513, 500}, {684, 500}, {855, 500}, {1026, 500}, {1200, 500}};
    const P arc3 = {{300, 58}, {500, 58}, {700, 58}, {800, 58}, {900, 58}, {1000, 58}};
    const P arc4 = {{400, 58}, {500, 58}, {600, 58}, {700, 58}, {800, 58}, {900, 58}};
    loadDesignTables();
    for (const RaidConfig& r : data_raid_JConfigs()) {
        SCOPED_TRACE(r.id);
        // These six ids run from 1011 to 1111 in steps of 20.
        bool eight = r.id == 1011 || r.id == 1031 || r.id == 1051 || r.id == 1071 || r.id == 1091 || r.id == 1111;
        EXPECT_EQ(r.referencePoint, r.id == 1004 ? set7 : eight ? set8 : set9);
        EXPECT_EQ(r.monsterBorthPoint, r.id == 1004 ? row2 : row3);
        EXPECT_EQ(r.firstAttackPoint, r.id == 1004 || r.id == 1011 ? arc3 : arc4);
        EXPECT_EQ(r.secondAttackPoint, r.firstAttackPoint);
        EXPECT_EQ(r.bossAttackPoint, (P{r.id == 1004 ? eng::Vec2(585, 26) : eng::Vec2(600, 26)}));
        // Births cover the far edge end to end.
        EXPECT_NEAR(r.birthPosition(1)->x, r.referencePoint[2].x, 1e-9);
        // The birth row of 1004 ends at 1230 and not at 1200 like the others, so its last birth
        // may miss the corner by up to one unit.
        EXPECT_NEAR(r.birthPosition(8)->x, r.referencePoint[3].x, r.id == 1004 ? 1 : 1e-9);
    }
    EXPECT_DOUBLE_EQ(bonus(1004).birthPosition(6)->y, 390) << "a birth point at 560 is still born on the far edge";
}

}  // namespace
