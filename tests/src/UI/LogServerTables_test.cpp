/*
 * Pins the contents of three static tables: log events by id, windows by name, and player rows by
 * number. The fixture loads all three before each of its tests and resets the game singletons
 * afterwards, so each test starts from freshly loaded data. Expected rows are listed in the tests
 * and compared by lookup, and the size checks then rule out extra entries. Window and player rows
 * refer to events by id, so the tests also follow those ids back into the event table. The last
 * test runs without the fixture and covers lookups before loading.
 */
#include <gtest/gtest.h>

#include "core/Singleton.hpp"
#include "data/data_logConfigs.hpp"
#include "data/data_logPlayerConfigs.hpp"
#include "data/data_logUIConfigs.hpp"

class UsageEventTables : public ::testing::Test {
protected:
    void SetUp() override {
        data_logConfigs::load();
        data_logUIConfigs::load();
        data_logPlayerConfigs::load();
    }
    // Needed because one test overwrites id_42010 and adds window row 99; left in place, they
    // would break the counts of 57 and 4 elsewhere.
    void TearDown() override { resetGameSingletons(); }
};

TEST_F(UsageEventTables, EventIdsIntervalsAndKinds) {
    EXPECT_EQ(data_logConfigs::size(), 57u);
    struct Case {
        const char* id;
        int interval;
        const char* type;
    } cases[] = {
        // Every registered id, in the order of registration.
        {"id_1", 10, "a"}, {"id_2", 10, "b"}, {"id_11", 10, "a"}, {"id_12", 10, "a"},
        {"id_21", 15, "b"}, {"id_22", 15, "b"}, {"id_21001", 15, "c"}, {"id_31", 15, "b"},
        {"id_32", 15, "b"}, {"id_30001", 60, "c"}, {"id_31001", 60, "c"}, {"id_31002", 30, "c"},
        {"id_31011", 30, "c"}, {"id_41011", 35, "c"}, {"id_41012", 35, "c"}, {"id_41021", 35, "c"},
        {"id_41022", 35, "c"}, {"id_41023", 40, "c"}, {"id_41024", 40, "c"}, {"id_41025", 50, "c"},
        {"id_41026", 50, "c"}, {"id_41027", 60, "c"}, {"id_41028", 35, "c"}, {"id_42001", 20, "b"},
        {"id_42002", 20, "b"}, {"id_42003", 25, "b"}, {"id_42004", 25, "b"}, {"id_42005", 30, "b"},
        {"id_42006", 30, "b"}, {"id_42007", 35, "b"}, {"id_42008", 35, "b"}, {"id_42009", 40, "b"},
        {"id_42010", 40, "b"}, {"id_42011", 40, "b"}, {"id_42012", 40, "b"}, {"id_42013", 40, "b"},
        {"id_42014", 40, "b"}, {"id_42015", 40, "b"}, {"id_42016", 40, "b"}, {"id_43001", 10, "c"},
        {"id_43002", 15, "c"}, {"id_43003", 20, "c"}, {"id_43004", 25, "c"}, {"id_43005", 30, "c"},
        {"id_43006", 35, "c"}, {"id_43007", 40, "c"}, {"id_43008", 45, "c"}, {"id_43009", 50, "c"},
        {"id_43010", 55, "c"}, {"id_44001", 40, "c"}, {"id_44002", 40, "c"}, {"id_44003", 40, "c"},
        {"id_61001", 50, "c"}, {"id_101", 15, "b"}, {"id_102", 15, "b"}, {"id_161", 15, "b"},
        {"id_162", 15, "b"},
    };
    for (auto& c : cases) {
        const LogConfig* r = data_logConfigs::find(c.id);
        // A fatal assertion, since the lines below dereference the row; the id is printed because
        // the loop shares one source line.
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(r->id, c.id);
        EXPECT_EQ(r->logInterval, c.interval) << c.id;
        EXPECT_EQ(r->logType, c.type) << c.id;
    }
    // Nothing else is registered.
    EXPECT_EQ(std::size(cases), data_logConfigs::size());
    // id_42017, id_43011 and id_44004 each come one past the end of a numbered run, and "1" shows
    // that the bare number without its prefix is no key.
    for (const char* absent : {"id_0", "id_3", "id_42017", "id_43011", "id_44004", "1", ""})
        EXPECT_EQ(data_logConfigs::find(absent), nullptr) << absent;
    // Every interval lies in 10..60 and every kind is one of the three.
    for (auto& [id, r] : data_logConfigs::all()) {
        EXPECT_GE(r.logInterval, 10) << id;
        EXPECT_LE(r.logInterval, 60) << id;
        EXPECT_TRUE(r.logType == "a" || r.logType == "b" || r.logType == "c") << id;
    }
}

