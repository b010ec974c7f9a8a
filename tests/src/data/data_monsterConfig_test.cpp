/*
 * Checks the monster catalogue of 538 records from several sides: counts of field values, rules
 * that hold for each record, literal rows, and arithmetic that links one block of ids to the next.
 * Small helpers turn a field into text, so one comparison can serve fields of different types and
 * a failure can name the field. The fixture loads the tables before each test. All tests look at
 * the same catalogue, so the one that changes a record puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "DesignTables.hpp"
#include "data/data_monsterConfig.hpp"

namespace {

// The field names fieldText understands as plain fields, 34 in all. CompleteRecords walks this
// list, so a field left out here would escape its comparisons; that test therefore also asserts
// the length. A new field needs an entry here and a branch in fieldText.
const std::vector<std::string> kFields = {
    "RemoteBulletPng", "Special", "attackSound", "attackTime", "attackType", "blood", "bodyDefenseValue", "boss",
    "deathRrewardDollar", "deathRrewardEXP", "deathSound", "dropItemProbability", "dropItemValue",
    "goldMonsterDollar", "goldMonsterblood", "harm", "harmSize", "headDefenseValue", "headshotComboDollar",
    "headshotDollar", "headshotEffect1", "headshotEffect2", "headshotShowPng", "headshotSound1", "headshotSound2",
    "id", "model", "monsterType", "speed", "moveRule", "monsterColor", "dropItemId", "headshotArea",
    "collisionPoint"};

// Writes a number in its shortest form, so that integer and fractional fields share one notation:
// 0.2 becomes "0.200000" and then "0.2", while 10 becomes "10.000000", "10." and then "10".
// Differences beyond the sixth decimal are lost.
std::string num(double v) {
    std::string s = std::to_string(v);
    // The decimal point stops the trimming, so zeros before it survive: 100 ends as "100." and not
    // as "1".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Sorts a record into one of five kinds. The boss flag is read only in the default branch, so for
// the three special types it has no influence. Across the catalogue, the 451 records of type 1
// split into 436 walkers and 15 bosses.
std::string kindOf(const MonsterConfig& m) {
    switch (m.monsterType) {
        case monsterType::thrower: return "thrower";
        case monsterType::goldRunner: return "gold runner";
        case monsterType::bonusObject: return "bonus object";
        default: return m.boss ? "boss" : "walker";
    }
}

// A record's field as text, for count tables and whole-record comparisons;
// besides the 34 fields: "kind", "deathPool" (N, W or the fixed sound) and
// "model deathSound".
std::string fieldText(const MonsterConfig& m, const std::string& f) {
    // Each branch returns at once. Numbers go through num, so expected values in the tables must
    // use the same short form, "1" and not "1.0".
    if (f == "RemoteBulletPng") return m.RemoteBulletPng;
    if (f == "Special") return num(m.Special);
    if (f == "attackSound") return m.attackSound;
    if (f == "attackTime") return num(m.attackTime);
    if (f == "attackType") return num(m.attackType);
    if (f == "blood") return num(m.blood);
    if (f == "bodyDefenseValue") return num(m.bodyDefenseValue);
    if (f == "boss") return num(m.boss);
    if (f == "deathRrewardDollar") return num(m.deathRrewardDollar);
    if (f == "deathRrewardEXP") return num(m.deathRrewardEXP);
    if (f == "deathSound") return m.deathSound;
    if (f == "dropItemProbability") return num(m.dropItemProbability);
    if (f == "dropItemValue") return num(m.dropItemValue);
    if (f == "goldMonsterDollar") return num(m.goldMonsterDollar);
    if (f == "goldMonsterblood") return num(m.goldMonsterblood);
    if (f == "harm") return num(m.harm);
    if (f == "harmSize") return num(m.harmSize);
    if (f == "headDefenseValue") return num(m.headDefenseValue);
    if (f == "headshotComboDollar") return num(m.headshotComboDollar);
    if (f == "headshotDollar") return num(m.headshotDollar);
    if (f == "headshotEffect1") return m.headshotEffect1;
    if (f == "headshotEffect2") return m.headshotEffect2;
    if (f == "headshotShowPng") return m.headshotShowPng;
    if (f == "headshotSound1") return m.headshotSound1;
    if (f == "headshotSound2") return m.headshotSound2;
    if (f == "id") return num(m.id);
    if (f == "model") return m.model;
    if (f == "monsterType") return num(m.monsterType);
    if (f == "speed") return num(m.speed);
    // Braces, comma and space are part of the text that the histograms use as a key, so an
    // expected entry must be spelled exactly like "{100, 0}".
    if (f == "moveRule") return "{" + num(m.moveRule.amplitude) + ", " + num(m.moveRule.jump) + "}";
    if (f == "monsterColor")
        return "{" + num(m.monsterColor.r) + ", " + num(m.monsterColor.g) + ", " + num(m.monsterColor.b) + "}";
    // Entries are joined in list order as threshold, item and count: a two-part drop reads "{0,
    // 59, 5}, {60, 60, 3}". Order therefore matters in comparisons.
    if (f == "dropItemId") {
        // An empty list gets a text of its own, which no real entry can produce because those have
        // three numbers.
        if (m.dropItemId.empty()) return "{0}";
        std::string s;
        for (const MonsterDrop& d : m.dropItemId)
            s += (s.empty() ? "" : ", ") + ("{" + num(d.threshold) + ", " + num(d.item) + ", " + num(d.count) + "}");
        return s;
    }
    // Shape tables are compared by name here; that a record points at the shared table itself is
    // checked in EveryRecordNamesItsOwnModelsTables.
    if (f == "headshotArea") return m.headshotArea ? m.headshotArea->name : "null";
    if (f == "collisionPoint") return m.collisionPoint ? m.collisionPoint->name : "null";
    if (f == "kind") return kindOf(m);
    // Folds the two variants of a pool into one letter, so records that differ only in the variant
    // compare equal. Gold runner and boss sounds belong to neither pool and come back unchanged.
    if (f == "deathPool") {
        if (m.deathSound == "deathSoundn1.mp3" || m.deathSound == "deathSoundn2.mp3") return "N";
        if (m.deathSound == "deathSoundw1.mp3" || m.deathSound == "deathSoundw2.mp3") return "W";
        return m.deathSound;
    }
    if (f == "model deathSound") return m.model + " " + m.deathSound;
    // A misspelt field name has to fail loudly: two lookups of the same wrong name would both
    // return an empty string and compare equal.
    ADD_FAILURE() << "no field " << f;
    return {};
}

using Histogram = std::map<std::string, int>;

// Counts how often each text of a field occurs among the ids from first to last, both included.
// Comparing the result with a full map also catches values nobody expected, since they add a key.
// Each record adds exactly one, so the counts sum to the number of records in the range.
Histogram histogram(int first, int last, const std::string& field) {
    Histogram h;
    for (const MonsterConfig& m : monsterConfigs())
        if (m.id >= first && m.id <= last) ++h[fieldText(m, field)];
    return h;
}

// Looks a record up for tests that rely on its presence. Throwing turns a missing id into a
// failure of that test with the id in the message, where following the null pointer could end the
// whole run. The reference is to the record findMonster found, not to a copy.
const MonsterConfig& record(int id) {
    const MonsterConfig* m = findMonster(id);
    if (!m) throw std::out_of_range("no monster " + std::to_string(id));
    return *m;
}

// Undoes the factor 11/10 between base and blood: 4950 gives 4500. The division is exact only when
// blood is a multiple of 11. Record 1 with 103 would be cut from 93.6 to 93, which is why the
// growth test first checks divisibility from id 40 on.
int baseOf(int id) { return record(id).blood * 10 / 11; }

// Loading in SetUp lets each test run alone or in any order, since none depends on an earlier one
// having filled the catalogue.
class MonsterCatalogue : public ::testing::Test {
protected:
    void SetUp() override { loadDesignTables(); }
};

TEST_F(MonsterCatalogue, HoldsEveryIdOnceInAscendingOrder) {
    // The expected list is built in ascending order and compared as a whole, so a gap, a duplicate
    // or a wrong order fails. 529 regular ids and nine special ones make 538.
    std::vector<int> expected;
    for (int id = 1; id <= 529; ++id) expected.push_back(id);
    for (int id : {1001, 1002, 1003, 2001, 2002, 2003, 2004, 2005, 2006}) expected.push_back(id);
    std::vector<int> ids;
    for (const MonsterConfig& m : monsterConfigs()) ids.push_back(m.id);
    EXPECT_EQ(ids, expected);
    // These ids lie just outside the three groups, plus zero and a negative one.
    for (int absent : {0, -1, 530, 1000, 1004, 2000, 2007}) EXPECT_EQ(findMonster(absent), nullptr) << absent;
}

// The counts the catalogue states for all 538 records.
TEST_F(MonsterCatalogue, CountsOfTheWholeCatalogue) {
    // Each inner map must account for all 538 records, as in 136 + 133 + 128 + 126 + 15 for
    // attackSound. Several counts describe the same group, so a change in one usually needs the
    // others too: the 50 throwers appear under attackType 2, monsterType 3 and speed 0, and the 37
    // harmless records are 34 gold runners and 3 bonus objects.
    const std::map<std::string, Histogram> expected = {
        {"RemoteBulletPng", {{"", 538}}},
        {"Special", {{"0", 538}}},
        {"attackSound",
         {{"attackSound1.mp3", 136}, {"attackSound2.mp3", 133}, {"attackSound3.mp3", 128}, {"attackSound4.mp3", 126},
          {"attackSoundb1.mp3", 15}}},
        {"attackType", {{"0", 488}, {"2", 50}}},
        {"bodyDefenseValue", {{"1", 531}, {"0.2", 7}}},
        {"boss", {{"0", 523}, {"1", 15}}},
        {"deathSound",
         {{"deathSoundw1.mp3", 135}, {"deathSoundw2.mp3", 122}, {"deathSoundn1.mp3", 119}, {"deathSoundn2.mp3", 113},
          {"deathSoundd1.mp3", 34}, {"deathSoundb1.mp3", 15}}},
        {"dropItemProbability", {{"0", 503}, {"1", 15}, {"99", 14}, {"100", 6}}},
        {"dropItemValue", {{"0", 538}}},
        {"goldMonsterblood", {{"0", 508}, {"2", 30}}},
        {"harm", {{"10", 501}, {"0", 37}}},
        {"harmSize", {{"0", 538}}},
        {"headDefenseValue", {{"1", 531}, {"1.5", 7}}},
        {"headshotComboDollar", {{"20", 538}}},
        {"headshotDollar", {{"10", 169}, {"20", 210}, {"40", 159}}},
        {"headshotEffect1", {{"effect_headshoot_no", 538}}},
        {"headshotEffect2", {{"effect_headshoot", 538}}},
        {"headshotShowPng", {{"", 538}}},
        {"headshotSound1", {{"headshotSound1_1", 185}, {"headshotSound1_2", 175}, {"headshotSound1_3", 178}}},
        {"headshotSound2", {{"", 538}}},
        {"model",
         {{"gunwake_monster1", 129}, {"gunwake_monster2", 106}, {"gunwake_monster3", 132}, {"gunwake_monster4", 110},
          {"gunwake_dog1", 43}, {"gunwake_boss1", 15}, {"gunwake_monster10", 1}, {"gunwake_monster11", 1},
          {"gunwake_monster14", 1}}},
        {"monsterType", {{"1", 451}, {"3", 50}, {"4", 34}, {"5", 3}}},
        {"speed",
         {{"0", 50}, {"6", 34}, {"10", 171}, {"15", 203}, {"20", 16}, {"30", 39}, {"50", 4}, {"60", 2}, {"100", 15},
          {"105", 1}, {"110", 1}, {"115", 1}, {"120", 1}}},
        {"moveRule",
         {{"{0, 0}", 252}, {"{50, 0}", 2}, {"{100, 0}", 168}, {"{150, 0}", 5}, {"{200, 0}", 103}, {"{0, 30}", 3},
          {"{0, 50}", 5}}},
        {"monsterColor",
         {{"{255, 255, 255}", 397}, {"{255, 114, 0}", 58}, {"{69, 160, 4}", 33}, {"{31, 214, 222}", 20},
          {"{255, 255, 0}", 30}}},
    };
    for (const auto& [field, counts] : expected) EXPECT_EQ(histogram(0, 9999, field), counts) << field;

    // These tallies need more than the text of one field: a list length, a kind, or an attack time
    // split by kind. The sets record which values occur, not how often.
    Histogram listSizes, attackTimes, kinds;
    std::set<int> exp, dollars, goldDollars;
    for (const MonsterConfig& m : monsterConfigs()) {
        ++listSizes[num(double(m.dropItemId.size()))];
        ++kinds[kindOf(m)];
        exp.insert(m.deathRrewardEXP);
        // The special ids are left out because bonus object 1003 pays 60, which would add a value
        // the regular range does not have.
        if (m.id <= 529) dollars.insert(m.deathRrewardDollar);
        // Zero means no payment for hits, so it is kept out of the set of amounts.
        if (m.goldMonsterDollar > 0) goldDollars.insert(m.goldMonsterDollar);
        if (m.monsterType == monsterType::thrower) ++attackTimes["thrower " + num(m.attackTime)];
        if (m.boss) ++attackTimes["boss " + num(m.attackTime)];
    }
    // 23 + 12 = 35 records have a drop list, the same 35 that have a probability above zero in the
    // table above.
    EXPECT_EQ(listSizes, (Histogram{{"0", 503}, {"1", 23}, {"2", 12}}));
    EXPECT_EQ(kinds, (Histogram{{"walker", 436}, {"thrower", 50}, {"gold runner", 34}, {"boss", 15},
                                {"bonus object", 3}}));
    EXPECT_EQ(exp, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 18, 22}));
    EXPECT_EQ(dollars, (std::set<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    EXPECT_EQ(goldDollars, (std::set<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
    // What remains of 538 after 50 throwers, 15 bosses and the 3 bonus objects, whose time is 0.
    EXPECT_EQ(histogram(0, 9999, "attackTime")["1"], 470);
    EXPECT_EQ(histogram(0, 9999, "attackTime")["0"], 3);
    EXPECT_EQ(attackTimes["boss 2"], 13);
    EXPECT_EQ(attackTimes["boss 4"], 2);
    EXPECT_EQ(attackTimes["thrower 4"], 36);
    // Adding up the whole range proves the limits: a thrower with a time outside 3 to 7, or with a
    // fraction, would leave the sum below 50.
    int throwers = 0;
    for (int t = 3; t <= 7; ++t) throwers += attackTimes["thrower " + num(t)];
    EXPECT_EQ(throwers, 50) << "every thrower throws every 3 to 7 seconds";

    // Starting above every possible value lets the first record set the minimum. Only regular ids
    // take part, because the bonus objects have just 50 blood and would become the lowest.
    int lowest = 1 << 30, highest = 0;
    for (int id = 1; id <= 529; ++id) {
        lowest = std::min(lowest, record(id).blood);
        highest = std::max(highest, record(id).blood);
    }
    EXPECT_EQ(lowest, 103);
    EXPECT_EQ(highest, 220000);
    EXPECT_EQ(record(529).blood, highest) << "the last boss is the strongest";
}

// Each range's own counts.
TEST_F(MonsterCatalogue, CountsOfEachRangeOfIds) {
    struct Case {
        int first, last;
        const char* field;
        Histogram counts;
    };
    // Every row must cover its whole range, so the counts for 361 to 419 sum to 59 and those for
    // 480 to 529 to 50. The "model deathSound" rows tie two fields together: monster1 and monster2
    // occur only with the n sounds, monster3 and monster4 only with the w sounds. Separate counts
    // of model and sound could not show that.
    const Case cases[] = {
        {1, 120, "model",
         {{"gunwake_monster1", 36}, {"gunwake_monster2", 24}, {"gunwake_monster3", 25}, {"gunwake_monster4", 17},
          {"gunwake_dog1", 15}, {"gunwake_boss1", 3}}},
        {1, 120, "kind", {{"walker", 99}, {"thrower", 12}, {"gold runner", 6}, {"boss", 3}}},
        {1, 120, "monsterColor",
         {{"{255, 255, 255}", 83}, {"{69, 160, 4}", 11}, {"{255, 114, 0}", 12}, {"{31, 214, 222}", 8},
          {"{255, 255, 0}", 6}}},
        {1, 120, "moveRule",
         {{"{0, 0}", 55}, {"{50, 0}", 1}, {"{100, 0}", 30}, {"{150, 0}", 4}, {"{200, 0}", 22}, {"{0, 30}", 3},
          {"{0, 50}", 5}}},
        {1, 120, "attackSound",
         {{"attackSound1.mp3", 30}, {"attackSound2.mp3", 33}, {"attackSound3.mp3", 29}, {"attackSound4.mp3", 25},
          {"attackSoundb1.mp3", 3}}},
        {1, 120, "deathSound",
         {{"deathSoundn1.mp3", 31}, {"deathSoundn2.mp3", 26}, {"deathSoundw1.mp3", 26}, {"deathSoundw2.mp3", 28},
          {"deathSoundd1.mp3", 6}, {"deathSoundb1.mp3", 3}}},
        {1, 120, "headshotSound1", {{"headshotSound1_1", 45}, {"headshotSound1_2", 42}, {"headshotSound1_3", 33}}},
        {1, 120, "deathRrewardDollar", {{"5", 55}, {"10", 54}, {"15", 11}}},
        {1, 120, "bodyDefenseValue", {{"1", 113}, {"0.2", 7}}},
        {181, 240, "model",
         {{"gunwake_monster1", 15}, {"gunwake_monster2", 12}, {"gunwake_monster3", 17}, {"gunwake_monster4", 12},
          {"gunwake_dog1", 3}, {"gunwake_boss1", 1}}},
        {181, 240, "deathPool", {{"N", 27}, {"W", 29}, {"deathSoundd1.mp3", 3}, {"deathSoundb1.mp3", 1}}},
        {241, 300, "model",
         {{"gunwake_monster1", 13}, {"gunwake_monster2", 11}, {"gunwake_monster3", 14}, {"gunwake_monster4", 16},
          {"gunwake_dog1", 4}, {"gunwake_boss1", 2}}},
        {241, 300, "model deathSound",
         {{"gunwake_monster1 deathSoundn1.mp3", 5}, {"gunwake_monster1 deathSoundn2.mp3", 8},
          {"gunwake_monster2 deathSoundn1.mp3", 9}, {"gunwake_monster2 deathSoundn2.mp3", 2},
          {"gunwake_monster3 deathSoundw1.mp3", 4}, {"gunwake_monster3 deathSoundw2.mp3", 10},
          {"gunwake_monster4 deathSoundw1.mp3", 9}, {"gunwake_monster4 deathSoundw2.mp3", 7},
          {"gunwake_dog1 deathSoundd1.mp3", 4}, {"gunwake_boss1 deathSoundb1.mp3", 2}}},
        {301, 360, "model",
         {{"gunwake_monster1", 12}, {"gunwake_monster2", 14}, {"gunwake_monster3", 17}, {"gunwake_monster4", 12},
          {"gunwake_dog1", 3}, {"gunwake_boss1", 2}}},
        {301, 360, "model deathSound",
         {{"gunwake_monster1 deathSoundn1.mp3", 6}, {"gunwake_monster1 deathSoundn2.mp3", 6},
          {"gunwake_monster2 deathSoundn1.mp3", 5}, {"gunwake_monster2 deathSoundn2.mp3", 9},
          {"gunwake_monster3 deathSoundw1.mp3", 7}, {"gunwake_monster3 deathSoundw2.mp3", 10},
          {"gunwake_monster4 deathSoundw1.mp3", 8}, {"gunwake_monster4 deathSoundw2.mp3", 4},
          {"gunwake_dog1 deathSoundd1.mp3", 3}, {"gunwake_boss1 deathSoundb1.mp3", 2}}},
        {361, 419, "model deathSound",
         {{"gunwake_monster1 deathSoundn1.mp3", 9}, {"gunwake_monster1 deathSoundn2.mp3", 7},
          {"gunwake_monster2 deathSoundn1.mp3", 7}, {"gunwake_monster2 deathSoundn2.mp3", 3},
          {"gunwake_monster3 deathSoundw1.mp3", 7}, {"gunwake_monster3 deathSoundw2.mp3", 7},
          {"gunwake_monster4 deathSoundw1.mp3", 4}, {"gunwake_monster4 deathSoundw2.mp3", 11},
          {"gunwake_dog1 deathSoundd1.mp3", 3}, {"gunwake_boss1 deathSoundb1.mp3", 1}}},
        {420, 479, "deathPool", {{"N", 26}, {"W", 28}, {"deathSoundd1.mp3", 4}, {"deathSoundb1.mp3", 2}}},
        {480, 529, "deathPool", {{"N", 20}, {"W", 25}, {"deathSoundd1.mp3", 3}, {"deathSoundb1.mp3", 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(histogram(c.first, c.last, c.field), c.counts) << c.first << " to " << c.last << ": " << c.field;
}

// The ids each range names for its throwers, gold runners and bosses.
TEST_F(MonsterCatalogue, KindsStandAtTheirIds) {
    struct Case {
        int first, last;
        std::vector<int> throwers, runners, bosses;
    };
    // Bosses come every 35 ids, from 39 through 74 and 109 up to 529, which makes 15. The ranges
    // are not aligned with that step, so some hold two bosses and others one. In the last row the
    // bonus objects and the walkers 2005 and 2006 belong to none of the three lists.
    const Case cases[] = {
        {1, 120, {45, 46, 47, 48, 49, 54, 65, 72, 84, 89, 100, 107}, {15, 38, 55, 73, 90, 108}, {39, 74, 109}},
        {121, 180, {124, 133, 134, 135, 142, 159, 170, 177}, {125, 143, 160, 178}, {144, 179}},
        {181, 240, {194, 205, 212, 229, 240}, {195, 213, 230}, {214}},
        {241, 300, {247, 264, 275, 282, 299}, {248, 265, 283, 300}, {249, 284}},
        {301, 360, {310, 317, 334, 345, 352}, {318, 335, 353}, {319, 354}},
        {361, 419, {369, 380, 387, 404, 415}, {370, 388, 405}, {389}},
        {420, 479, {422, 439, 450, 457, 474}, {423, 440, 458, 475}, {424, 459}},
        {480, 529, {485, 492, 509, 520, 527}, {493, 510, 528}, {494, 529}},
        {1001, 2006, {}, {2001, 2002, 2003, 2004}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> throwers, runners, bosses;
        // The catalogue is walked in ascending id order, so the collected lists can be compared
        // directly with the written ones.
        for (const MonsterConfig& m : monsterConfigs()) {
            if (m.id < c.first || m.id > c.last) continue;
            std::string k = kindOf(m);
            if (k == "thrower") throwers.push_back(m.id);
            if (k == "gold runner") runners.push_back(m.id);
            if (k == "boss") bosses.push_back(m.id);
        }
        EXPECT_EQ(throwers, c.throwers) << c.first;
        EXPECT_EQ(runners, c.runners) << c.first;
        EXPECT_EQ(bosses, c.bosses) << c.first;
    }
}

TEST_F(MonsterCatalogue, RulesThatHoldForEveryRecord) {
    // Gift packs always come in a fixed amount per item; both monsters that drop item 101 drop 500
    // of it.
    const std::map<int, int> packCounts = {{101, 500}, {102, 80000}, {103, 2}, {104, 100}};
    for (const MonsterConfig& m : monsterConfigs()) {
        SCOPED_TRACE(m.id);
        // Comparing two truth values checks both directions at once: a boss must have the boss
        // model and sounds, and nothing else may have them. Most checks below work the same way.
        const bool boss = m.boss == 1;
        EXPECT_EQ(boss, m.model == "gunwake_boss1");
        EXPECT_EQ(boss, m.attackSound == "attackSoundb1.mp3");
        EXPECT_EQ(boss, m.deathSound == "deathSoundb1.mp3");
        const bool thrower = m.attackType == attackType::thrower;
        EXPECT_EQ(thrower, m.monsterType == monsterType::thrower);
        // A speed of 0 belongs to throwers alone, so giving a walker that speed breaks this rule.
        EXPECT_EQ(thrower, m.speed == 0);
        EXPECT_EQ(m.harm == 0, m.monsterType == monsterType::goldRunner || m.monsterType == monsterType::bonusObject);
        // Marks the gold runners that pay for hits. Payment, amount and yellow tint must change
        // together.
        const bool pays = m.goldMonsterblood == 2;
        EXPECT_EQ(pays, m.goldMonsterDollar > 0);
        EXPECT_EQ(pays, m.monsterColor == eng::Color3B(255, 255, 0));
        // This direction only: each paying record is a gold runner, but runners 2001 to 2004 pay
        // nothing for hits, which gives 30 payers among 34 runners.
        if (pays) {
            EXPECT_EQ(m.monsterType, monsterType::goldRunner);
            EXPECT_EQ(m.goldMonsterDollar, m.deathRrewardDollar);
        }
        EXPECT_EQ(m.deathSound == "deathSoundd1.mp3", m.monsterType == monsterType::goldRunner);
        EXPECT_EQ(m.monsterType == monsterType::bonusObject, m.id >= 1001 && m.id <= 1003);
        // A probability without a list, or a list that could never drop, would both fail here.
        EXPECT_EQ(m.dropItemProbability > 0, !m.dropItemId.empty());
        // The two armour values occur only as a pair, so a record cannot have an armoured body and
        // a normal head.
        EXPECT_EQ(m.bodyDefenseValue == 0.2, m.headDefenseValue == 1.5);
        EXPECT_TRUE(m.bodyDefenseValue == 1 || m.bodyDefenseValue == 0.2);
        // A record may sway or jump or do neither, but amplitude and jump are never both set.
        EXPECT_FALSE(m.moveRule.amplitude > 0 && m.moveRule.jump > 0);
        if (m.monsterType == monsterType::thrower) {
            EXPECT_EQ(m.moveRule, MoveRule{});
        }
        // The first entry starts at 0, so the list has no gap below its first threshold.
        if (!m.dropItemId.empty()) {
            EXPECT_EQ(m.dropItemId.front().threshold, 0);
        }
        // Starting at -1 lets the first threshold be 0 while the strict comparison still rejects
        // equal neighbours.
        int lastThreshold = -1;
        for (const MonsterDrop& d : m.dropItemId) {
            EXPECT_GT(d.threshold, lastThreshold) << "thresholds ascend";
            lastThreshold = d.threshold;
            // Items from 101 on are gift packs; at() throws for a pack missing from packCounts,
            // which fails the test. Other drops are items 53 to 64 in amounts of 3 or 5.
            if (d.item >= 101) EXPECT_EQ(d.count, packCounts.at(d.item)) << "gift pack " << d.item;
            else EXPECT_TRUE(d.item >= 53 && d.item <= 64 && (d.count == 3 || d.count == 5)) << d.item;
        }
        // Lists of two share one pattern, five of the first item and three of the second from
        // threshold 60, as in {0, 59, 5}, {60, 60, 3} at id 335.
        if (m.dropItemId.size() == 2) {
            EXPECT_EQ(m.dropItemId[0].count, 5);
            EXPECT_EQ(m.dropItemId[1].threshold, 60);
            EXPECT_EQ(m.dropItemId[1].count, 3);
        }
        // The seven armoured records all lie between 75 and 105.
        if (m.id > 120) {
            EXPECT_EQ(m.bodyDefenseValue, 1) << "no armour from id 121 on";
            EXPECT_EQ(m.headDefenseValue, 1);
        }
        if (m.headshotSound1.empty() || m.attackSound.empty() || m.deathSound.empty()) ADD_FAILURE() << "a sound is missing";
    }
}

// Every record pairs its model with that model's two tables, and each
// table is named by as many records as the model table says.
TEST_F(MonsterCatalogue, EveryRecordNamesItsOwnModelsTables) {
    std::map<std::string, int> named;
    for (const MonsterConfig& m : monsterConfigs()) {
        SCOPED_TRACE(m.id);
        // The shape name is the model's name as the shape tables use it; for gunwake_dog1 it is
        // dog1, giving dog1_hurt and dog1_head.
        const std::string shape(monsterModelShapeName(m.model));
        // Both pointers are asserted before their names are read below.
        ASSERT_NE(m.collisionPoint, nullptr);
        ASSERT_NE(m.headshotArea, nullptr);
        // Addresses are compared, not contents, so a record holding its own copy of the same shape
        // would fail.
        EXPECT_EQ(m.collisionPoint, monsterHitShapes::body(shape)) << "the shared table itself";
        EXPECT_EQ(m.headshotArea, monsterHitShapes::head(shape));
        EXPECT_EQ(std::string(m.collisionPoint->name), shape + "_hurt");
        EXPECT_EQ(std::string(m.headshotArea->name), shape + "_head");
        ++named[m.collisionPoint->name];
        ++named[m.headshotArea->name];
    }
    // The counts repeat those of the model histogram and sum to 538. Shapes with 0 are expected to
    // be named by no record; looking them up in the map below creates an entry of 0, which then
    // matches.
    const std::map<std::string, int> records = {{"monster1", 129}, {"monster2", 106}, {"monster3", 132},
                                                {"monster4", 110}, {"dog1", 43},      {"boss1", 15},
                                                {"boss2", 0},      {"monster10", 1},  {"monster11", 1},
                                                {"monster12", 0},  {"monster13", 0},  {"monster14", 1}};
    for (const auto& [model, count] : records) {
        EXPECT_EQ(named[model + "_hurt"], count) << model;
        EXPECT_EQ(named[model + "_head"], count) << model;
    }
}

TEST_F(MonsterCatalogue, TellingRecords) {
    // The model is written without its gunwake_ prefix, which the loop adds, and headshot is the
    // dollar amount for a headshot.
    struct Row {
        int id;
        const char* model;
        const char* kind;
        int speed;
        MoveRule move;
        int attackTime;
        int blood;
        int dollars, exp, headshot;
        eng::Color3B tint;
    };
    const eng::Color3B white{255, 255, 255}, green{69, 160, 4}, orange{255, 114, 0}, cyan{31, 214, 222},
        yellow{255, 255, 0};
    // Many rows sit on either side of a step, so a boundary moved by one id is noticed. Ids 214
    // and 215 show dollars going from 20 to 25 and experience from 6 to 7, and 370 and 371 show
    // the headshot amount going from 20 to 40. All fifteen bosses are here too, apart from none of
    // their sounds being compared.
    const Row rows[] = {
        {1, "monster2", "walker", 10, {0, 0}, 1, 103, 5, 4, 10, white},
        {3, "monster1", "walker", 50, {100, 0}, 1, 126, 5, 4, 10, green},
        {15, "monster3", "gold runner", 15, {0, 0}, 1, 5750, 5, 4, 10, yellow},
        {20, "monster3", "walker", 6, {0, 0}, 1, 2200, 5, 3, 10, orange},
        {39, "boss1", "boss", 20, {200, 0}, 4, 27500, 5, 4, 10, white},
        {46, "monster2", "thrower", 0, {0, 0}, 3, 220, 5, 4, 10, white},
        {49, "monster1", "thrower", 0, {0, 0}, 7, 385, 5, 4, 10, white},
        {56, "monster1", "walker", 10, {0, 30}, 1, 748, 10, 3, 10, white},
        {74, "boss1", "boss", 20, {200, 0}, 4, 44000, 10, 4, 10, white},
        {79, "monster3", "walker", 30, {100, 0}, 1, 880, 10, 4, 10, cyan},
        {88, "monster3", "walker", 15, {100, 0}, 1, 1122, 10, 4, 10, cyan},
        {90, "monster2", "gold runner", 15, {100, 0}, 1, 11000, 10, 4, 10, yellow},
        {95, "dog1", "walker", 120, {100, 0}, 1, 1001, 10, 4, 10, green},
        {100, "monster3", "thrower", 0, {0, 0}, 7, 5500, 10, 4, 10, orange},
        {109, "boss1", "boss", 20, {200, 0}, 2, 66000, 10, 4, 10, white},
        {120, "monster1", "walker", 10, {0, 0}, 1, 1364, 15, 4, 10, white},
        {121, "monster2", "walker", 10, {0, 0}, 1, 1254, 15, 4, 10, white},
        {123, "monster4", "walker", 6, {100, 0}, 1, 4950, 15, 4, 10, orange},
        {125, "monster2", "gold runner", 15, {100, 0}, 1, 13200, 15, 4, 10, yellow},
        {127, "dog1", "walker", 100, {50, 0}, 1, 1408, 15, 4, 10, white},
        {133, "monster1", "thrower", 0, {0, 0}, 5, 1716, 15, 4, 10, white},
        {135, "monster1", "thrower", 0, {0, 0}, 5, 1617, 15, 4, 10, white},
        {144, "boss1", "boss", 20, {200, 0}, 2, 88000, 15, 4, 10, white},
        {145, "monster2", "walker", 10, {0, 0}, 1, 1540, 15, 5, 10, white},
        {158, "monster4", "walker", 15, {100, 0}, 1, 2178, 15, 5, 10, orange},
        {161, "monster2", "walker", 10, {0, 0}, 1, 2046, 20, 5, 20, white},
        {179, "boss1", "boss", 20, {200, 0}, 2, 99000, 20, 5, 20, white},
        {180, "monster2", "walker", 10, {0, 0}, 1, 1848, 20, 6, 20, white},
        {181, "monster2", "walker", 10, {0, 0}, 1, 2024, 20, 6, 20, white},
        {183, "monster3", "walker", 15, {100, 0}, 1, 1815, 20, 6, 20, green},
        {195, "dog1", "gold runner", 15, {100, 0}, 1, 17600, 20, 6, 20, yellow},
        {205, "monster1", "thrower", 0, {0, 0}, 4, 2706, 20, 6, 20, white},
        {210, "monster4", "walker", 6, {0, 0}, 1, 4334, 20, 6, 20, cyan},
        {213, "dog1", "gold runner", 15, {100, 0}, 1, 18700, 20, 6, 20, yellow},
        {214, "boss1", "boss", 20, {200, 0}, 2, 110000, 20, 6, 20, white},
        {215, "monster2", "walker", 10, {0, 0}, 1, 2211, 25, 7, 20, white},
        {218, "monster3", "walker", 15, {100, 0}, 1, 2178, 25, 7, 20, green},
        {230, "dog1", "gold runner", 15, {100, 0}, 1, 19800, 25, 7, 20, yellow},
        {239, "monster1", "walker", 15, {100, 0}, 1, 3509, 25, 7, 20, white},
        {240, "monster1", "thrower", 0, {0, 0}, 4, 3245, 25, 7, 20, white},
        {241, "monster1", "walker", 10, {0, 0}, 1, 3795, 25, 7, 20, white},
        {245, "monster4", "walker", 6, {0, 0}, 1, 5192, 25, 7, 20, cyan},
        {249, "boss1", "boss", 20, {200, 0}, 2, 121000, 25, 7, 20, white},
        {250, "monster2", "walker", 10, {0, 0}, 1, 2651, 25, 8, 20, white},
        {253, "monster3", "walker", 15, {100, 0}, 1, 2607, 25, 8, 20, green},
        {265, "dog1", "gold runner", 15, {100, 0}, 1, 22000, 25, 8, 20, yellow},
        {266, "monster2", "walker", 10, {0, 0}, 1, 3520, 30, 8, 20, white},
        {276, "monster1", "walker", 10, {0, 0}, 1, 4554, 30, 8, 20, white},
        {280, "monster4", "walker", 6, {0, 0}, 1, 6226, 30, 8, 20, cyan},
        {284, "boss1", "boss", 20, {200, 0}, 2, 132000, 30, 8, 20, white},
        {285, "monster2", "walker", 10, {0, 0}, 1, 3179, 30, 9, 20, white},
        {289, "monster3", "walker", 6, {100, 0}, 1, 4323, 30, 9, 20, green},
        {300, "dog1", "gold runner", 15, {100, 0}, 1, 24992, 30, 9, 20, yellow},
        {301, "monster2", "walker", 10, {0, 0}, 1, 4224, 30, 9, 20, white},
        {318, "dog1", "gold runner", 15, {100, 0}, 1, 28127, 30, 9, 20, yellow},
        {319, "boss1", "boss", 20, {200, 0}, 2, 143000, 30, 9, 20, white},
        {320, "monster2", "walker", 10, {0, 0}, 1, 3806, 35, 10, 20, white},
        {325, "monster3", "walker", 10, {0, 0}, 1, 4290, 35, 10, 20, white},
        {350, "monster4", "walker", 6, {0, 0}, 1, 8954, 35, 10, 20, cyan},
        {354, "boss1", "boss", 20, {200, 0}, 2, 165000, 35, 10, 20, white},
        {355, "monster2", "walker", 10, {0, 0}, 1, 3806, 35, 11, 20, white},
        {360, "monster3", "walker", 10, {0, 0}, 1, 4290, 35, 11, 20, white},
        {361, "monster3", "walker", 10, {0, 0}, 1, 4686, 35, 11, 20, white},
        {370, "dog1", "gold runner", 15, {100, 0}, 1, 29986, 35, 11, 20, yellow},
        {371, "monster2", "walker", 10, {0, 0}, 1, 5060, 40, 11, 40, white},
        {389, "boss1", "boss", 20, {200, 0}, 2, 176000, 40, 11, 40, white},
        {390, "monster2", "walker", 10, {0, 0}, 1, 3806, 40, 13, 40, white},
        {419, "monster4", "walker", 15, {100, 0}, 1, 6699, 40, 13, 40, white},
        {424, "boss1", "boss", 20, {200, 0}, 2, 187000, 40, 13, 40, white},
        {425, "monster2", "walker", 10, {0, 0}, 1, 3806, 45, 15, 40, white},
        {459, "boss1", "boss", 20, {200, 0}, 2, 198000, 45, 15, 40, white},
        {475, "dog1", "gold runner", 15, {100, 0}, 1, 29986, 45, 18, 40, yellow},
        {476, "monster2", "walker", 10, {0, 0}, 1, 5060, 50, 18, 40, white},
        {479, "monster3", "walker", 15, {100, 0}, 1, 5346, 50, 18, 40, white},
        {480, "monster3", "walker", 30, {100, 0}, 1, 4796, 50, 18, 40, white},
        {485, "monster1", "thrower", 0, {0, 0}, 4, 5588, 50, 18, 40, white},
        {494, "boss1", "boss", 20, {200, 0}, 2, 209000, 50, 18, 40, white},
        {495, "monster2", "walker", 10, {0, 0}, 1, 3806, 50, 22, 40, white},
        {520, "monster1", "thrower", 0, {0, 0}, 4, 5588, 50, 22, 40, white},
        {529, "boss1", "boss", 20, {200, 0}, 2, 220000, 50, 22, 40, white},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const MonsterConfig& m = record(r.id);
        EXPECT_EQ(m.model, std::string("gunwake_") + r.model);
        EXPECT_EQ(kindOf(m), r.kind);
        EXPECT_EQ(m.speed, r.speed);
        EXPECT_EQ(m.moveRule, r.move);
        EXPECT_EQ(m.attackTime, r.attackTime);
        EXPECT_EQ(m.blood, r.blood);
        EXPECT_EQ(m.deathRrewardDollar, r.dollars);
        EXPECT_EQ(m.deathRrewardEXP, r.exp);
        EXPECT_EQ(m.headshotDollar, r.headshot);
        EXPECT_TRUE(m.monsterColor == r.tint);
    }

    // Armour: the seven armoured walkers, and 88 in their tint without their armour.
    for (int id : {75, 76, 77, 78, 79, 83, 105}) {
        // Armour lowers the body value to 0.2 and raises the head value to 1.5 on the same record.
        EXPECT_EQ(record(id).bodyDefenseValue, 0.2) << id;
        EXPECT_EQ(record(id).headDefenseValue, 1.5) << id;
    }
    EXPECT_EQ(record(88).bodyDefenseValue, 1);
    EXPECT_EQ(record(88).headDefenseValue, 1);
    // Block 3 takes its death sounds from the position's pool, not the model's.
    EXPECT_EQ(fieldText(record(121), "deathPool"), "W") << "monster2 at a monster4 position";
    EXPECT_EQ(fieldText(record(124), "deathPool"), "W");
    EXPECT_EQ(fieldText(record(126), "deathPool"), "N") << "a dog at a monster2 position";
    EXPECT_EQ(fieldText(record(129), "deathPool"), "W");
    for (int id : {133, 134, 135}) EXPECT_EQ(fieldText(record(id), "deathPool"), "N") << id;
    // Gold runners keep their fixed sound even in block 3, whatever pool the position has.
    EXPECT_EQ(record(125).deathSound, "deathSoundd1.mp3");
    // The sounds the records pin.
    EXPECT_EQ(record(318).attackSound, "attackSound3.mp3");
    EXPECT_EQ(record(353).attackSound, "attackSound3.mp3");
}

TEST_F(MonsterCatalogue, Drops) {
    struct Row {
        int id;
        int probability;
        std::vector<MonsterDrop> list;
    };
    // Lists each of the 35 records that drop something, plus 90, 125 and 529 as examples without a
    // drop. In lists of two the second item number is one above the first. The probability is 99
    // up to id 265, 1 from 283 to 528, and 100 for the gift monsters.
    const Row rows[] = {
        {15, 99, {{0, 53, 5}}},
        {38, 99, {{0, 54, 3}}},
        {55, 99, {{0, 55, 3}}},
        {73, 99, {{0, 55, 3}}},
        {89, 99, {{0, 56, 3}}},
        {90, 0, {}},
        {108, 99, {{0, 56, 3}}},
        {125, 0, {}},
        {143, 99, {{0, 57, 3}}},
        {160, 99, {{0, 57, 3}}},
        {178, 99, {{0, 57, 3}}},
        {195, 99, {{0, 58, 3}}},
        {213, 99, {{0, 58, 3}}},
        {230, 99, {{0, 58, 3}}},
        {248, 99, {{0, 58, 3}}},
        {265, 99, {{0, 59, 3}}},
        {283, 1, {{0, 59, 3}}},
        {300, 1, {{0, 59, 3}}},
        {318, 1, {{0, 60, 3}}},
        {335, 1, {{0, 59, 5}, {60, 60, 3}}},
        {353, 1, {{0, 59, 5}, {60, 60, 3}}},
        {370, 1, {{0, 60, 5}, {60, 61, 3}}},
        {388, 1, {{0, 60, 5}, {60, 61, 3}}},
        {405, 1, {{0, 60, 5}, {60, 61, 3}}},
        {423, 1, {{0, 61, 5}, {60, 62, 3}}},
        {440, 1, {{0, 61, 5}, {60, 62, 3}}},
        {458, 1, {{0, 61, 5}, {60, 62, 3}}},
        {475, 1, {{0, 62, 5}, {60, 63, 3}}},
        {493, 1, {{0, 62, 5}, {60, 63, 3}}},
        {510, 1, {{0, 62, 5}, {60, 63, 3}}},
        {528, 1, {{0, 63, 5}, {60, 64, 3}}},
        {529, 0, {}},
        {2001, 100, {{0, 101, 500}}},
        {2002, 100, {{0, 102, 80000}}},
        {2003, 100, {{0, 103, 2}}},
        {2004, 100, {{0, 104, 100}}},
        {2005, 100, {{0, 101, 500}}},
        {2006, 100, {{0, 102, 80000}}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(record(r.id).dropItemProbability, r.probability) << r.id;
        EXPECT_EQ(record(r.id).dropItemId, r.list) << r.id;
    }
    // Adding the comparison counts matches, as true adds 1. The single hit is the second entry of
    // record 528.
    int item64 = 0;
    for (const MonsterConfig& m : monsterConfigs())
        for (const MonsterDrop& d : m.dropItemId) item64 += d.item == 64;
    EXPECT_EQ(item64, 1) << "only 528 drops item 64";
}

// Three records written out field by field.
TEST_F(MonsterCatalogue, CompleteRecords) {
    // All three are gold runners on the dog; these are the values they differ in.
    struct Runner {
        int id;
        const char* attackSound;
        int blood, dollars, exp, probability;
        const char* headshotSound;
        std::vector<MonsterDrop> drops;
    };
    // Between them the three cover both list lengths and both probabilities, 99 and 1, found among
    // the regular ids.
    const Runner runners[] = {
        {178, "attackSound2.mp3", 16500, 20, 5, 99, "headshotSound1_2", {{0, 57, 3}}},
        {283, "attackSound2.mp3", 23441, 30, 8, 1, "headshotSound1_1", {{0, 59, 3}}},
        {335, "attackSound3.mp3", 29986, 35, 10, 1, "headshotSound1_1", {{0, 59, 5}, {60, 60, 3}}},
    };
    std::vector<MonsterConfig> written;
    for (const Runner& r : runners) {
        // Eleven fields are never assigned below, among them harm, boss, attackType and the two
        // defence values. They keep the defaults of MonsterConfig and are still compared, so
        // changing a default in that type can fail this test.
        MonsterConfig m;
        m.attackSound = r.attackSound;
        m.attackTime = 1;
        m.blood = r.blood;
        m.deathRrewardDollar = r.dollars;
        m.deathRrewardEXP = r.exp;
        m.deathSound = "deathSoundd1.mp3";
        m.dropItemProbability = r.probability;
        // A paying gold runner gives the same amount for a hit as for its death, so one number
        // fills both fields.
        m.goldMonsterDollar = r.dollars;
        m.goldMonsterblood = 2;
        m.headshotComboDollar = 20;
        m.headshotDollar = 20;
        m.headshotEffect1 = "effect_headshoot_no";
        m.headshotEffect2 = "effect_headshoot";
        m.headshotSound1 = r.headshotSound;
        m.id = r.id;
        m.model = "gunwake_dog1";
        m.monsterType = 4;
        m.speed = 15;
        m.moveRule = {100, 0};
        m.monsterColor = {255, 255, 0};
        m.dropItemId = r.drops;
        m.headshotArea = monsterHitShapes::head("dog1");
        m.collisionPoint = monsterHitShapes::body("dog1");
        written.push_back(m);
    }
    // Comparing field by field as text makes a failure name the id and the field, which a single
    // comparison of two records would not.
    for (const MonsterConfig& expected : written)
        for (const std::string& f : kFields)
            EXPECT_EQ(fieldText(record(expected.id), f), fieldText(expected, f)) << expected.id << " " << f;
    // Guards the list itself, since a name dropped from kFields would silently narrow the
    // comparisons in this test.
    ASSERT_EQ(kFields.size(), 34u);

    // 355 is 320 but for its id, experience and sounds.
    for (const std::string& f : kFields) {
        // The search for "Sound" with a capital S skips attackSound, deathSound and both
        // headshotSound fields at once.
        if (f == "id" || f == "deathRrewardEXP" || f.find("Sound") != std::string::npos) continue;
        EXPECT_EQ(fieldText(record(355), f), fieldText(record(320), f)) << f;
    }
    // 2005 and 2006 are record 1 but for their id and drop.
    for (int id : {2005, 2006})
        for (const std::string& f : kFields) {
            // The gift monsters 2005 and 2006 match record 1 in everything else, so a change to
            // record 1 has to be made to them too.
            if (f == "id" || f == "dropItemProbability" || f == "dropItemId") continue;
            EXPECT_EQ(fieldText(record(id), f), fieldText(record(1), f)) << id << " " << f;
        }
}

TEST_F(MonsterCatalogue, BonusObjectsAndGiftDropMonsters) {
    struct Row {
        int id;
        const char* model;
        int type, blood, speed, attackTime, harm, dollars;
        const char* attackSound;
        const char* deathSound;
        const char* headshotSound;
    };
    // Three groups of special ids: bonus objects of type 5, gold runners of type 4 carrying gift
    // packs, and plain walkers of type 1. Only the last group does harm, and only the first has an
    // attack time of 0.
    const Row rows[] = {
        {1001, "gunwake_monster10", 5, 50, 15, 0, 0, 20, "attackSound1.mp3", "deathSoundw2.mp3", "headshotSound1_2"},
        {1002, "gunwake_monster11", 5, 50, 15, 0, 0, 40, "attackSound1.mp3", "deathSoundw2.mp3", "headshotSound1_2"},
        {1003, "gunwake_monster14", 5, 50, 15, 0, 0, 60, "attackSound1.mp3", "deathSoundw2.mp3", "headshotSound1_2"},
        {2001, "gunwake_monster3", 4, 180, 15, 1, 0, 5, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
        {2002, "gunwake_monster3", 4, 230, 15, 1, 0, 5, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
        {2003, "gunwake_monster3", 4, 300, 15, 1, 0, 5, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
        {2004, "gunwake_monster3", 4, 400, 15, 1, 0, 5, "attackSound2.mp3", "deathSoundd1.mp3", "headshotSound1_1"},
        {2005, "gunwake_monster2", 1, 103, 10, 1, 10, 5, "attackSound4.mp3", "deathSoundn2.mp3", "headshotSound1_3"},
        {2006, "gunwake_monster2", 1, 103, 10, 1, 10, 5, "attackSound4.mp3", "deathSoundn2.mp3", "headshotSound1_3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const MonsterConfig& m = record(r.id);
        EXPECT_EQ(m.model, r.model);
        EXPECT_EQ(m.monsterType, r.type);
        EXPECT_EQ(m.blood, r.blood);
        EXPECT_EQ(m.speed, r.speed);
        EXPECT_EQ(m.attackTime, r.attackTime);
        EXPECT_EQ(m.harm, r.harm);
        EXPECT_EQ(m.deathRrewardDollar, r.dollars);
        EXPECT_EQ(m.attackSound, r.attackSound);
        EXPECT_EQ(m.deathSound, r.deathSound);
        EXPECT_EQ(m.headshotSound1, r.headshotSound);
        // From here on the values are the same for all nine records, so they are not columns of
        // the table.
        EXPECT_EQ(m.deathRrewardEXP, 4);
        EXPECT_EQ(m.headshotDollar, 10);
        EXPECT_EQ(m.attackType, 0);
        EXPECT_EQ(m.boss, 0);
        EXPECT_EQ(m.moveRule, MoveRule{});
        EXPECT_TRUE(m.monsterColor == eng::Color3B::white());
        EXPECT_EQ(m.goldMonsterDollar, 0) << "the gift runners pay nothing for hits";
        EXPECT_EQ(m.goldMonsterblood, 0);
    }
}

// Base hit points (blood = base * 11 / 10) step from block to block.
TEST_F(MonsterCatalogue, HitPointsGrowByTheBlockRule) {
    // 10 and 11 have no common factor, so this holds exactly when blood is a multiple of 11. From
    // here on baseOf loses nothing.
    for (int id = 40; id <= 529; ++id) EXPECT_EQ(record(id).blood * 10 % 11, 0) << id;
    // Blocks have 35 positions and both numbers count from 1: block 1, position 1 is id 40, block
    // 3, position 12 is id 121, and block 14, position 35 is id 529.
    auto base = [](int block, int pos) { return baseOf(40 + 35 * (block - 1) + pos - 1); };
    // Positions 16 and 34 hold gold runners and 35 the boss; they grow by rules of their own,
    // checked further down.
    auto ordinary = [](int pos) { return pos != 16 && pos != 34 && pos != 35; };

    // Blocks 1 to 2 and into block 3 at the written positions: 11 * floor(1.4 b / 11).
    for (int pos : {1, 2, 3, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 25, 27, 28, 29, 30, 32})
        EXPECT_EQ(record(74 + pos).blood, 11 * (record(39 + pos).blood * 14 / 110)) << 74 + pos;
    // The same rule as in the loop above, where id 56 with 748 blood gives 748 * 14 / 110 = 95
    // after rounding down, so id 91 has 11 * 95 = 1045. Positions missing from either list do not
    // follow it.
    for (int pos : {1, 2, 3, 4, 6, 7, 8, 11})
        EXPECT_EQ(record(109 + pos).blood, 11 * (record(74 + pos).blood * 14 / 110)) << 109 + pos;
    // Into block 4 by 1.4, except where block 3 holds 4500.
    for (int pos = 1; pos <= 35; ++pos) {
        if (!ordinary(pos)) continue;
        // These are ids 118, 119 and 123, each with 4950 blood. For them only the block 3 base is
        // checked and the growth into block 4 is skipped.
        if (pos == 9 || pos == 10 || pos == 14) {
            EXPECT_EQ(base(3, pos), 4500) << pos;
            continue;
        }
        // Dividing by 100 and multiplying by 10 rounds down to a multiple of ten: id 121 has base
        // 1140, which gives 1596 and then 1590 for id 156.
        EXPECT_EQ(base(4, pos), 10 * (base(3, pos) * 14 / 100)) << pos;
    }
    // By 1.2 into blocks 5 to 9, by 1 from there on.
    for (int block = 5; block <= 14; ++block)
        for (int pos = 1; pos <= 35; ++pos)
            if (ordinary(pos)) {
                // Rounding happens at every step, so each block must be computed from the one
                // before and not from block 4 by a power of 1.2. Position 1 runs 1400, 1680, then
                // 2016 cut to 2010, then 2412 cut to 2410. With factor 10 a base that is a
                // multiple of ten stays as it is.
                EXPECT_EQ(base(block, pos), 10 * (base(block - 1, pos) * (block <= 9 ? 12 : 10) / 100))
                    << block << " " << pos;
            }

    // Block 8 and 9 bases as written.
    const int block8[] = {2890, 3160, 3060, 2840, 3930, 3250, 3550, 3560, 3750, 3060, 3560, 3270,
                          3840, 4080, 3420, 22720, 3840, 3680, 3930, 4050, 3640, 4360, 4270, 4500,
                          4580, 4240, 4960, 5080, 4780, 5080, 6790, 4960, 5080, 25570, 130000};
    // Position 1 shows the link to the array above: 2890 * 1.2 = 3468, rounded down to 3460. Later
    // blocks repeat these values up to position 34.
    const int block9[] = {3460, 3790, 3670, 3400, 4710, 3900, 4260, 4270, 4500, 3670, 4270, 3920,
                          4600, 4890, 4100, 27260, 4600, 4410, 4710, 4860, 4360, 5230, 5120, 5400,
                          5490, 5080, 5950, 6090, 5730, 6090, 8140, 5950, 6090, 30680, 150000};
    // Positions count from 1, so position 35, the boss, is the last element of each array.
    for (int pos = 1; pos <= 35; ++pos) {
        EXPECT_EQ(base(8, pos), block8[pos - 1]) << pos;
        EXPECT_EQ(base(9, pos), block9[pos - 1]) << pos;
    }
    // From block 9 on every position but the boss keeps block 9's base.
    for (int block = 10; block <= 14; ++block)
        for (int pos = 1; pos <= 34; ++pos) EXPECT_EQ(base(block, pos), base(9, pos)) << block << " " << pos;

    // Gold runners: 7700 and up by 1100 in the first blocks, then by 2000 a block up to id 265.
    const std::vector<int> early = {record(38).blood, record(55).blood, record(73).blood, record(90).blood,
                                    record(108).blood};
    // These are blood values, while the table below holds bases: 12100 at id 108 is base 11000,
    // one step before the 12000 of id 125.
    EXPECT_EQ(early, (std::vector<int>{7700, 8800, 9900, 11000, 12100}));
    // One pair per block from 3 to 9, for positions 16 and 34. Block 7 starts with id 265, whose
    // base of 20000 gives 22000 blood.
    const int runnerBases[][2] = {{12000, 13000}, {14000, 15000}, {16000, 17000}, {18000, 19000},
                                  {20000, 21310}, {22720, 25570}, {27260, 30680}};
    for (int block = 3; block <= 9; ++block) {
        EXPECT_EQ(base(block, 16), runnerBases[block - 3][0]) << block;
        EXPECT_EQ(base(block, 34), runnerBases[block - 3][1]) << block;
    }
    // Bosses 10000 above the one before from block 4 on, block 9 20000.
    for (int block = 4; block <= 14; ++block)
        EXPECT_EQ(base(block, 35) - base(block - 1, 35), block == 9 ? 20000 : 10000) << block;
}

// Blocks 4 to 14 repeat block 4 by position; block 3 departs only where it says.
TEST_F(MonsterCatalogue, BlocksRepeatOneLayout) {
    // Fields that make up the layout of a block. Blood, rewards and drops are absent because they
    // change from block to block, and deathPool stands in for deathSound because the variant
    // within a pool may differ.
    const std::vector<std::string> layoutFields = {
        "model", "monsterType", "speed", "moveRule", "attackType", "attackTime", "monsterColor", "boss",
        "harm", "goldMonsterblood", "bodyDefenseValue", "headDefenseValue", "deathPool", "headshotArea",
        "collisionPoint"};
    // Returns the names of the differing fields, separated by spaces and in the order of
    // layoutFields, or an empty string if the layouts match. Reordering that list would change the
    // texts expected for block 3.
    auto departures = [&](int id, int layoutId) {
        std::string d;
        for (const std::string& f : layoutFields)
            if (fieldText(record(id), f) != fieldText(record(layoutId), f)) d += (d.empty() ? "" : " ") + f;
        return d;
    };
    for (int id = 180; id <= 529; ++id) {
        // Maps an id to the same position in block 4, ids 145 to 179: 180 gives 145, and 529 gives
        // 145 + 384 % 35 = 179, the boss.
        const int layoutId = 145 + (id - 145) % 35;
        EXPECT_EQ(departures(id, layoutId), "") << id;
    }
    // A different model always brings both of its shape tables along, so the three names appear
    // together. deathPool appears in no entry: id 121 is a monster2 but keeps the W sounds of its
    // position, as its counterpart 156 does.
    const std::map<int, std::string> block3 = {
        {121, "model headshotArea collisionPoint"},
        {122, "model headshotArea collisionPoint"},
        {123, "speed"},
        {124, "model headshotArea collisionPoint"},
        {125, "model headshotArea collisionPoint"},
        {126, "model speed headshotArea collisionPoint"},
        {127, "model speed moveRule headshotArea collisionPoint"},
        {128, "model speed headshotArea collisionPoint"},
        {129, "model speed moveRule headshotArea collisionPoint"},
        {130, "model speed headshotArea collisionPoint"},
        {131, "speed"},
        {132, "speed"},
        {133, "monsterType speed moveRule attackType attackTime"},
        {134, "monsterType speed moveRule attackType attackTime"},
        {135, "attackTime"},
    };
    for (int id = 121; id <= 144; ++id) {
        // Ids without an entry, 136 to 144, must match block 4 completely.
        auto it = block3.find(id);
        EXPECT_EQ(departures(id, id + 35), it == block3.end() ? "" : it->second) << id;
    }
}

TEST_F(MonsterCatalogue, RegisteringAnIdAgainReplacesItsRecord) {
    // Must be a copy: a reference into the catalogue could show the changed blood and leave
    // nothing to restore from.
    const MonsterConfig original = record(7);
    MonsterConfig changed = original;
    changed.blood = 1;
    monsterConfig(changed);
    // A plain expectation lets the test run on after a failure and reach the restore below, which
    // an assertion would skip.
    EXPECT_EQ(record(7).blood, 1);
    EXPECT_EQ(monsterConfigs().size(), 538u);
    // Puts the record back, since other tests in the same process read the same catalogue and
    // would otherwise find a blood of 1.
    monsterConfig(original);
    EXPECT_EQ(record(7).blood, 190);
}

TEST_F(MonsterCatalogue, ASecondRequestLeavesTheCatalogueAsItIs) {
    // The address is kept, not the contents, because a rebuilt catalogue could hold equal values
    // in new objects.
    const MonsterConfig* before = findMonster(39);
    ASSERT_TRUE(TotalData::require("data/data_monsterConfig"));
    EXPECT_EQ(findMonster(39), before) << "not rebuilt";
    EXPECT_EQ(monsterConfigs().size(), 538u);
}

TEST_F(MonsterCatalogue, SoundPathsOfARecord) {
    // Attack and death sounds are stored with their .mp3 ending, while the headshot sound is
    // stored as headshotSound1_2, so its path needs the ending added as well as the folder.
    const MonsterConfig& m = record(39);
    EXPECT_EQ(m.attackSoundPath(), "sounds/attackSoundb1.mp3");
    EXPECT_EQ(m.deathSoundPath(), "sounds/deathSoundb1.mp3");
    EXPECT_EQ(m.headshotSoundPath(), "sounds/headshotSound1_2.mp3");
    EXPECT_EQ(m.bodyHitSoundPath(), "") << "an empty name is no path, not \"sounds/.mp3\"";
}

}  // namespace
