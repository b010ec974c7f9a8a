#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "EngineFixture.hpp"
#include "engine/prefs.hpp"

using namespace eng;
namespace fs = std::filesystem;

TEST(PrefsTest, MissingKeysReadFalseZeroOrEmptyAndValuesPersist) {
    LogCapture quiet;
    TempDir dir;
    {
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
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipefd[0]);
        PreferenceStore p;
        p.open(dir.path());
        for (int i = 0;; ++i) {
            p.setInteger("k" + std::to_string(i % 500), i);
            // Report only after the setter returned.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(pipefd[1]);
    int last = -1, v;
    while (last < 3000 && read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    kill(pid, SIGKILL);
    while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
    close(pipefd[0]);
    waitpid(pid, nullptr, 0);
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
    PreferenceStore second;
    EXPECT_FALSE(second.open(dir.path()));
    EXPECT_FALSE(second.movedAside().has_value());
    EXPECT_TRUE(logs.contains("in use by another running game"));
    second.setInteger("Money", 1);  // kept in memory for that run only
    EXPECT_EQ(first.getInteger("Money"), 3000);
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
        EXPECT_THROW(p.batch([&] {
            p.setInteger("Money", 99);
            p.setInteger("Gold", 5);
            throw std::runtime_error("interrupted");
        }),
                     std::runtime_error);
        EXPECT_EQ(p.getInteger("Money"), 10) << "a failed batch leaves nothing behind";
        EXPECT_FALSE(p.has("Gold"));
    }
    PreferenceStore p;
    ASSERT_TRUE(p.open(dir.path()));
    EXPECT_EQ(p.getString("Player"), "{\"c1\":[]}");
    EXPECT_EQ(p.getInteger("Player_indext"), 4);
    EXPECT_EQ(p.getInteger("Money"), 10);
    EXPECT_FALSE(p.has("Gold"));
}
