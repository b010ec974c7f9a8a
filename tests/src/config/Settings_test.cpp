/*
 * Checks that settings and command-line flags take only well-formed values inside their range, and
 * that a bad settings file ends in a SettingsError with a usable message. Values reach the shared
 * Settings::current() by two ways, an override text "name=value" and a JSON file, while flags go
 * through static parsers that store nothing there. Since the settings outlive a test, the tests
 * that change them put the defaults back when they end. File faults are made for real in a
 * temporary folder, one after the other at the same path.
 */
#include "config/Settings.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "EngineFixture.hpp"

namespace {

namespace fs = std::filesystem;

// Works through its destructor, so the defaults come back even when a failed ASSERT leaves the
// test early.
struct SettingsReset {
    ~SettingsReset() { Settings::resetToDefaults(); }
};

// Every numeric setting and flag refuses what lies outside its range, and
// what is no finite number at all.
TEST(Settings, NumbersOutsideTheirRangeAreRefused) {
    SettingsReset reset;
    struct Case {
        const char* name;
        const char* value;
        bool ok;
    };
    // The rows run in order on the same settings. The time-out excludes 0 and includes 3600; 1e400
    // overflows a double, and 18446744073709551615 is 2^64 - 1, which would wrap to -1 in a signed
    // 64-bit number. An exponent is fine for a time-out ("1e1" is 10) but not for a port, which
    // must be plain digits.
    const Case settings[] = {
        {"http_timeout", "10", true},          {"http_timeout", "0.5", true},       {"http_timeout", "3600", true},
        {"http_timeout", "0", false},          {"http_timeout", "-5", false},       {"http_timeout", "nan", false},
        {"http_timeout", "inf", false},        {"http_timeout", "1e400", false},    {"http_timeout", "3601", false},
        {"http_connect_timeout", "3", true},   {"http_connect_timeout", "0", false}, {"http_connect_timeout", "-0.1", false},
        {"game_server_port", "6666", true},    {"game_server_port", "1", true},     {"game_server_port", "65535", true},
        {"game_server_port", "-1", false},     {"game_server_port", "0", false},    {"game_server_port", "65536", false},
        {"game_server_port", "18446744073709551615", false}, {"game_server_port", "80x", false},
        {"game_server_port", " 80", false},
        // Numbers are decimal: no hexadecimal, no leading zeros, no bare points or signs.
        {"http_timeout", "0x10", false},       {"http_timeout", "0x1p3", false},    {"http_timeout", "010", false},
        {"http_timeout", ".5", false},         {"http_timeout", "5.", false},       {"http_timeout", "+5", false},
        {"http_timeout", "1e1", true},         {"http_timeout", "2.5E-1", true},    {"http_timeout", "", false},
        {"game_server_port", "0x50", false},   {"game_server_port", "080", false},  {"game_server_port", "8e1", false},
        {"game_server_port", "80.0", false},
    };
    for (auto& c : settings) {
        std::string assignment = std::string(c.name) + "=" + c.value;
        if (c.ok) {
            EXPECT_NO_THROW(Settings::current().applyOverride(assignment)) << assignment;
        } else {
            try {
                Settings::current().applyOverride(assignment);
                ADD_FAILURE() << assignment << " accepted";
            } catch (const SettingsError& e) {
                // The message must name the setting, so that a user with several overrides can
                // find the bad one.
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            }
        }
    }
    // 65535 is the last port the table has accepted; the refused ones after it must have left it
    // alone.
    EXPECT_EQ(Settings::current().getInt("game_server_port"), 65535);

    EXPECT_DOUBLE_EQ(Settings::flagNumber("seconds", "2.5"), 2.5);
    EXPECT_EQ(Settings::flagInteger("seed", "9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Settings::flagSize("window", "100x200"), std::make_pair(100, 200));
    // Zero seconds is allowed here, unlike a zero time-out, and 1.7e17 is finite but still too
    // large. "0x10x640" could be read as a hexadecimal width or as 0 by 10 with a rest, so it is
    // refused as a whole.
    const Case flags[] = {
        {"seconds", "nan", false},  {"seconds", "-1", false},  {"seconds", "1.7e17", false}, {"seconds", "1e400", false},
        {"seconds", "0", true},     {"seed", "-1", false},     {"seed", "18446744073709551615", false},
        {"seed", "0x10", false},    {"window", "100x100junk", false}, {"window", "0x100", false},
        {"window", "100", false},   {"window", "99999x10", false},    {"window", "-5x10", false},
        {"seconds", "", false},     {"seconds", "0x1p3", false},      {"seconds", "08", false},
        {"seconds", "1e2", true},   {"seed", "", false},              {"seed", "1e2", false},
        {"seed", "01", false},      {"window", "", false},            {"window", "0x10x640", false},
        {"window", "0640x480", false},
    };
    for (auto& c : flags) {
        std::string f = c.name;
        // Picks the parser by the flag's name; a new flag in the table that is neither a size nor
        // an integer falls to flagNumber.
        auto check = [&] {
            if (f == "window") Settings::flagSize(f, c.value);
            else if (f == "seed") Settings::flagInteger(f, c.value);
            else Settings::flagNumber(f, c.value);
        };
        if (c.ok) {
            EXPECT_NO_THROW(check()) << f << " " << c.value;
        } else {
            try {
                check();
                ADD_FAILURE() << "--" << f << " " << c.value << " accepted";
            } catch (const SettingsError& e) {
                // Flags are named with their two dashes, as the user typed them, where settings
                // are named bare.
                EXPECT_NE(std::string(e.what()).find("--" + f), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(Settings::find("seconds"), nullptr) << "a flag is no setting";
    EXPECT_NE(Settings::helpText().find("http_timeout (default '10'): HTTP total time-out in seconds (more than 0 and at most 3600)"),
              std::string::npos)
        << Settings::helpText();
}

// Whatever stands at the settings file's place, the answer is a SettingsError
// naming the file and what is wrong, never a crash or an endless read.
TEST(Settings, EveryFaultReachingTheSettingsFileIsAClearError) {
    SettingsReset reset;
    TempDir dir;
    fs::path file = dir.path() / "settings.json";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
    };
    // Opening a FIFO without a writer would block and /dev/zero never ends, so the kind of file
    // has to be found out before reading. The 100000 brackets would exhaust the stack of a parser
    // that recurses without a limit. 1e400 already fails as JSON, while -5 is good JSON and fails
    // on the setting's range. The large port must appear in the message as written, not wrapped.
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, "is a folder"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is a FIFO"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "is a device"},
        {"a symlink loop", [&] { fs::create_symlink(file, file); }, "cannot be reached"},
        {"larger than the limit",
         [&] { std::ofstream(file) << "{\"log_server\": \"" << std::string(Settings::kMaxFileBytes, 'x') << "\"}"; },
         "is larger than"},
        {"nested deeply", [&] { std::ofstream(file) << std::string(100000, '[') << std::string(100000, ']'); },
         "levels deep"},
        {"a number out of range", [&] { std::ofstream(file) << "{\"http_timeout\": 1e400}"; }, "not valid JSON"},
        {"a range fault", [&] { std::ofstream(file) << "{\"http_timeout\": -5}"; }, "http_timeout"},
        {"a port beyond 64 bits", [&] { std::ofstream(file) << "{\"game_server_port\": 18446744073709551615}"; },
         "18446744073709551615"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the place for the next fault; remove_all deletes a link itself and not what it
        // points to, so /dev/zero is not touched.
        fs::remove_all(file);
        c.make();
        try {
            Settings::current().loadFileIfPresent(file);
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.said), std::string::npos) << what;
        }
    }
    fs::remove_all(file);
    EXPECT_NO_THROW(Settings::current().loadFileIfPresent(file)) << "an absent file is no fault";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(file) << "{\"http_timeout\": 2.5, \"game_server_port\": 80}";
    Settings::current().loadFileIfPresent(file);
    EXPECT_DOUBLE_EQ(Settings::current().getNumber("http_timeout"), 2.5);
    EXPECT_EQ(Settings::current().getInt("game_server_port"), 80);
}

TEST(Settings, AFolderThatCannotBeSearchedIsAClearError) {
    TempDir dir;
    fs::path folder = dir.path() / "dorivuraver";
    fs::create_directory(folder);
    std::ofstream(folder / "settings.json") << "{}";
    // Mode 0600 takes the search bit from the folder, so the path lookup itself fails although the
    // file in it is good. The superuser is exempt from that check, hence the other user. The
    // outcome comes back as text and is checked out here.
    std::string out = runAsOtherUser(
        [&] {
            ::chmod(folder.c_str(), 0600);
            try {
                Settings::current().loadFileIfPresent(folder / "settings.json");
                return std::string("accepted");
            } catch (const SettingsError& e) {
                return std::string(e.what());
            }
        },
        {dir.path()});
    ::chmod(folder.c_str(), 0755);
    EXPECT_NE(out.find("cannot be reached: Permission denied"), std::string::npos) << out;
    EXPECT_NE(out.find("settings.json"), std::string::npos) << out;
}

}  // namespace
