// What the three level tables offer together: the lookups by kind and by
// checkpoint, the spawn list of a group, the registering functions' checks,
// and the level design checked against the monster catalogue.
#include <gtest/gtest.h>

#include <stdexcept>

#include "DesignTables.hpp"
#include "data/RaidBuild.hpp"
#include "data/data_raidConfig.hpp"
#include "data/data_raid_JConfig.hpp"
#include "data/data_raid_WConfig.hpp"
#include "engine/log.hpp"

namespace {

// A gold runner may escape; nothing else can (the catalogue's monsterType 4).
template <class M>
std::optional<bool> goldRunner(const M& m) {
    // The requires test is settled at compile time: a record type with a monsterType field gives
    // true or false, and one without it gives nullopt. This has to be a template, because only
    // there is the branch that does not fit dropped instead of failing to compile.
    if constexpr (requires { m.monsterType; }) return m.monsterType == 4;
    else return std::nullopt;
}

// Loads the tables, then gathers pointers to their own records, campaign first, then bonus, then
// endless. The first element is therefore a campaign level, which the refusal test uses as its
// good record.
std::vector<const RaidConfig*> everyLevel() {
    loadDesignTables();
    std::vector<const RaidConfig*> all;
    for (int kind : {RaidKind::Campaign, RaidKind::Bonus, RaidKind::Endless})
        for (const RaidConfig& r : *raidTable(kind)) all.push_back(&r);
    return all;
}

TEST(LevelLookups, TablesByKindAndTheLevelACheckpointPlays) {
    loadDesignTables();
    EXPECT_EQ(raidTable(RaidKind::Campaign), &data_raidConfigs());
    EXPECT_EQ(raidTable(RaidKind::Bonus), &data_raid_JConfigs());
    EXPECT_EQ(raidTable(RaidKind::Endless), &data_raid_WConfigs());
    // Kinds 0 and 4 have no table and give null, and findRaid passes that on as a null record for
    // kind 7.
    EXPECT_EQ(raidTable(0), nullptr);
    EXPECT_EQ(raidTable(4), nullptr);
    EXPECT_EQ(findRaid(RaidKind::Bonus, 1004), data_raid_JConfigs().find(1004));
    EXPECT_EQ(findRaid(RaidKind::Campaign, 1004), nullptr) << "an id alone tells the table";
    EXPECT_EQ(findRaid(7, 1), nullptr);

    // Checkpoint 4 is a button of raidType 4, so it plays record 4 + 1000 = 1004 from the bonus
    // table, and the checkpoint itself becomes 1004. Checkpoint 5 is an ordinary button and stays
    // 5 in the campaign table.
    struct Case {
        int checkpoint;
        int id, kind, checkpointAfter;
    } cases[] = {
        {4, 1004, RaidKind::Bonus, 1004},     {5, 5, RaidKind::Campaign, 5},
        {21, 1021, RaidKind::Bonus, 1021},    {116, 1116, RaidKind::Bonus, 1116},
        {120, 120, RaidKind::Campaign, 120},  {10, 10, RaidKind::Campaign, 10},
        {9001, 9001, RaidKind::Endless, 9001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        LevelChoice choice = chooseLevel(c.checkpoint);
        ASSERT_NE(choice.record, nullptr);
        EXPECT_EQ(choice.record->id, c.id);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.checkpoint, c.checkpointAfter);
    }
    // Campaign ids run from 1 to 120, so 0 and 121 are the nearest values outside and yield no
    // record.
    EXPECT_EQ(chooseLevel(0).record, nullptr);
    EXPECT_EQ(chooseLevel(121).record, nullptr);
    EXPECT_EQ(chooseLevel(9002).kind, RaidKind::Campaign) << "only 9001 is the endless stage";
    // Every campaign button of raidType 4, and only those, has its bonus level.
    for (const RaidConfig& r : data_raidConfigs())
        EXPECT_EQ(data_raid_JConfigs().contains(r.id + 1000), r.raidType == 4) << r.id;
}

TEST(LevelLookups, AGroupSpawnsItsFilledSlotsInOrderAndSkipsUnknownMonsters) {
    // A small catalogue of its own keeps the expected lists independent of the real monster table.
    DataTable<MonsterConfig> catalogue;
    for (int id : {1, 2, 1001, 1002, 1003}) {
        MonsterConfig m;
        m.id = id;
        catalogue.put(m);
    }
    struct Case {
        std::vector<int> slots;
        std::vector<int> spawned;
        size_t debugLines;
    } cases[] = {
        {{1, 1, 2, 2, 0, 0, 0, 0}, {1, 1, 2, 2}, 0},
        {{1001, 1002, 1003, 0, 0, 0, 0}, {1001, 1002, 1003}, 0},
        {{1002, 0, 0, 0, 0, 0, 0, 0}, {1002}, 0},
        {{2, 0, 1, 0, 0, 0, 0, 0}, {2, 1}, 0},
        {{1, 424242, 2, 0, 0, 0, 0, 0}, {1, 2}, 1},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh capture per case: the last case expects no lines although the one before it logs
        // one.
        eng::LogCapture logs;
        // An empty slot is skipped and does not end the list: {2, 0, 1} spawns {2, 1}. An unknown
        // id is dropped with one log line, and the slots after it still spawn, so {1, 424242, 2}
        // gives {1, 2}.
        EXPECT_EQ(spawnedMonsters(WaveGroup{"M2_101", c.slots}, catalogue), c.spawned);
        EXPECT_EQ(logs.lines().size(), c.debugLines);
        if (c.debugLines) {
            EXPECT_TRUE(logs.contains("wave group M2_101: no monster 424242")) << logs.joined();
        }
    }
}

TEST(LevelLookups, ARecordThatCouldNotBePlayedIsRefusedNamingIt) {
    const RaidConfig good = *everyLevel().front();
    // Copies the good record, gives it the unused id 777 and applies one change, so that change
    // alone can be the reason for the refusal and the message can be traced to this record.
    auto broken = [&](auto change) {
        RaidConfig r = good;
        r.id = 777;
        change(r);
        return r;
    };
    struct Case {
        const char* what;
        RaidConfig record;
        const char* reason;
    } cases[] = {
        {"near edge right to left", broken([](RaidConfig& r) { std::swap(r.referencePoint[0], r.referencePoint[1]); }),
         "right to left"},
        {"far edge below the near edge", broken([](RaidConfig& r) { r.referencePoint[2].y = r.referencePoint[3].y = 10; }),
         "below the level far edge"},
        {"three corners", broken([](RaidConfig& r) { r.referencePoint.pop_back(); }), "four corners"},
        {"no birth points", broken([](RaidConfig& r) { r.monsterBorthPoint.clear(); }), "no birth points"},
        {"no attack points", broken([](RaidConfig& r) { r.firstAttackPoint.clear(); }), "no attack points"},
        {"a band upside down", broken([](RaidConfig& r) { r.raidScore[0] = {100, 90}; }), "grade band"},
        {"an entry without a group", broken([](RaidConfig& r) { r.times[0].group = nullptr; }), "second 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three registering functions share one signature and must make the same checks, so
        // seven broken records give 21 refusals.
        for (auto reg : {raidConfig, raid_JConfig, raid_WConfig}) {
            try {
                reg(c.record);
                // Reached only when registering did not throw. The failure is noted and the
                // remaining combinations still run.
                ADD_FAILURE() << "registered";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("level 777"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
        }
    }
    // The checks must come before storing, so a refused record leaves no entry in the campaign
    // table.
    EXPECT_EQ(data_raidConfigs().find(777), nullptr);
    // A schedule naming a group its table does not bind is refused while the table is built.
    try {
        // The level in the message comes from the label passed here, since the group name alone
        // does not say which schedule asked for it.
        raid_build::entry(data_raidConfig::waveGroups(), "data_raidConfigs, level 12", 5, "M4_12901");
        ADD_FAILURE() << "an unknown group was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("level 12: wave group 'M4_12901' is not defined"), std::string::npos)
            << e.what();
    }
}

// Every monster a level names has its record, once the catalogue is in.
TEST(LevelDesign, EveryMonsterALevelNamesIsInTheCatalogue) {
    // Loads the tables, so it has to run before the catalogue is tested for being empty.
    auto levels = everyLevel();
    if (monsterConfigs().empty()) GTEST_SKIP() << "the monster catalogue is not filled yet";
    for (const WaveGroupTable* groups :
         {&data_raidConfig::waveGroups(), &data_raid_JConfig::waveGroups(), &data_raid_WConfig::waveGroups()})
        for (const auto& [name, g] : groups->all())
            for (int id : g->slots) {
                // 0 marks an empty slot, not a monster. Groups are taken from the group tables
                // themselves, so one that no schedule uses is checked too.
                if (id != 0) {
                    EXPECT_TRUE(monsterConfigs().contains(id)) << name << " names monster " << id;
                }
            }
    for (const RaidConfig* r : levels) {
        if (r->monsterInfoID != 0) {
            EXPECT_TRUE(monsterConfigs().contains(r->monsterInfoID))
                << "level " << r->id << " introduces " << r->monsterInfoID;
        }
    }
}

// A kill level can be won: the monsters it sends that cannot escape reach
// its target. Gold runners may run off the field and count for nothing.
TEST(LevelDesign, EveryKillLevelSendsEnoughMonstersThatCannotEscape) {
    auto levels = everyLevel();
    if (monsterConfigs().empty()) GTEST_SKIP() << "the monster catalogue is not filled yet";
    // Guards the loop below, which reads the goldRunner result without asking whether it holds a
    // value.
    ASSERT_TRUE(goldRunner(*monsterConfigs().begin()).has_value()) << "the monster record tells no monsterType";
    int killLevels = 0;
    for (const RaidConfig* r : levels) {
        if (r->winMode != 1) continue;
        ++killLevels;
        int killable = 0;
        for (const ScheduleEntry& e : r->times) {
            if (r->entryAt(e.second) != &e) continue;  // a second's later entries never spawn
            // Adds one for each spawned monster that is not a gold runner.
            for (int id : spawnedMonsters(*e.group)) killable += !*goldRunner(*monsterConfigs().find(id));
        }
        // There need be no margin: level 8 spawns 69 monsters, 3 of them gold runners, and the
        // remaining 66 are exactly its target.
        EXPECT_GE(killable, r->winModeValue) << "level " << r->id;
    }
    // The campaign alone has 73 kill levels, so the bonus and endless tables contribute none.
    EXPECT_EQ(killLevels, 73);
}

}  // namespace
