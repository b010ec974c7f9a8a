/*
 * Checks that PreferenceStore keeps values across runs and copes with killed processes, batches,
 * damaged files, foreign files and missing permissions. Most tests write through one store, close
 * or destroy it, and open a second one on the same folder, so that they read the file and not what
 * the first store held in memory. The order matters because a folder already open in another store
 * is refused. Child processes stand in where a run has to die or has to lack rights, and
 * LogCapture collects the messages the player would see.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "EngineFixture.hpp"
#include "engine/prefs.hpp"

using namespace eng;
namespace fs = std::filesystem;

TEST(PrefsTest, MissingKeysReadFalseZeroOrEmptyAndValuesPersist) {
    LogCapture quiet;
    TempDir dir;
    {
        // The inner block ends this store before the next one opens the folder.
        PreferenceStore p;
        ASSERT_TRUE(p.open(dir.path()));
        EXPECT_FALSE(p.getBool("GameFirst"));
        EXPECT_EQ(p.getInteger("Money"), 0);
        EXPECT_EQ(p.getString("Lock"), "");
        EXPECT_FALSE(p.has("Money"));
        p.setBool("GameFirst", true);
        p.setInteger("Money", 3000);
        p.setString("Lock", "1,0,0");
        p.setString("Name", "玩家");
        p.setDouble("Rate", 0.25);
    }
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    EXPECT_TRUE(p.getBool("GameFirst"));
    EXPECT_EQ(p.getInteger("Money"), 3000);
    EXPECT_EQ(p.getString("Lock"), "1,0,0");
    EXPECT_EQ(p.getString("Name"), "玩家");
    EXPECT_DOUBLE_EQ(p.getDouble("Rate"), 0.25);
    p.remove("Money");
    EXPECT_FALSE(p.has("Money"));
}

TEST(PrefsTest, NothingASetterReturnedFromIsLostWhenTheProcessIsKilled) {
    LogCapture quiet;
    TempDir dir;
    int pipefd[2];
    // The child reports each finished write through this pipe, so the parent knows what must have
    // survived the kill.
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        PreferenceStore p;
        p.open(dir.path());
        for (int i = 0;; ++i) {
            // 500 keys are used in turn, so value 2501 goes to k1 and 3001 overwrites it there.
            p.setInteger("k" + std::to_string(i % 500), i);
            // Report only after the setter returned.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // While the parent held a write end of its own, the reading loop after the kill would never
    // see the end of the pipe.
    close(pipefd[1]);
    int last = -1, v;
    while (last < 3000 && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    // SIGKILL gives the child no chance to flush or close anything. Reports still in the pipe are
    // read afterwards, because those writes count as finished too.
    kill(pid, SIGKILL);
    while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    close(pipefd[0]);
    waitpid(pid, nullptr, 0);
    // Only the last 500 reported values still own their key. With last = 3000 these are 2501 to
    // 3000; k1 must hold 2501, or 3001 if the child had written that before it died, hence the
    // comparison with "at least".
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    // Every value reported written is there (the slot holds it or a later one).
    for (int i = std::max(0, last - 499); i <= last; ++i)
        EXPECT_GE(p.getInteger("k" + std::to_string(i % 500)), i) << "value " << i << " lost";
}

TEST(PrefsTest, ACorruptStoreIsMovedAsideAndANewOneStarts) {
    LogCapture logs;
    TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is no database, it is a save file someone scribbled on........................"
               "................................................................................";
    }
    PreferenceStore p;
    EXPECT_TRUE(p.open(dir.path()));
    ASSERT_TRUE(p.movedAside().has_value());
    EXPECT_TRUE(fs::exists(*p.movedAside())) << "the broken file is kept";
    EXPECT_TRUE(logs.contains(file.string())) << "the message names the file";
    p.setInteger("Money", 5);
    EXPECT_EQ(p.getInteger("Money"), 5);
    // The first word of the set-aside file shows that it holds the old content and not a new
    // database.
    std::ifstream kept(*p.movedAside());
    std::string first;
    kept >> first;
    EXPECT_EQ(first, "this");
}

TEST(PrefsTest, AStoreInUseByAnotherRunningGameIsNeverMovedAside) {
    LogCapture logs;
    TempDir dir;
    PreferenceStore first;
    ASSERT_TRUE(first.open(dir.path()));
    first.setInteger("Money", 3000);
    // The first store is healthy but held open. Treating that as damage would move a live file
    // away from the run that uses it, so the second store works in memory instead.
    PreferenceStore second;
    EXPECT_FALSE(second.open(dir.path()));
    EXPECT_FALSE(second.movedAside().has_value());
    EXPECT_TRUE(logs.contains("in use by another running game"));
    second.setInteger("Money", 1);  // kept in memory for that run only
    EXPECT_EQ(first.getInteger("Money"), 3000);
    // The hold ends with close(); only then can the folder be opened again.
    first.close();
    PreferenceStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_EQ(again.getInteger("Money"), 3000);
}

TEST(PrefsTest, ABatchCommitsAllOfItsWritesOrNone) {
    LogCapture quiet;
    TempDir dir;
    {
        PreferenceStore p;
        ASSERT_TRUE(p.open(dir.path()));
        p.batch([&] {
            p.setString("Player", "{\"c1\":[]}");
            p.setInteger("Player_indext", 4);
        });
        p.setInteger("Money", 10);
        // The exception passes through batch() to the caller, and both writes are undone: Money
        // returns to 10 and Gold never appears.
        EXPECT_THROW(p.batch([&] {
            p.setInteger("Money", 99);
            p.setInteger("Gold", 5);
            throw std::runtime_error("interrupted");
        }),
                     std::runtime_error);
        EXPECT_EQ(p.getInteger("Money"), 10) << "a failed batch leaves nothing behind";
        EXPECT_FALSE(p.has("Gold"));
    }
    // Reopening shows that the file agrees with what the first store answered after the failed
    // batch.
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    EXPECT_EQ(p.getString("Player"), "{\"c1\":[]}");
    EXPECT_EQ(p.getInteger("Player_indext"), 4);
    EXPECT_EQ(p.getInteger("Money"), 10);
    EXPECT_FALSE(p.has("Gold"));
}

// The kill tests' hook: each commit (a write outside a batch, a batch, a
// removal) is counted, and the process ends right after the one asked for,
// with that commit in the file and nothing after it.
TEST(PrefsTest, TheExitHookEndsTheProcessRightAfterTheNthCommit) {
    LogCapture quiet;
    // The child's commits are 1: Money set, 2: the outer batch with Gold, Grenade and kit, 3:
    // Money removed. Setting level would be the fourth and is never reached. So n = 2 leaves Money
    // and the batch, and n = 3 leaves the batch alone.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE("after commit " + std::to_string(n));
        TempDir dir;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Set in the child and before the store exists, so the parent's environment stays as
            // it was.
            setenv("ENGINE_PREFS_EXIT_AFTER_COMMIT", std::to_string(n).c_str(), 1);
            PreferenceStore p;
            p.open(dir.path());
            p.setInteger("Money", 10);
            p.batch([&] {
                p.setInteger("Gold", 5);
                p.batch([&] { p.setInteger("Grenade", 2); });
                p.setInteger("kit", 1);
            });
            p.remove("Money");
            p.setInteger("level", 2);
            // Reached only if the hook did not fire. _exit keeps the child from running on as a
            // second copy of the test program and from destroying the TempDir it shares with the
            // parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The process has to end by exiting; death by a signal would leave no exit status to
        // compare.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), PreferenceStore::kExitedAfterCommit);
        PreferenceStore p;
        ASSERT_TRUE(p.open(dir.path()));
        EXPECT_EQ(p.has("Money"), n < 3);
        EXPECT_EQ(p.has("Gold"), n >= 2);
        EXPECT_EQ(p.has("Grenade"), n >= 2) << "a nested batch is part of its outer commit";
        EXPECT_EQ(p.has("kit"), n >= 2);
        EXPECT_FALSE(p.has("level"));
    }
    // Armed with 0 it numbers the commits in the log and ends nothing; unset, it says nothing.
    TempDir dir;
    LogCapture log;
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    // Counting starts here: the single write is commit 1 and the batch with its two writes is
    // commit 2.
    p.exitAfterCommit(0);
    p.setInteger("Money", 1);
    p.batch([&] {
        p.setInteger("Gold", 1);
        p.setInteger("kit", 1);
    });
    EXPECT_EQ(log.count("preference store: commit "), 2u);
    EXPECT_TRUE(log.contains("preference store: commit 2"));
    p.exitAfterCommit(std::nullopt);
    p.setInteger("Money", 2);
    EXPECT_EQ(log.count("preference store: commit "), 2u);
}

namespace {

// A store of `rows` keys "k0".."kN" with values long enough to spread the
// table over many pages.
void writeStore(const fs::path& dir, int rows) {
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir));
    // One batch makes the rows a single commit instead of one for each row.
    p.batch([&] {
        // The letter follows from the index, so a reader can work out the expected value again: k0
        // is 200 times "a", k3 is "d", k26 is "a" once more.
        for (int i = 0; i < rows; ++i) p.setString("k" + std::to_string(i), std::string(200, char('a' + i % 26)));
    });
    // One row more than rows, outside the k series, which the callers have to count separately.
    p.setInteger("Money", 123456);
}

// Opening for reading and writing does not truncate, so a range inside the file changes content
// but not size. The bytes come from a generator started with seed, which makes the damage the same
// on each run.
void overwrite(const fs::path& file, long offset, size_t n, unsigned seed) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    for (size_t i = 0; i < n; ++i) f.put(char((seed = seed * 1103515245u + 12345u) >> 16));
}

std::vector<fs::path> brokenFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite3.broken-", 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace

// A damaged or foreign file is set aside and what can still be read of it is
// kept in the new store; the set-aside file is never changed.
TEST(PrefsTest, ADamagedOrForeignFileIsSetAsideKeepingEveryReadableRow) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;
        // Bounds for rowsKept(). The damaged store began with 601 rows, the 600 keys and Money, so
        // an upper bound of 600 also demands that at least one row was lost.
        size_t minKept, maxKept;
        const char* said;
    };
    const int rows = 600;
    const Case cases[] = {
        {"random bytes over one page of the table",
         [&](const fs::path& d) {
             writeStore(d, rows);
             // Overwrites bytes 81920 to 86015. The 600 values alone take 120000 bytes, so the
             // damage lies well inside the file and the rows elsewhere stay readable.
             overwrite(d / "prefs.sqlite3", 4096L * 20, 4096, 7);
         },
         rows / 2, rows, "quick check"},
        {"an SQLite file of something else",
         [](const fs::path& d) {
             sqlite3* db = nullptr;
             sqlite3_open((d / "prefs.sqlite3").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores(a, b); INSERT INTO scores VALUES(1, 2);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         0, 0, "no table \"preferences\""},
        {"a table of that name without the store's columns",
         [](const fs::path& d) {
             sqlite3* db = nullptr;
             sqlite3_open((d / "prefs.sqlite3").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE preferences(a, b);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         0, 0, "lacks the columns"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            LogCapture quiet;
            c.make(dir.path());
        }
        // Taken after the damage and before open(), so it is the size the set-aside file must
        // still have.
        auto before = fs::file_size(dir.path() / "prefs.sqlite3");
        LogCapture logs;
        PreferenceStore p;
        ASSERT_TRUE(p.open(dir.path()));
        ASSERT_TRUE(p.movedAside().has_value());
        EXPECT_EQ(fs::file_size(*p.movedAside()), before) << "the set-aside file is kept as it was";
        EXPECT_GE(p.rowsKept(), c.minKept);
        EXPECT_LE(p.rowsKept(), c.maxKept);
        EXPECT_TRUE(logs.contains(c.said)) << logs.joined();
        EXPECT_TRUE(logs.contains("holding the " + std::to_string(p.rowsKept()) + " values")) << logs.joined();
        // A key may be missing, but one that is present must have its whole original value;
        // half-read rows are not accepted.
        size_t found = 0;
        for (int i = 0; i < rows; ++i) {
            std::string k = "k" + std::to_string(i);
            if (!p.has(k)) continue;
            ++found;
            EXPECT_EQ(p.getString(k), std::string(200, char('a' + i % 26))) << k;
        }
        // The number the store reports must match what can be found in it, with Money as the one
        // row outside the k series.
        EXPECT_EQ(found + (p.has("Money") ? 1 : 0), p.rowsKept());
        p.setInteger("Money", 5);
        p.close();
        // A second open finds nothing to repair, so the salvage did not carry damage over into the
        // new file.
        PreferenceStore again;
        ASSERT_TRUE(again.open(dir.path())) << "the new store is sound";
        EXPECT_FALSE(again.movedAside().has_value());
        EXPECT_EQ(again.getInteger("Money"), 5);
        // These are the foreign files. The set-aside one is opened read-only so that the check
        // itself cannot change it.
        if (c.maxKept == 0) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(p.movedAside()->c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            // Starts at -1 so that a query that fails outright does not pass for a count of zero.
            // The foreign table "preferences" does not count, since its definition lacks "key
            // TEXT".
            int n = -1;
            sqlite3_exec(
                db, "SELECT count(*) FROM sqlite_schema WHERE name='preferences' AND sql LIKE '%key TEXT%'",
                [](void* out, int, char** v, char**) {
                    *static_cast<int*>(out) = std::atoi(v[0]);
                    return 0;
                },
                &n, nullptr);
            sqlite3_close(db);
            EXPECT_EQ(n, 0) << "nothing of ours was written into the foreign file";
        }
    }
}

// A readable store that cannot be written (or not read) is no damaged store:
// it stays in place, untouched, and the run works on a copy in memory.
TEST(PrefsTest, AStoreThatCannotBeWrittenStaysInPlaceAndTheRunUsesACopy) {
    // fileMode and dirMode are in force only while the store is tried; said is a part of the
    // message expected for that case.
    struct Case {
        const char* name;
        mode_t fileMode, dirMode;
        int64_t money;  // what the run reads
        const char* said;
    };
    const Case cases[] = {
        {"file of mode 444", 0444, 0755, 123456, "cannot be written"},
        {"file of mode 000", 0000, 0755, 0, "cannot be read"},
        {"folder of mode 555", 0644, 0555, 123456, "folder cannot be written"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        fs::path dir = root.path() / "data";
        {
            LogCapture quiet;
            writeStore(dir, 40);
        }
        fs::path file = dir / "prefs.sqlite3";
        auto before = fs::file_size(file);
        // File modes do not hold back root, so the body runs as another user. It returns its
        // findings as text and the assertions are made out here.
        std::string out = runAsOtherUser(
            [&] {
                ::chmod(file.c_str(), c.fileMode);
                ::chmod(dir.c_str(), c.dirMode);
                LogCapture logs;
                PreferenceStore p;
                bool opened = p.open(dir);
                int64_t money = p.getInteger("Money");
                p.setInteger("Money", 1);  // in memory only
                // The first line reads like "memory not-saving 123456 1": how the store opened,
                // whether it saves, Money as found, and Money after the write. The log follows
                // from the second line on.
                return std::string(opened ? "opened " : "memory ") + (p.saving() ? "saving " : "not-saving ") +
                       std::to_string(money) + " " + std::to_string(p.getInteger("Money")) + "\n" + logs.joined();
            },
            {root.path()});
        ::chmod(dir.c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(out.substr(0, out.find('\n')), "memory not-saving " + std::to_string(c.money) + " 1") << out;
        EXPECT_NE(out.find(file.string()), std::string::npos) << "the message names the file: " << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_NE(out.find("Nothing will be saved"), std::string::npos) << out;
        EXPECT_NE(out.find("left as it is"), std::string::npos) << out;
        EXPECT_TRUE(brokenFiles(dir).empty()) << "nothing was moved aside";
        EXPECT_EQ(fs::file_size(file), before);
        LogCapture quiet;
        // With the modes restored the store opens normally and still holds 123456, so the 1
        // written during the run never reached the file.
        PreferenceStore p;
        ASSERT_TRUE(p.open(dir));
        EXPECT_EQ(p.getInteger("Money"), 123456);
        // k3 was filled with 'a' + 3, which is "d".
        EXPECT_EQ(p.getString("k3"), std::string(200, 'd'));
    }
}

TEST(PrefsTest, ADataFolderTooLongForSqliteIsReportedWithItsLength) {
    TempDir root;
    // Adds folders of 100 letters until the path has at least 700 characters. The test creates
    // none of them.
    fs::path dir = root.path();
    while (dir.string().size() < 700) dir /= std::string(100, 'd');
    LogCapture logs;
    PreferenceStore p;
    EXPECT_FALSE(p.open(dir));
    EXPECT_FALSE(p.saving());
    // The reported length is that of the absolute path including the file name, not of the folder
    // alone.
    std::string len = std::to_string(fs::absolute(dir / "prefs.sqlite3").string().size());
    EXPECT_TRUE(logs.contains("its path is " + len + " characters long")) << logs.joined();
    p.setInteger("Money", 7);
    EXPECT_EQ(p.getInteger("Money"), 7) << "the run goes on in memory";
}

// Converting a double outside the range of int64_t is undefined in C++, so the store has to clamp
// before it converts.
TEST(PrefsTest, ARealOutsideTheIntegerRangeReadsSaturatedNotUndefined) {
    LogCapture quiet;
    PreferenceStore p;
    p.openInMemory();
    struct Case {
        double stored;
        int64_t read;
    };
    // 9223372036854775808.0 is 2^63, one more than INT64_MAX, and must clamp; -2^63 is exactly
    // INT64_MIN and fits. Fractions are cut towards zero, so 12.9 reads 12 and -12.9 reads -12.
    const Case cases[] = {{1e300, INT64_MAX}, {-1e300, INT64_MIN}, {9223372036854775808.0, INT64_MAX},
                          {-9223372036854775808.0, INT64_MIN}, {12.9, 12}, {-12.9, -12}};
    for (auto& c : cases) {
        p.setDouble("Money", c.stored);
        EXPECT_EQ(p.getInteger("Money"), c.read) << c.stored;
    }
}

// A run on a store of mode 444 leaves nothing beside it that stops the run
// after the player makes the store writable again; side files an earlier
// build left read-only do not stop that run either.
TEST(PrefsTest, AfterARunOnAReadOnlyStoreTheStoreWorksOnceItIsWritableAgain) {
    // The two flags choose which preparation runs before the writable run; want is the first line
    // the body returns.
    struct Case {
        const char* name;
        bool readOnlyRun;     // a run on the store of mode 444 comes first
        bool staleSideFiles;  // -wal and -shm of mode 444 stand beside it
        const char* want;
    };
    const Case cases[] = {
        {"a run on the read-only store", true, false, "memory 123456 clean | saving 77"},
        {"read-only side files of an earlier run", false, true, "saving 77"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        fs::path dir = root.path() / "data";
        {
            LogCapture quiet;
            writeStore(dir, 40);
        }
        fs::path file = dir / "prefs.sqlite3";
        std::string out = runAsOtherUser(
            [&] {
                LogCapture logs;
                std::string r;
                if (c.staleSideFiles) {
                    for (const char* side : {"-wal", "-shm"}) {
                        // Creates an empty side file, which is then made read-only, before any
                        // store opens the folder.
                        std::ofstream(file.string() + side).close();
                        ::chmod((file.string() + side).c_str(), 0444);
                    }
                }
                if (c.readOnlyRun) {
                    ::chmod(file.c_str(), 0444);
                    PreferenceStore p;
                    r += p.open(dir) ? "opened " : "memory ";
                    r += std::to_string(p.getInteger("Money"));
                    // Closed before the look at the folder, so that a side file found there is one
                    // that outlived the run.
                    p.close();
                    std::string left;
                    for (const char* side : {"-wal", "-shm"})
                        if (fs::exists(file.string() + side)) left += std::string(" ") + side + " left";
                    // For the first case the parts join up as "memory 123456 clean | saving 77". A
                    // side file left behind would put its name in place of "clean".
                    r += left.empty() ? " clean | " : left + " | ";
                    ::chmod(file.c_str(), 0644);
                }
                {
                    // This store ends with its block, so the 77 read below comes from the file and
                    // not from memory.
                    PreferenceStore p;
                    r += p.open(dir) && p.saving() ? "saving " : "not-saving ";
                    p.setInteger("Money", 77);
                }
                PreferenceStore p;
                p.open(dir);
                return r + std::to_string(p.getInteger("Money")) + "\n" + logs.joined();
            },
            {root.path()});
        EXPECT_EQ(out.substr(0, out.find('\n')), c.want) << out;
    }
}

// Salvage copies only rows whose key is text the game could have written:
// keys of garbage bytes do not become keys of the new store.
TEST(PrefsTest, SalvageCopiesOnlyRowsWhoseKeyIsText) {
    TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // SQLite does not check that text is valid UTF-8, and a TEXT column still stores a blob as
        // a blob, so such keys can really stand in a file. Six of the eight rows given here have a
        // key to be refused: the blob, four bad texts and the empty one.
        std::string sql =
            "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
            "INSERT INTO preferences VALUES('Money', 5), ('Name', '玩家'),"
            " (x'fffe', 1),"                   // a blob
            " (CAST(x'c328' AS TEXT), 2),"     // no UTF-8
            " (CAST(x'610062' AS TEXT), 3),"   // a NUL inside
            " (CAST(x'eda080' AS TEXT), 4),"   // a UTF-16 surrogate
            " (CAST(x'c0af' AS TEXT), 5),"     // an overlong form
            " ('', 6);"
            "BEGIN;";
        // 600 long rows push the end of the file far away from the eight rows above. The
        // transaction around them saves a commit for each row.
        for (int i = 0; i < 600; ++i)
            sql += "INSERT INTO preferences VALUES('k" + std::to_string(i) + "', '" + std::string(200, 'a') + "');";
        sql += "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Damage the last page, far from the first rows.
    overwrite(file, long(fs::file_size(file)) - 4096, 4096, 11);
    LogCapture logs;
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    ASSERT_TRUE(p.movedAside().has_value()) << logs.joined();
    // The six are rows that could be read but were refused. Rows lost with the damaged page are
    // not part of this number.
    EXPECT_TRUE(logs.contains("6 rows whose keys are not text are left out")) << logs.joined();
    EXPECT_EQ(p.getInteger("Money"), 5);
    EXPECT_EQ(p.getString("Name"), "玩家");
    p.close();
    sqlite3* db = nullptr;
    // Reads the new store at the old path directly through SQLite, so keys that the store's own
    // functions might not show are seen as well.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> odd;
    sqlite3_exec(
        db, "SELECT key FROM preferences",
        [](void* out, int, char** v, char**) {
            // SQLite hands over a null pointer for NULL, from which no string may be built. The
            // text ends at the first NUL byte, so the key with a NUL inside would show up as "a"
            // and still count as odd.
            std::string k = v[0] ? v[0] : "(null)";
            // Accepted are Money, Name, and "k" followed by digits only. The size check is needed
            // because a lone "k" has nothing after it that could fail the digit search.
            bool ours = k == "Money" || k == "Name" || (k.size() > 1 && k[0] == 'k' && k.find_first_not_of("0123456789", 1) == std::string::npos);
            if (!ours) static_cast<std::vector<std::string>*>(out)->push_back(k);
            return 0;
        },
        &odd, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(odd.empty()) << odd.size() << " keys of garbage in the new store";
}
