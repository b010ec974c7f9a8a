/*
 * Pins the 120 campaign levels to their design: single values, briefing texts, spawn schedules,
 * monster groups and screen geometry. Some checks walk the whole table to hold its general rules,
 * while others compare chosen levels with rows of expected values. Records are mostly reached
 * through level(), which loads the tables first, and the tests that walk the table without it load
 * them by another call. What a battle really sends is worked out by spawnedOver(), because a
 * schedule may list entries that never spawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "DesignTables.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/log.hpp"

namespace {

// Loads the tables and returns the table's own record. A missing level throws instead of giving
// null, so callers can read fields straight from the result and a wrong number shows up as a
// failed test.
const RaidConfig& level(int n) {
    loadDesignTables();
    const RaidConfig* r = data_raidConfigs().find(n);
    if (!r) throw std::runtime_error("no campaign level " + std::to_string(n));
    return *r;
}

size_t characters(const std::string& utf8) {
    // Continuation bytes in UTF-8 have the form 10xxxxxx, so counting the other bytes counts
    // characters. 第 is E7 AC AC: E7 masks to C0 and counts, both AC bytes mask to 80 and do not.
    // The mask also removes the sign bits of a negative char.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Monsters a list sends over a whole battle: the first entry of each second,
// and on a survive level none after the second that wins it.
std::vector<int> spawnedOver(const RaidConfig& r) {
    std::vector<int> ids;
    for (const ScheduleEntry& e : r.times) {
        // entryAt gives the first entry for a second, so comparing addresses drops a later entry
        // for the same second even if its contents are equal.
        if (r.entryAt(e.second) != &e) continue;
        // An entry on the winning second itself still counts. Level 3 is won at 46, so its entry
        // for 48 is left out.
        if (r.winMode == 2 && e.second > r.winModeValue) continue;
        for (int id : e.group->slots)
            if (id != 0) ids.push_back(id);
    }
    return ids;
}

TEST(CampaignTable, OneRecordPerLevelWithTheKindsWinRulesAndBandsOfTheCampaign) {
    const auto& t = data_raidConfigs();
    // Called only to load the tables; the record it returns is not needed.
    level(1);
    ASSERT_EQ(t.size(), 120u);
    int id = 0;
    std::map<int, int> kinds, rules;
    int objects = 0;
    std::set<std::pair<float, float>> buttons;
    for (const RaidConfig& r : t) {
        SCOPED_TRACE(r.id);
        // Requires ids 1 to 120 in iteration order, without a gap.
        EXPECT_EQ(r.id, ++id);
        ++kinds[r.raidType];
        ++rules[r.winMode];
        if (r.raidObject) ++objects;
        buttons.insert({r.mainPonit.x, r.mainPonit.y});
        // Position within a group of ten, from 1 to 10: level 21 gives 1 and level 30 gives 10.
        // The subtraction before the remainder keeps level 30 from becoming 0.
        int j = (r.id - 1) % 10 + 1;
        // Bonus buttons are level 4 and the first and sixth of each ten from 11 on: 1 + 11 * 2 =
        // 23, the count expected for kind 4 below.
        EXPECT_EQ(r.raidType == 4, r.id == 4 || (r.id > 10 && (j == 1 || j == 6)));
        EXPECT_EQ(r.raidType == 2, j == 10);
        EXPECT_EQ(r.free, 0);
        EXPECT_EQ(r.referenceHeight, 500);
        ASSERT_EQ(r.raidScore.size(), 4u);
        // The four bands run from the best grade down and meet without gap or overlap: 90 to 100,
        // 75 to 89, 40 to 74, 1 to 39. A score of 0 lies in none of them.
        EXPECT_EQ(r.raidScore[0].low, 90);
        EXPECT_EQ(r.raidScore[0].high, 100);
        EXPECT_EQ(r.raidScore[1].low, 75);
        EXPECT_EQ(r.raidScore[1].high, 89);
        EXPECT_EQ(r.raidScore[2].low, 40);
        EXPECT_EQ(r.raidScore[2].high, 74);
        EXPECT_EQ(r.raidScore[3].low, 1);
        EXPECT_EQ(r.raidScore[3].high, 39);
        EXPECT_GE(r.winModeValue, 20);
        EXPECT_LE(r.winModeValue, 90);
        EXPECT_TRUE(r.freeItem.empty() && r.freeGun == 0) << "only bonus levels lend";
    }
    EXPECT_EQ(kinds, (std::map<int, int>{{1, 85}, {2, 12}, {4, 23}}));
    EXPECT_EQ(rules, (std::map<int, int>{{1, 73}, {2, 47}}));
    EXPECT_EQ(objects, 36);
    // Records reuse positions, so a button's place does not identify a level: 1, 16 and 31 share
    // {1130, 490}.
    EXPECT_EQ(buttons.size(), 15u) << "the chapters share one picture";
    EXPECT_EQ(t.find(0), nullptr);
    EXPECT_EQ(t.find(121), nullptr);
}

TEST(CampaignTable, TellingLevelsCarryTheirValues) {
    using Obj = std::optional<std::array<int, 3>>;
    const Obj none;
    // The two objects differ only in their first number. Levels without one are compared with an
    // empty optional, so an object added by mistake fails as well.
    const Obj hold1 = std::array<int, 3>{1, 1000, 600}, hold2 = std::array<int, 3>{2, 1000, 600};
    struct Row {
        int id, raidType, difficulty;
        const char* map;
        int weapon, winMode, winValue, dollars, exp, gold;
        Obj object;
        int monster;
        eng::Vec2 button;
    } rows[] = {
        {1, 1, 1, "map2", 1, 1, 20, 300, 10, 1, none, 1, {1130, 490}},
        {2, 1, 1, "map2", 1, 1, 28, 300, 10, 1, none, 3, {1000, 420}},
        {3, 1, 2, "map3", 2, 2, 46, 350, 190, 1, hold1, 0, {900, 485}},
        {4, 4, 1, "map6", 3, 2, 40, 400, 10, 1, hold2, 1001, {946, 336}},
        {5, 1, 3, "map6", 2, 1, 48, 400, 10, 1, none, 15, {1080, 180}},
        {6, 1, 2, "map3", 2, 1, 48, 350, 50, 1, none, 9, {1160, 286}},
        {7, 1, 2, "map3", 3, 1, 64, 450, 10, 1, none, 20, {745, 296}},
        {8, 1, 2, "map3", 3, 1, 66, 450, 10, 1, none, 20, {690, 180}},
        {9, 1, 3, "map6", 3, 2, 88, 500, 10, 1, hold1, 30, {544, 293}},
        {10, 2, 4, "map2", 4, 1, 70, 600, 10, 1, none, 39, {341, 291}},
        {11, 4, 1, "map2", 4, 1, 72, 600, 10, 1, none, 1001, {230, 200}},
        {12, 1, 3, "map3", 4, 1, 72, 600, 10, 1, none, 30, {390, 153}},
        {13, 1, 3, "map6", 4, 2, 88, 650, 10, 1, hold1, 45, {319, 470}},
        {14, 1, 3, "map3", 4, 2, 88, 650, 10, 1, none, 45, {505, 485}},
        {15, 1, 4, "map2", 4, 1, 70, 700, 10, 1, none, 0, {660, 490}},
        {16, 4, 1, "map3", 4, 2, 90, 1100, 10, 1, hold2, 1001, {1130, 490}},
        {17, 1, 2, "map6", 4, 1, 72, 1100, 10, 1, none, 56, {1000, 420}},
        {20, 2, 5, "map3", 4, 1, 70, 1200, 10, 1, none, 74, {1160, 286}},
        {21, 4, 2, "map2", 4, 2, 72, 1200, 10, 1, none, 0, {1080, 180}},
        {22, 1, 2, "map6", 4, 1, 72, 1250, 10, 1, none, 79, {544, 293}},
        {24, 1, 3, "map3", 5, 1, 72, 1300, 10, 1, none, 0, {690, 180}},
        {25, 1, 4, "map2", 5, 1, 70, 1400, 74, 1, none, 0, {341, 291}},
        {30, 2, 5, "map3", 5, 1, 70, 1500, 94, 1, none, 0, {660, 490}},
        {31, 4, 2, "map2", 5, 2, 72, 1900, 102, 2, none, 0, {1130, 490}},
        {35, 1, 4, "map2", 6, 1, 70, 2000, 114, 2, none, 0, {1160, 286}},
        {49, 1, 3, "map6", 6, 2, 90, 2750, 130, 2, hold1, 0, {946, 336}},
        {50, 2, 5, "map3", 7, 1, 70, 2800, 150, 2, none, 0, {1160, 286}},
        {64, 1, 3, "map3", 7, 1, 72, 3550, 116, 3, none, 0, {946, 336}},
        {65, 1, 4, "map2", 8, 1, 70, 3600, 102, 3, none, 0, {1160, 286}},
        {90, 2, 5, "map3", 9, 1, 70, 4700, 284, 3, none, 0, {660, 490}},
        {92, 1, 2, "map6", 9, 1, 72, 5100, 230, 4, none, 0, {1000, 420}},
        {95, 1, 4, "map2", 10, 1, 70, 5200, 270, 4, none, 0, {1160, 286}},
        {116, 4, 2, "map3", 10, 2, 90, 6200, 464, 4, hold2, 0, {230, 200}},
        {120, 2, 5, "map3", 10, 1, 70, 6300, 528, 4, none, 0, {660, 490}},
    };
    // These are chosen levels, so a changed value in a level that is not listed can pass here.
    for (const Row& w : rows) {
        SCOPED_TRACE(w.id);
        const RaidConfig& r = level(w.id);
        EXPECT_EQ(r.raidType, w.raidType);
        EXPECT_EQ(r.difficulty, w.difficulty);
        EXPECT_EQ(r.mapName, w.map);
        EXPECT_EQ(r.weaponId, w.weapon);
        EXPECT_EQ(r.winMode, w.winMode);
        EXPECT_EQ(r.winModeValue, w.winValue);
        EXPECT_EQ(r.raidRewardDollar, w.dollars);
        EXPECT_EQ(r.raidRewardEXP, w.exp);
        EXPECT_EQ(r.raidRewardGold, w.gold);
        EXPECT_EQ(r.raidObject, w.object);
        EXPECT_EQ(r.monsterInfoID, w.monster);
        EXPECT_EQ(r.mainPonit, w.button);
    }
}

TEST(CampaignTable, BriefingTextsAndIntroductions) {
    const std::string kill = "击杀指定数量的僵尸。", hold = "坚持一定的时间。";
    int holds = 0, intros = 0;
    for (int n = 1; n <= 120; ++n) {
        SCOPED_TRACE(n);
        const RaidConfig& r = level(n);
        size_t feed = r.raidInfo.find('\n');
        // Without a line feed, feed is npos and substr returns the whole text, so one line serves
        // both forms of briefing.
        std::string sentence = r.raidInfo.substr(0, feed);
        // Levels 4 and 6 carry each other's number in their text, so level 6 begins with 第4关. The
        // table is pinned as it stands.
        int named = n == 4 ? 6 : n == 6 ? 4 : n;
        const std::string head = "第" + std::to_string(named) + "关目标：";
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        ASSERT_EQ(sentence.rfind(head, 0), 0u) << sentence;
        bool isHold = sentence == head + hold;
        EXPECT_TRUE(isHold || sentence == head + kill) << sentence;
        holds += isHold;
        // The sentence tells the rule of every briefed level but 14.
        if (r.raidType != 4 && n != 14) {
            // Level 14 is a survive level whose sentence speaks of killing, and bonus buttons such
            // as 31 can differ in the same way, so both are left out of this comparison.
            EXPECT_EQ(isHold, r.winMode == 2);
        }
        if (n <= 30) {
            // Must stop the test here: with npos, feed + 1 wraps to 0 and the whole briefing would
            // be measured as the story.
            ASSERT_NE(feed, std::string::npos) << "a story line follows";
            size_t story = characters(r.raidInfo.substr(feed + 1));
            EXPECT_GE(story, 20u);
            EXPECT_LE(story, 30u);
        } else {
            EXPECT_EQ(feed, std::string::npos);
        }
        // An introduction needs both its text and its monster id; one without the other fails.
        EXPECT_EQ(r.monsterInfo.empty(), r.monsterInfoID == 0);
        intros += r.monsterInfoID != 0;
    }
    // Fewer than the 47 survive levels in the table, because some of them, 14 and 31 among them,
    // carry the kill sentence.
    EXPECT_EQ(holds, 36);
    EXPECT_EQ(intros, 19);
    EXPECT_EQ(level(6).raidInfo.rfind("第4关目标：击杀指定数量的僵尸。\n", 0), 0u);
    EXPECT_EQ(level(14).raidInfo.rfind("第14关目标：击杀指定数量的僵尸。\n", 0), 0u);
    EXPECT_EQ(level(31).raidInfo, "第31关目标：击杀指定数量的僵尸。") << "a bonus button of the survive rule";
    EXPECT_EQ(level(1).monsterInfo, "消灭它们！ 爆头 双倍伤害！");
    EXPECT_EQ(level(5).monsterInfo, "只会逃跑，不会攻击。受到攻击会掉落美金，击杀更有大量美金。");
    EXPECT_EQ(level(12).monsterInfo, "异变丧尸：急速！！优先消灭掉。");
    EXPECT_EQ(level(20).monsterInfo, level(10).monsterInfo);
    EXPECT_EQ(level(16).monsterInfo, "本关免费体验  M249  重型机枪！！");
}

TEST(CampaignSchedules, TheFirstTenLevelsSendWhatTheirDesignCounts) {
    // The ids are written out here so that this test does not depend on the monster catalogue
    // being filled.
    const std::set<int> goldRunners = {15, 38, 2001, 2002, 2003, 2004};
    struct Row {
        int id;
        size_t entries;
        int latest, spawned, runners;
        std::vector<int> neverSpawn;  // seconds of entries that never spawn
    } rows[] = {
        {1, 8, 16, 24, 0, {}},      {2, 13, 30, 32, 0, {}},      {3, 16, 48, 42, 0, {48}},
        {5, 18, 68, 54, 4, {}},     {6, 19, 60, 54, 2, {}},      {7, 25, 75, 71, 3, {}},
        {8, 25, 79, 69, 3, {75}},   {9, 27, 94, 71, 3, {92, 94}}, {10, 27, 92, 79, 4, {}},
    };
    for (const Row& w : rows) {
        SCOPED_TRACE(w.id);
        const RaidConfig& r = level(w.id);
        EXPECT_EQ(r.times.size(), w.entries);
        int latest = 0;
        std::vector<int> never;
        for (const ScheduleEntry& e : r.times) {
            // Taken over every listed entry, spawning or not: level 3 has 48 here although it is
            // won at 46.
            latest = std::max(latest, e.second);
            // The same two rules as in spawnedOver, kept by second. Level 8 loses its repeated 75,
            // level 3 its 48, and level 9 its 92 and 94, which come after it is won at 88.
            if (r.entryAt(e.second) != &e || (r.winMode == 2 && e.second > r.winModeValue)) never.push_back(e.second);
        }
        EXPECT_EQ(latest, w.latest);
        EXPECT_EQ(never, w.neverSpawn);
        std::vector<int> ids = spawnedOver(r);
        EXPECT_EQ(int(ids.size()), w.spawned);
        EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [&](int id) { return goldRunners.count(id) > 0; }), w.runners);
    }
    // Level 8: the monsters that cannot run away are exactly its target.
    std::vector<int> eight = spawnedOver(level(8));
    EXPECT_EQ(std::count_if(eight.begin(), eight.end(), [&](int id) { return !goldRunners.count(id); }), 66);
}

TEST(CampaignSchedules, TheClockTakesTheFirstEntryOfASecondWhereverItStands) {
    const RaidConfig& eight = level(8);
    ASSERT_NE(eight.entryAt(75), nullptr);
    EXPECT_EQ(eight.entryAt(75), &eight.times[20]) << "the 21st entry, not the last";
    EXPECT_EQ(eight.entryAt(75)->group->name, "M4_801");
    // The last entry is for second 75 too, so entryAt(75) really has two entries to choose from.
    EXPECT_EQ(eight.times.back().second, 75);
    ASSERT_NE(eight.entryAt(72), nullptr) << "listed after 79, still found";
    EXPECT_EQ(eight.entryAt(72)->group->name, "M2_801");

    const RaidConfig& twelve = level(12);
    // The late entry of this level stands at 149, and 49 has none, so a lookup must match the
    // exact second.
    EXPECT_EQ(twelve.entryAt(49), nullptr);
    ASSERT_NE(twelve.entryAt(149), nullptr);
    EXPECT_EQ(twelve.entryAt(149)->group->slots[0], 2001);

    const RaidConfig& one = level(1);
    // Cues and spawn entries are looked up separately, and second 10 of level 1 has one of each.
    ASSERT_NE(one.cueAt(10), nullptr);
    EXPECT_EQ(one.cueAt(10)->sound, "warning.mp3");
    EXPECT_EQ(one.entryAt(10)->group->name, "M4_101");
    EXPECT_EQ(one.entryAt(1)->group->slots, (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}))
        << "the campaign's own M2_101, not the bonus table's";

    for (const RaidConfig& r : data_raidConfigs()) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.entryAt(0), nullptr) << "nothing spawns on the first tick";
        EXPECT_GE(r.times.size(), 8u);
        EXPECT_LE(r.times.size(), 27u);
        std::set<int> seconds;
        bool ascending = true;
        for (size_t i = 0; i < r.times.size(); ++i) {
            seconds.insert(r.times[i].second);
            if (i > 0 && r.times[i].second < r.times[i - 1].second) ascending = false;
        }
        // The set folds repeated seconds together. Level 8 has 25 entries on 24 distinct seconds,
        // and the comparison adds the missing 1 for that level alone.
        EXPECT_EQ(seconds.size() + (r.id == 8), r.times.size()) << "only level 8 lists a second twice";
        // Levels 8 and 12 are the two lists out of order, so a lookup must not stop at the first
        // later second or use a binary search.
        EXPECT_EQ(ascending, r.id != 8 && r.id != 12);
    }
}

TEST(CampaignSchedules, WarningCues) {
    struct Row {
        int id;
        std::vector<int> seconds;
    } rows[] = {
        {1, {10}},      {2, {8}},       {3, {18}},      {4, {20, 42}},  {5, {18, 40}},  {6, {18}},
        {7, {20, 55}},  {8, {20, 55}},  {9, {28, 58}},  {10, {28, 58}}, {11, {28, 55}}, {12, {28, 58}},
        {13, {28, 55}}, {14, {28, 55}}, {15, {26, 58}}, {16, {28, 58}}, {20, {26, 58}}, {95, {26, 58}},
        {119, {28, 58}}, {120, {26, 58}},
    };
    for (const Row& w : rows) {
        std::vector<int> got;
        for (const WarningCue& c : level(w.id).warm) got.push_back(c.second);
        // Compares the whole list in order, so an extra or moved cue fails as well as a missing
        // one.
        EXPECT_EQ(got, w.seconds) << "level " << w.id;
    }
    size_t cues = 0;
    for (const RaidConfig& r : data_raidConfigs())
        for (const WarningCue& c : r.warm) {
            ++cues;
            EXPECT_EQ(c.image, "warning.png");
            EXPECT_EQ(c.sound, "warning.mp3");
        }
    // Levels 1, 2, 3 and 6 have one cue each, and two for each of the other 116 levels make 4 +
    // 232 = 236.
    EXPECT_EQ(cues, 236u);
}

TEST(CampaignSchedules, LevelsFromFifteenOnFollowTheirPattern) {
    // The 25 spawn seconds shared by levels 15 to 120. Level 15 adds one entry at 64 and level 17
    // one at 63; the loop takes these out before comparing.
    const std::vector<int> seconds = {1, 5, 10, 13, 18, 22, 34, 35, 36, 37, 47, 48, 50,
                                      65, 66, 67, 68, 70, 72, 74, 79, 83, 86, 92, 94};
    // Patterns A, B and F bring 76 monsters, C, D, E and G 78.
    std::map<int, int> monsters = {{12, 77}, {15, 79}, {17, 79}, {19, 78}, {22, 76}, {23, 78}, {24, 78},
                                   {33, 76}, {34, 76}, {16, 76}, {18, 76}, {20, 78}, {25, 78}, {118, 76}};
    for (int n = 15; n <= 120; ++n) {
        SCOPED_TRACE(n);
        const RaidConfig& r = level(n);
        std::vector<int> got;
        for (const ScheduleEntry& e : r.times)
            if (!(n == 15 && e.second == 64) && !(n == 17 && e.second == 63)) got.push_back(e.second);
        EXPECT_EQ(got, seconds);
        int j = (n - 1) % 10 + 1;
        // The fifth and tenth level of each ten bring 78 monsters, the others 76, unless the map
        // says otherwise. Level 25 has j = 5 and gets 78; level 23 has j = 3 and would get 76, but
        // its entry makes it 78.
        int expected = (j == 5 || j == 10) ? 78 : 76;
        // Asks count first, because the index operator would insert a 0 for a level that has no
        // entry.
        if (monsters.count(n)) expected = monsters[n];
        // Counts the filled slots of every entry, including those after a survive level is won, so
        // this total can exceed what spawnedOver gives. Level 16 is won at 90 but its entries for
        // 92 and 94 are included.
        int all = 0;
        for (const ScheduleEntry& e : r.times)
            all += int(std::count_if(e.group->slots.begin(), e.group->slots.end(), [](int id) { return id != 0; }));
        EXPECT_EQ(all, expected);
    }
    EXPECT_EQ(level(12).times.size(), 27u);
    int level12 = 0;
    for (const ScheduleEntry& e : level(12).times)
        level12 += int(std::count_if(e.group->slots.begin(), e.group->slots.end(), [](int id) { return id != 0; }));
    EXPECT_EQ(level12, monsters[12]) << "its entry for second 149 included";
    EXPECT_EQ(level(15).entryAt(64)->group->slots[0], 2003);
    EXPECT_EQ(level(17).entryAt(63)->group->slots[0], 2004);
    // From level 23 on the two levels of a set share one list.
    for (auto [a, b] : {std::pair{23, 24}, {43, 44}, {118, 119}, {101, 102}}) {
        // Equal lengths have to be certain before the loop uses the first list's index on the
        // second. The loop then compares addresses, so both levels must use the same group, not
        // merely an equal one.
        ASSERT_EQ(level(a).times.size(), level(b).times.size());
        for (size_t i = 0; i < level(a).times.size(); ++i)
            EXPECT_EQ(level(a).times[i].group, level(b).times[i].group) << a << " and " << b << ", entry " << i;
    }
    EXPECT_NE(level(16).times[2].group, level(17).times[2].group) << "level 17 follows its own pattern";
}

TEST(CampaignGroups, NamedGroupsHoldTheMonstersTheirNamesCount) {
    loadDesignTables();
    const WaveGroupTable& groups = data_raidConfig::waveGroups();
    // Collects the groups that some schedule uses, to set them apart from those that are only
    // defined.
    std::set<std::string> named;
    std::map<std::string, std::set<int>> tensNaming;  // group -> tens of levels that name it
    for (const RaidConfig& r : data_raidConfigs())
        for (const ScheduleEntry& e : r.times) {
            named.insert(e.group->name);
            // Tens count from 0: levels 1 to 10 give 0, 11 to 20 give 1, and 120 gives 11.
            tensNaming[e.group->name].insert((r.id - 1) / 10);
            EXPECT_EQ(groups.find(e.group->name), e.group) << "level " << r.id << " holds its table's own array";
        }
    EXPECT_EQ(named.size(), 459u);
    for (const auto& [name, g] : groups.all()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(g->slots.size(), 8u);
        // The first 0 ends the monsters, so its position is also their number. The check after it
        // requires nothing but zeros from there on.
        auto firstEmpty = std::find(g->slots.begin(), g->slots.end(), 0);
        EXPECT_TRUE(std::all_of(firstEmpty, g->slots.end(), [](int id) { return id == 0; })) << "monsters first";
        // The digit after M is the number of monsters: M4_101 holds 1, 1, 2, 2 and four empty
        // slots. M1_105 is the one exception, with two monsters.
        int k = name[1] - '0';
        EXPECT_EQ(firstEmpty - g->slots.begin(), name == "M1_105" ? 2 : k);
        // A group of set 11 or later belongs to one ten of levels.
        if (name.rfind("M1_", 0) != 0 && tensNaming.count(name)) {
            // Groups outside the M1_ family that a schedule uses are held to a single ten, so
            // editing one cannot alter levels of another ten. The M1_ groups are exempt, and
            // unused groups have no ten to check.
            EXPECT_EQ(tensNaming[name].size(), 1u);
        }
    }
    for (const char* unnamed : {"M2_201", "M4_201", "M4_202", "M6_201", "M6_502", "M6_701", "M6_801", "M6_901",
                                "M6_1002"}) {
        EXPECT_NE(groups.find(unnamed), nullptr) << unnamed;
        EXPECT_EQ(named.count(unnamed), 0u) << unnamed;
    }
    // The 459 groups in use and the nine unused ones listed above make 468, so a new group that no
    // level names changes this sum.
    EXPECT_EQ(groups.all().size(), 56u + 412u);
    EXPECT_EQ(groups.find("M4_101")->slots, (std::vector<int>{1, 1, 2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(groups.find("M1_105")->slots, (std::vector<int>{1, 2005, 0, 0, 0, 0, 0, 0}));
    // The gift-drop monsters reach no level after 17.
    for (const RaidConfig& r : data_raidConfigs())
        for (const ScheduleEntry& e : r.times)
            if (e.group->name.rfind("M1_", 0) == 0) {
                EXPECT_LE(r.id, 17) << e.group->name;
            }
}

TEST(CampaignGroups, EveryShownIntroductionMeetsItsMonsterInTheBattle) {
    loadDesignTables();
    for (const RaidConfig& r : data_raidConfigs()) {
        if (r.monsterInfoID == 0 || r.raidType == 4) continue;
        // Monster 3, shown before level 2, stands in no schedule of the campaign.
        if (r.id == 2) continue;
        // Uses what really spawns, so a monster listed only in an entry that never comes up does
        // not satisfy its introduction. Level 1 introduces monster 1, which its first entry sends.
        std::vector<int> ids = spawnedOver(r);
        EXPECT_NE(std::find(ids.begin(), ids.end(), r.monsterInfoID), ids.end())
            << "level " << r.id << " introduces " << r.monsterInfoID;
    }
}

TEST(CampaignGeometry, ReferenceSetsBirthRowAndAttackArcs) {
    using P = std::vector<eng::Vec2>;
    // Corners are ordered near left, near right, far left, far right, the order the registering
    // checks rely on. Sets 1 and 6 differ only in the height of the far edge, 440 against 500, and
    // so have the same width ratio.
    const P set1 = {{510, 60}, {1400, 60}, {1000, 440}, {1170, 440}}, set2 = {{400, 60}, {1600, 60}, {1000, 450}, {1260, 450}},
            set3 = {{400, 60}, {1570, 60}, {900, 450}, {1290, 450}}, set4 = {{700, 60}, {1600, 60}, {1110, 450}, {1360, 450}},
            set5 = {{500, 50}, {1580, 50}, {1095, 430}, {1205, 430}}, set6 = {{510, 60}, {1400, 60}, {1000, 500}, {1170, 500}};
    // Attack points are offsets from the near left corner, not screen positions. Their heights
    // climb towards the middle and fall again, which gives the arc.
    const P arc1 = {{0, 0}, {171, 20}, {342, 34}, {513, 58}, {684, 58}, {855, 34}, {1026, 20}, {1150, 0}};
    const P arc2 = {{0, 0}, {175, 20}, {350, 34}, {525, 58}, {700, 58}, {875, 34}, {1050, 20}, {1150, 0}};
    const P second1 = {{30, 58}, {190, 86}, {350, 108}, {510, 120}, {670, 120}, {830, 108}, {990, 86}, {1150, 58}};
    const P second2 = {{30, 58}, {197, 86}, {364, 108}, {531, 120}, {689, 120}, {865, 108}, {1032, 86}, {1200, 58}};
    // Eight births, 70 apart, from 150 to 640. They are measured in near edge widths and shrink by
    // the width ratio when placed on the far edge.
    const P births = {{150, 500}, {220, 500}, {290, 500}, {360, 500}, {430, 500}, {500, 500}, {570, 500}, {640, 500}};
    struct Row {
        std::vector<int> levels;
        const P* corners;
        // The ratio is near edge width over far edge width. Set 3 gives (1570 - 400) / (1290 -
        // 900) = 1170 / 390 = 3, and set 4 gives 900 / 250 = 3.6.
        double k;
        const char* map;
    } rows[] = {
        {{1}, &set1, 890.0 / 170, "map2"},
        {{2, 10, 15, 55, 115}, &set2, 1200.0 / 260, "map2"},
        {{3, 6, 7, 8, 12, 14, 16, 18, 20, 120}, &set3, 3, "map3"},
        {{4, 13, 17, 19, 119}, &set4, 3.6, "map6"},
        {{5, 9, 22, 112}, &set5, 1080.0 / 110, "map6"},
        {{11, 21, 111}, &set6, 890.0 / 170, "map2"},
    };
    for (const Row& w : rows)
        for (int n : w.levels) {
            SCOPED_TRACE(n);
            const RaidConfig& r = level(n);
            EXPECT_EQ(r.referencePoint, *w.corners);
            EXPECT_NEAR(r.widthRatio(), w.k, 1e-9);
            EXPECT_EQ(r.mapName, w.map) << "each set belongs to one backdrop";
            EXPECT_EQ(r.monsterBorthPoint, births);
            // Compares the address of the set, which works because the rows point at these same
            // local vectors. Set 4 alone uses the second pair of arcs and its own boss point.
            bool four = w.corners == &set4;
            EXPECT_EQ(r.firstAttackPoint, four ? arc2 : arc1);
            EXPECT_EQ(r.secondAttackPoint, four ? second2 : second1);
            EXPECT_EQ(r.bossAttackPoint, (P{four ? eng::Vec2(585, 26) : eng::Vec2(600, 26)}));
        }
    // Every campaign record is on the backdrop of its reference set.
    for (const RaidConfig& r : data_raidConfigs()) {
        const P& c = r.referencePoint;
        // Sets 1, 2 and 6 share the last branch, so map2 is expected for corners that match none
        // of sets 3, 4 and 5.
        const char* map = c == set3 ? "map3" : (c == set4 || c == set5) ? "map6" : "map2";
        EXPECT_EQ(r.mapName, map) << "level " << r.id;
    }
}

TEST(CampaignGeometry, BirthAndAttackPositions) {
    // Level 3 (k = 3): birth point 4 and attack point 4.
    const RaidConfig& three = level(3);
    // A birth is the far left corner plus the point's x divided by the ratio: 900 + 360 / 3 =
    // 1020, on the far edge at 450.
    EXPECT_EQ(three.birthPosition(4), (Position{1020, 450}));
    std::optional<Position> stop = three.attackPosition(4);
    ASSERT_TRUE(stop);
    // Along the near edge the offset is taken in full, 400 + 513 = 913, while the height is
    // divided by the ratio, 60 + 58 / 3. Dividing both would pull the monsters towards the left
    // corner.
    EXPECT_DOUBLE_EQ(stop->x, 913);
    EXPECT_NEAR(stop->y, 60 + 58.0 / 3, 1e-9);
    // Births run along part of the far edge; a birth point's own height is not used.
    EXPECT_DOUBLE_EQ(three.birthPosition(1)->x, 950);
    // The last birth lands near 1113, well short of the far right corner at 1290.
    EXPECT_NEAR(three.birthPosition(8)->x, 900 + 640.0 / 3, 1e-9);
    for (int i = 1; i <= 8; ++i) EXPECT_DOUBLE_EQ(three.birthPosition(i)->y, 450);
    // Unclamped: a reference-set-4 monster may stop beyond the near edge's end.
    EXPECT_DOUBLE_EQ(level(4).attackPosition(8)->x, 700 + 1150);
    EXPECT_DOUBLE_EQ(level(4).attackPosition(8)->y, 60);
    // Point numbers run from 1 to 8, and a number outside gives an empty optional, so callers must
    // test the result before reading it.
    EXPECT_FALSE(three.birthPosition(0));
    EXPECT_FALSE(three.birthPosition(9));
    EXPECT_FALSE(three.attackPosition(9));
}

}  // namespace
