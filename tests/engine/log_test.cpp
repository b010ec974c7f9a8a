/*
 * Checks where a log line ends up: on stderr, in the log file and in the capturing sinks. The
 * routing switches and the open file are shared by the whole process, so the fixture puts them
 * back after each test. File tests read the file while it is still open, which means a line must
 * be written out by the time log() returns.
 */
#include "engine/log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EngineFixture.hpp"

using namespace eng;

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test leaves the log as the other tests expect it.
struct LogRouting : ::testing::Test {
    // Runs before the member dir is destroyed, so the log file is closed while its folder still
    // exists.
    void TearDown() override {
        closeLogFile();
        setDebugToStderr(true);
        setLogToStderr(true);
    }
    TempDir dir;
};

}  // namespace

TEST_F(LogRouting, DebugLinesReachTheTerminalOnlyWhenAskedAndTheFileAlways) {
    const auto file = dir.path() / "debug.log";
    std::string why;
    ASSERT_TRUE(openLogFile(file, why)) << why;
    // With false the capture lets lines through to stderr, which this test needs to read there.
    LogCapture sink(false);
    for (bool verbose : {false, true}) {
        setDebugToStderr(verbose);
        ::testing::internal::CaptureStderr();
        log("a debug line");
        notice("a warning");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, verbose ? "a debug line\na warning\n" : "a warning\n") << "verbose " << verbose;
    }
    // The file and the sinks get every line, whatever reaches the terminal.
    EXPECT_EQ(fileText(file), "a debug line\na warning\na debug line\na warning\n");
    EXPECT_EQ(sink.lines().size(), 4u);
}

TEST_F(LogRouting, TheLastRunsFileAndAFullOneAreKeptAsOld) {
    const auto file = dir.path() / "debug.log";
    const auto old = dir.path() / "debug.log.old";
    LogCapture quiet;
    std::string why;
    ASSERT_TRUE(openLogFile(file, why)) << why;
    log("first run");
    ASSERT_TRUE(openLogFile(file, why, 20)) << why;
    EXPECT_EQ(fileText(old), "first run\n");
    log("second run, line 1");  // 19 bytes: under the limit
    log("second run, line 2");  // still goes in: the limit is looked at before a line
    log("second run, line 3");
    EXPECT_EQ(fileText(old), "second run, line 1\nsecond run, line 2\n");
    EXPECT_EQ(fileText(file), "second run, line 3\n");
}

TEST_F(LogRouting, AFileThatCannotBeWrittenSaysWhy) {
    std::string why;
    // The missing folder is not created; opening fails and why carries the system's reason.
    EXPECT_FALSE(openLogFile(dir.path() / "no-such-folder" / "debug.log", why));
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    LogCapture quiet;
    log("goes to the sinks still");
    EXPECT_TRUE(quiet.contains("goes to the sinks still"));
}