TEST_F(UsageEventTables, ALaterRegistrationReplacesTheEarlierOne) {
    // Loading gave this id 40 and "b". Registering it again must overwrite that entry, so the size
    // stays at 57 while the interval read back becomes 33.
    logConfig({"id_42010", 33, "c"});
    EXPECT_EQ(data_logConfigs::size(), 57u);
    EXPECT_EQ(data_logConfigs::find("id_42010")->logInterval, 33);
    logUIConfig({99, "id_1", "id_2", "x", ""});  // no window name: kept under its number
    EXPECT_NE(data_logUIConfigs::findById(99), nullptr);
    EXPECT_EQ(data_logUIConfigs::find(""), nullptr);
}

TEST_F(UsageEventTables, WindowsAndPlayerRowsNameRegisteredEvents) {
    struct Ui {
        const char* window;
        int id;
        const char* open;
        const char* close;
    } ui[] = {{"mainloading", 1, "id_1", "id_2"}, {"CDLPrompt", 2, "id_21", "id_22"}, {"Menu", 3, "id_31", "id_32"},
              {"Lottery", 16, "id_161", "id_162"}};
    EXPECT_EQ(data_logUIConfigs::size(), 4u);
    for (auto& u : ui) {
        const LogUIConfig* r = data_logUIConfigs::find(u.window);
        ASSERT_NE(r, nullptr) << u.window;
        EXPECT_EQ(r->id, u.id);
        EXPECT_EQ(r->logID_o, u.open);
        EXPECT_EQ(r->logID_c, u.close);
        // The window row holds only id strings, so a mistyped one would show up here and not when
        // the tables load.
        EXPECT_NE(data_logConfigs::find(r->logID_o), nullptr);
        EXPECT_NE(data_logConfigs::find(r->logID_c), nullptr);
    }
    EXPECT_EQ(data_logUIConfigs::find("CLandingUI"), nullptr);
    EXPECT_EQ(data_logUIConfigs::find("Menu")->name, "主界面");

    EXPECT_EQ(data_logPlayerConfigs::size(), 42u);
    // The numbering has gaps: 1 to 5, 16 to 25, 30, and 101 to 126, which makes 5 + 10 + 1 + 26 =
    // 42 rows.
    struct Row {
        int row;
        const char* event;
    } rows[] = {
        {1, "id_21001"}, {2, "id_31001"}, {3, "id_31002"}, {4, "id_31011"}, {5, "id_30001"},
        {16, "id_41011"}, {17, "id_41012"}, {18, "id_41021"}, {19, "id_41022"}, {20, "id_41023"},
        {21, "id_41024"}, {22, "id_41025"}, {23, "id_41026"}, {24, "id_41027"}, {25, "id_41028"},
        {30, "id_61001"}, {101, "id_42001"}, {102, "id_42002"}, {103, "id_42003"}, {104, "id_42004"},
        {105, "id_42005"}, {106, "id_42006"}, {107, "id_42007"}, {108, "id_42008"}, {109, "id_42009"},
        {110, "id_42010"}, {111, "id_42011"}, {112, "id_42012"}, {113, "id_42013"}, {114, "id_42014"},
        {115, "id_42015"}, {116, "id_42016"}, {117, "id_43001"}, {118, "id_43002"}, {119, "id_43003"},
        {120, "id_43004"}, {121, "id_43005"}, {122, "id_43006"}, {123, "id_43007"}, {124, "id_43008"},
        {125, "id_43009"}, {126, "id_43010"},
    };
    for (auto& r : rows) {
        ASSERT_NE(data_logPlayerConfigs::find(r.row), nullptr) << r.row;
        EXPECT_EQ(data_logPlayerConfigs::find(r.row)->logID_o, r.event) << r.row;
    }
    EXPECT_EQ(std::size(rows), data_logPlayerConfigs::size());
    // These numbers border the runs on both sides, so a row shifted by one or a filled gap is
    // caught.
    for (int absent : {0, 6, 15, 26, 29, 31, 100, 127}) EXPECT_EQ(data_logPlayerConfigs::find(absent), nullptr) << absent;
    for (auto& [row, r] : data_logPlayerConfigs::all()) EXPECT_NE(data_logConfigs::find(r.logID_o), nullptr) << row;
}

TEST(UsageEventTablesUnloaded, LookupsFindNothing) {
    // Tables loaded earlier in the same process would otherwise still answer. The keys looked up
    // below all exist once loaded, so null shows that a lookup does not load its table on demand.
    resetGameSingletons();
    EXPECT_FALSE(data_logConfigs::loaded());
    EXPECT_EQ(data_logUIConfigs::find("Menu"), nullptr);
    EXPECT_EQ(data_logConfigs::find("id_1"), nullptr);
    EXPECT_EQ(data_logPlayerConfigs::find(1), nullptr);
}
