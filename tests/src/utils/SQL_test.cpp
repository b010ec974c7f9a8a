/*
 * Runs the key and value store against a real database file in a temporary directory. The fixture
 * opens "save" and creates the table "kv"; the tests then go through the SQL singleton or call the
 * sql_ functions beneath it. Refusals are checked twice, by the return value and by the logged
 * reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.hpp"
#include "utils/SQL.hpp"

class SQLTest : public ::testing::Test {
protected:
    void SetUp() override {
        logs = std::make_unique<eng::LogCapture>();
        eng::Engine::Options o;
        o.dataDir = dir.path();
        engine = std::make_unique<eng::Engine>(o);
        ASSERT_TRUE(SQL::instance().open("save"));
        ASSERT_TRUE(SQL::instance().createTable("kv"));
    }
    void TearDown() override {
        // The database closes and the singletons are reset while the engine still exists; the
        // engine goes last.
        sql_close();
        resetGameSingletons();
        engine.reset();
    }
    SQL& sql() { return SQL::instance(); }
    // Members are destroyed in reverse order, so the directory outlives both the engine and the
    // log capture.
    TempDir dir;
    std::unique_ptr<eng::LogCapture> logs;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(SQLTest, RowsRoundTripAndSurviveReopening) {
    EXPECT_TRUE(sql().insertData("gold", "120", "kv"));
    EXPECT_TRUE(sql().insertData("it's", "O'Brien's \"quote\"; drop table kv; --", "kv"));
    EXPECT_EQ(sql().getDataInfo("gold", "kv"), std::optional<std::string>("120"));
    EXPECT_EQ(sql().getDataInfo("it's", "kv"), std::optional<std::string>("O'Brien's \"quote\"; drop table kv; --"))
        << "quotes are data, never statement text";
    EXPECT_TRUE(sql().updateData("gold", "95", "kv"));
    EXPECT_EQ(sql().getDataInfo("gold", "kv"), std::optional<std::string>("95"));
    EXPECT_EQ(sql().getDataInfo("missing", "kv"), std::nullopt);
    // Inserting an existing key fails instead of overwriting it; the value stays 95, and changes
    // go through updateData.
    EXPECT_FALSE(sql().insertData("gold", "1", "kv")) << "the key is the primary key";
    EXPECT_TRUE(logs->contains("UNIQUE constraint failed"));

    // Closing and opening again without createTable shows that table and rows come from the file.
    sql().close();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "save.db"));
    ASSERT_TRUE(sql().open("save"));
    EXPECT_EQ(sql().getDataInfo("gold", "kv"), std::optional<std::string>("95"));
    EXPECT_TRUE(sql().deleteData("gold", "kv"));
    EXPECT_EQ(sql().getDataInfo("gold", "kv"), std::nullopt);
    EXPECT_TRUE(sql().deleTable("kv"));
    // A dropped table reads like a missing key, std::nullopt; only the log tells the two apart.
    EXPECT_EQ(sql().getDataInfo("it's", "kv"), std::nullopt);
    EXPECT_TRUE(logs->contains("no such table: kv"));
}

TEST_F(SQLTest, HostileTableNamesAreRefusedAndNothingRuns) {
    ASSERT_TRUE(sql().insertData("k", "v", "kv"));
    for (const char* name : {"kv; drop table kv", "kv--", "", "1kv", "k v", "kv(key,value) values('a','b');",
                             "\"kv\"", "kv\n"}) {
        // Cleared for each name, so the message checked below belongs to this round.
        logs->clear();
        EXPECT_FALSE(sql().createTable(name)) << name;
        EXPECT_FALSE(sql().insertData("x", "y", name)) << name;
        EXPECT_FALSE(sql().updateData("k", "y", name)) << name;
        EXPECT_FALSE(sql().deleteData("k", name)) << name;
        EXPECT_EQ(sql().getDataInfo("k", name), std::nullopt) << name;
        EXPECT_FALSE(sql().deleTable(name)) << name;
        EXPECT_TRUE(logs->contains("not a plain identifier")) << name;
    }
    EXPECT_EQ(sql().getDataInfo("k", "kv"), std::optional<std::string>("v")) << "the table is untouched";
    // The statement itself is well formed here, so the refusal comes from the table name alone.
    EXPECT_FALSE(sql_createTable({"create table ok(key,value)", {}}, "bad name")) << "the native side checks too";
    EXPECT_TRUE(sql_is_identifier("_Table_2"));
}

TEST_F(SQLTest, DatabaseNamesMustBePlainFileNames) {
    for (const char* name : {"../escape", "/tmp/x", "a/b", "", ".hidden"}) {
        EXPECT_FALSE(sql_init(name)) << name;
        // The fixture had "save" open, so a refused name also leaves no database open, not even
        // the earlier one.
        EXPECT_FALSE(sql_is_open());
    }
    EXPECT_FALSE(sql().insertData("k", "v", "kv")) << "nothing is open";
    EXPECT_TRUE(logs->contains("no database is open"));
    // This is where "../escape" would have led from the data directory.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.db"));
}
