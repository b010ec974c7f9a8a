/*
 * Exercises the text console through its three entrances: execute for one line, submit for a queue
 * worked off as the game's frames pass, and scripts that run the game themselves. Each command
 * yields a one-line answer beginning with "ok" or "error". Waits and drags need game time, which
 * comes from a host in a scripted run and from the running loop for submitted commands. Window
 * commands go through hooks that a test can replace. A probe in the running scene shows what input
 * really arrived.
 */
#include "core/DebugConsole.hpp"

#include <gtest/gtest.h>

#include "ConsoleScript.hpp"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameFixture.hpp"

namespace {

namespace fs = std::filesystem;

// Records the touches and keys that reach the running scene.
struct InputProbe {
    std::vector<std::string> seen;
    eng::TouchListenerPtr touch = eng::EventListenerTouchOneByOne::create();
    eng::KeyListenerPtr keys = eng::EventListenerKeyboard::create();
    std::shared_ptr<eng::Node> node = eng::Node::create();
    explicit InputProbe(eng::Director& d) {
        auto at = [](const char* what, eng::Touch& t) {
            return eng::strfmt("%s %g %g", what, t.getLocation().x, t.getLocation().y);
        };
        touch->onTouchBegan = [this, at](eng::Touch& t) {
            seen.push_back(at("began", t));
            // Returning true takes the touch, so that its moves and its end are recorded here as
            // well.
            return true;
        };
        touch->onTouchMoved = [this, at](eng::Touch& t) { seen.push_back(at("moved", t)); };
        touch->onTouchEnded = [this, at](eng::Touch& t) { seen.push_back(at("ended", t)); };
        d.getEventDispatcher().addEventListenerWithFixedPriority(touch, -1);
        keys->onKeyReleased = [this](int k) { seen.push_back("key " + std::to_string(k)); };
        // The key listener is tied to this node, which therefore has to be in the running scene;
        // the frame run in SetUp makes sure there is one.
        d.getRunningScene()->addChild(node);
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, node.get());
    }
};

class Console : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        frames(1);  // the root scene runs
    }
    // Host and window hooks are static and outlast a test. The hooks capture a test's local
    // variables by reference and the host belongs to the fixture, so both are taken out before the
    // fixture goes.
    void TearDown() override {
        DebugConsole::setHost(nullptr);
        DebugConsole::setWindows({});
        GameFixture::TearDown();
    }
    std::string run(const std::string& line) { return DebugConsole::execute(line); }
    // Runs a script file, returning its exit code and what it printed.
    int script(const std::string& text, std::string& out) {
        return runConsoleScript(*host, dataDir->path() / "commands.txt", text, out);
    }
};

TEST_F(Console, BadLinesAnswerAnErrorAndChangeNothing) {
    InputProbe probe(director());
    uint64_t frame = director().frameCount();
    std::string before = prefs().getString("Single");
    // Covers wrong argument counts, malformed numbers, values out of range, unknown names and
    // empty parts of a widget path. The window is 1136 by 640, so touches at x 1137 or y 641 fall
    // just outside.
    const char* bad[] = {
        "",  "   ", "help me", "fly 1 2", "wait", "wait 1 2", "wait -1", "wait abc", "wait nan", "wait inf",
        "wait 0x10", "wait 1e400", "wait 99999", "touch 10", "touch 10 20 30", "touch -1 5", "touch 5 641",
        "touch 1137 5", "touch 1,5 2", "drag 0 0 10 10", "drag 0 0 10 10 -2", "drag 0 0 10 10 61", "key",
        "key home", "key back menu", "show", "show a b", "tap Menu", "pref", "pref a b", "windows x", "state now", "stats x",
        "quit now", "play", "play 0", "play 121", "play 1.5", "play 1004", "play -3", "play x", "play 1 2",
        "play 1e2", "play 01", "play 0x10", "play +5", "play 1.0", "wait 0x1p3", "wait 01", "touch 0x10 5",
        "tap Menu /Button_01", "tap Menu Panel//Button_01", "tap Menu Panel/",
        // Nothing received is ever run as code.
        "os.exit(1)", "print(\"x\")", "@hello", "require('x')", "rm -rf /", "$(reboot)",
    };
    for (const char* line : bad) {
        std::string a = run(line);
        EXPECT_TRUE(DebugConsole::isError(a)) << "'" << line << "' -> " << a;
        EXPECT_EQ(a.find('\n'), std::string::npos);
    }
    // Control characters and overlong arguments are refused even where the command itself is
    // known.
    EXPECT_TRUE(DebugConsole::isError(run(std::string("state\x01"))));
    EXPECT_TRUE(DebugConsole::isError(run("pref " + std::string(2000, 'k'))));
    EXPECT_TRUE(DebugConsole::isError(run("show bad\x7fname")));
    EXPECT_TRUE(probe.seen.empty());
    // No frame has run and no touch or key has arrived: a bad line is rejected before it has an
    // effect.
    EXPECT_EQ(director().frameCount(), frame);
    EXPECT_FALSE(director().isEnded());
    EXPECT_EQ(prefs().getString("Single"), before);
    EXPECT_EQ(run("fly"), "error: unknown command 'fly' (try help)");
    EXPECT_EQ(run("wait x"), "error: wait: SECONDS must be a number from 0 to 3600, got 'x'");
}

TEST_F(Console, InstantCommands) {
    InputProbe probe(director());
    EXPECT_EQ(run("touch 100 200"), "ok touch 100 200");
    EXPECT_EQ(run("key back"), "ok key back");
    EXPECT_EQ(run("key menu"), "ok key menu");
    // Tabs and extra blanks are evened out in the answer. A drag of 0 seconds needs no game time,
    // so it works without a host and makes a single move straight to its end.
    EXPECT_EQ(run(" drag\t0 0 30 40 0 "), "ok drag 0 0 30 40 0");
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"began 100 200", "ended 100 200", "key 6", "key 18", "began 0 0",
                                                    "moved 30 40", "ended 30 40"}));
    EXPECT_EQ(run("state").rfind("ok state scene frame ", 0), 0u) << run("state");
    prefs().setString("note", "two\nlines");
    prefs().setInteger("count", 42);
    // The line break is written as a backslash and an n, which keeps the answer on one line.
    EXPECT_EQ(run("pref note"), "ok pref note = two\\nlines");
    EXPECT_EQ(run("pref count"), "ok pref count = 42");
    EXPECT_EQ(run("pref nothing_here"), "ok pref nothing_here (absent)");
    // stats counts every node under the running scene, the probe's among them.
    long nodes = 0, armatures = -1, rss = 0;
    // sscanf returns the number of values it read, so 3 means the whole answer had the expected
    // form.
    ASSERT_EQ(std::sscanf(run("stats").c_str(), "ok stats nodes %ld armatures %ld rss %ld", &nodes, &armatures, &rss), 3)
        << run("stats");
    EXPECT_GE(nodes, 2);
    EXPECT_EQ(armatures, 0);
    EXPECT_GT(rss, 0);
    auto child = eng::Node::create();
    child->addChild(eng::Node::create());
    probe.node->addChild(child);
    // The child and its own child make two more nodes, so the count goes down the whole tree and
    // not just one level.
    EXPECT_EQ(run("stats").rfind("ok stats nodes " + std::to_string(nodes + 2) + " armatures 0 rss ", 0), 0u) << run("stats");
    EXPECT_EQ(run("help").rfind("ok commands:", 0), 0u);
    EXPECT_NE(run("help").find("play N"), std::string::npos);
    EXPECT_NE(run("help").find("tap NAME WIDGET|PATH"), std::string::npos);
    // Comes last, as it ends the director.
    EXPECT_EQ(run("quit"), "ok quit");
    EXPECT_TRUE(director().isEnded());
}

TEST_F(Console, WaitAndDragRunTheGameOnlyForAScriptedRun) {
    InputProbe probe(director());
    uint64_t frame = director().frameCount();
    // From inside the loop (no scripted host) time cannot pass.
    EXPECT_TRUE(DebugConsole::isError(run("wait 1")));
    EXPECT_TRUE(DebugConsole::isError(run("drag 0 0 10 10 1")));
    EXPECT_EQ(director().frameCount(), frame);
    EXPECT_TRUE(probe.seen.empty());

    DebugConsole::setHost(host.get());
    EXPECT_EQ(run("wait 0"), "ok wait 0 (time " + eng::strfmt("%.2f", director().totalTime()) + ")");
    EXPECT_EQ(run("wait 2").rfind("ok wait 2 (time ", 0), 0u);
    // 2 seconds at 60 frames a second are 120 frames; the wait of 0 before it ran none.
    EXPECT_EQ(director().frameCount(), frame + 120);
    // 0.05 seconds are 3 frames, so the 60 pixels are covered in moves of 20, and the count rises
    // from 120 to 123.
    EXPECT_EQ(run("drag 0 0 60 0 0.05").rfind("ok drag 0 0 60 0 0.05", 0), 0u);
    EXPECT_EQ(director().frameCount(), frame + 123);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"began 0 0", "moved 20 0", "moved 40 0", "moved 60 0", "ended 60 0"}));
}

TEST_F(Console, WindowCommandsNeedTheWindowManager) {
    DebugConsole::setWindows({});  // as if no window manager were hooked up
    for (const char* line : {"windows", "show Menu", "hide Menu", "tap Menu Button_16", "play 5"})
        EXPECT_TRUE(DebugConsole::isError(run(line))) << line;

    std::vector<std::string> shown;
    DebugConsole::Windows w;
    w.show = [&](const std::string& n) {
        // The hooks answer false for a name they do not know, which the console has to turn into
        // an error.
        if (n != "Menu" && n != "Shop") return false;
        shown.push_back(n);
        return true;
    };
    w.hide = [&](const std::string& n) { return std::erase(shown, n) > 0; };
    w.shown = [&] { return shown; };
    w.widgetCentre = [&](const std::string& win, const std::string& widget) -> std::optional<eng::Vec2> {
        if (win == "Menu" && widget == "Button_16" && !shown.empty()) return eng::Vec2(568, 40);
        // Lies far above the window's height of 640: the widget is found, but a tap there has to
        // be refused.
        if (win == "Menu" && widget == "Flying") return eng::Vec2(568, 1171);
        return std::nullopt;
    };
    w.play = [&](int level) { return level == 5; };
    DebugConsole::setWindows(w);
    InputProbe probe(director());
    EXPECT_EQ(run("play 5"), "ok play 5");
    // The number is well formed here; the refusal comes from the play hook, which knows level 5
    // alone.
    EXPECT_EQ(run("play 7"), "error: play: the game has no level 7");
    EXPECT_EQ(run("windows"), "ok windows (none)");
    EXPECT_EQ(run("show Menu"), "ok show Menu");
    EXPECT_EQ(run("show Shop"), "ok show Shop");
    EXPECT_EQ(run("show Nowhere"), "error: show: no window named Nowhere");
    EXPECT_EQ(run("windows"), "ok windows Menu Shop");
    EXPECT_EQ(run("tap Menu Button_16"), "ok tap Menu Button_16 at 568 40");
    EXPECT_EQ(run("tap Menu Button_99"), "error: tap: no widget Button_99 in a shown window Menu");
    EXPECT_TRUE(DebugConsole::isError(run("tap Menu Flying")));
    EXPECT_EQ(run("hide Shop"), "ok hide Shop");
    EXPECT_EQ(run("windows"), "ok windows Menu");
    // Only the successful tap has produced a touch; the missing and the off-screen widget sent
    // nothing.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"began 568 40", "ended 568 40"}));
}

TEST_F(Console, SubmittedCommandsRunInOrderAndTimedOnesAnswerLater) {
    InputProbe probe(director());
    std::vector<std::string> answers;
    auto reply = [&](const std::string& a) { answers.push_back(a); };
    DebugConsole::submit("touch 1 1", reply);
    DebugConsole::submit("wait 1", reply);
    DebugConsole::submit("touch 2 2", reply);
    DebugConsole::submit("nonsense", reply);
    DebugConsole::submit("drag 0 0 10 0 0.5", reply);
    DebugConsole::submit("state", reply);
    // The first touch is answered inside submit because nothing is queued before it; the wait then
    // holds back everything after it.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "ok touch 1 1");
    seconds(0.9);
    EXPECT_EQ(answers.size(), 1u);
    seconds(0.2);
    // At about 1.1 seconds the wait is over, and the instant commands behind it run up to the
    // drag, which takes time again. The unknown command answers its error and the queue goes on,
    // where a script would stop.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1].rfind("ok wait 1 (time ", 0), 0u);
    EXPECT_EQ(answers[2], "ok touch 2 2");
    EXPECT_EQ(answers[3], "error: unknown command 'nonsense' (try help)");
    seconds(0.6);
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[4].rfind("ok drag 0 0 10 0 0.5", 0), 0u);
    EXPECT_EQ(answers[5].rfind("ok state scene", 0), 0u);
    EXPECT_EQ(probe.seen.front(), "began 1 1");
    EXPECT_EQ(probe.seen[2], "began 2 2");
    // Each touch leaves two entries, began and ended, so the drag starts at index 4.
    EXPECT_EQ(probe.seen[4], "began 0 0");
    EXPECT_EQ(probe.seen.back(), "ended 10 0");
}

TEST_F(Console, ScriptsPrintEachAnswerAndStopAtTheFirstError) {
    std::string out;
    EXPECT_EQ(script("# a comment\n\nstate\nwait 0.5\npref first\ntouch 10 10\nkey back\n", out), 0);
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);) got.push_back(l);
    // Seven lines give five answers, as the comment and the blank line give none.
    ASSERT_EQ(got.size(), 5u) << out;
    EXPECT_EQ(got[0].rfind("ok state scene", 0), 0u);
    EXPECT_EQ(got[1].rfind("ok wait 0.5", 0), 0u);
    EXPECT_EQ(got[2], "ok pref first = 1");
    EXPECT_EQ(got[3], "ok touch 10 10");
    EXPECT_EQ(got[4], "ok key back");

    uint64_t frame = director().frameCount();
    EXPECT_EQ(script("wait 0.1\nbogus 1\nwait 5\n", out), 1);
    // 0.1 seconds are 6 frames; the wait of 5 seconds after the error would have added 300.
    EXPECT_EQ(director().frameCount(), frame + 6) << "nothing after the error runs";
    EXPECT_EQ(out.substr(out.rfind("error")), "error: unknown command 'bogus' (try help)\n");

    // A quit also ends the script early, but as a success.
    EXPECT_EQ(script("quit\nwait 5\n", out), 0);
    EXPECT_EQ(out, "ok quit\n");
    EXPECT_TRUE(director().isEnded());

    std::stringstream buf;
    // runScript prints to std::cout, so its buffer is swapped for the call and put back before the
    // checks.
    auto* old = std::cout.rdbuf(buf.rdbuf());
    EXPECT_EQ(runScript(*host, (dataDir->path() / "missing.txt").string()), 1);
    std::cout.rdbuf(old);
    EXPECT_EQ(buf.str().rfind("error: the script ", 0), 0u);
}

// A scripted run's game time is the sum of its waits, to the frame, however
// short each wait is.
TEST_F(Console, ShortWaitsAddUpInAScriptedRun) {
    struct Case {
        const char* name;
        int count;
        const char* line;
        uint64_t frames;
    };
    // A wait of 0.01 s is 0.6 of a frame. Rounding each one up or to the nearest would give 100
    // frames for 100 waits and rounding down none, so the fraction has to be carried from one wait
    // to the next; 0.005 s * 30 = 0.15 s is 9 frames in the same way.
    const Case cases[] = {
        {"100 waits of 0.01 s", 100, "wait 0.01", 60},
        {"60 waits of one frame", 60, "wait 0.0166666666667", 60},
        {"7 waits of 0.1 s", 7, "wait 0.1", 42},
        {"30 waits of 0.005 s", 30, "wait 0.005", 9},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int i = 0; i < c.count; ++i) text += std::string(c.line) + "\n";
        uint64_t frame = director().frameCount();
        std::string out;
        EXPECT_EQ(script(text, out), 0) << out;
        EXPECT_EQ(director().frameCount() - frame, c.frames);
    }
}

TEST_F(Console, ShortWaitsAddUpOnTheRemoteConsole) {
    std::vector<std::string> answers;
    for (int i = 0; i < 100; ++i) DebugConsole::submit("wait 0.01", [&](const std::string& a) { answers.push_back(a); });
    // The limit of 200 frames ends the loop below if the queue should stall. One frame per wait
    // would show as about 100 instead of 60.
    uint64_t frame = director().frameCount();
    while (answers.size() < 100 && director().frameCount() < frame + 200) frames(1);
    EXPECT_EQ(answers.size(), 100u);
    EXPECT_NEAR(double(director().frameCount() - frame), 60.0, 1.0) << "one second of game time in all";
}

TEST_F(Console, AWidgetWithNoFinitePositionIsOffTheScreen) {
    DebugConsole::Windows w;
    w.widgetCentre = [](const std::string&, const std::string& widget) -> std::optional<eng::Vec2> {
        // Comparisons with NaN are false, so a test that only asks whether a point lies beyond an
        // edge would let it through as on the screen.
        float nan = std::nanf(""), inf = INFINITY;
        if (widget == "NaN") return eng::Vec2(nan, nan);
        if (widget == "Inf") return eng::Vec2(inf, 10);
        return eng::Vec2(10, -inf);
    };
    DebugConsole::setWindows(w);
    InputProbe probe(director());
    for (const char* widget : {"NaN", "Inf", "MinusInf"}) {
        std::string answer = run(std::string("tap Menu ") + widget);
        EXPECT_TRUE(DebugConsole::isError(answer)) << answer;
        EXPECT_NE(answer.find("off the screen"), std::string::npos) << answer;
    }
    EXPECT_TRUE(probe.seen.empty());
}

TEST_F(Console, ScriptFilesAreReadWithLimits) {
    std::string out;
    // The mark would otherwise become part of the first word and make it an unknown command; the
    // carriage return of a Windows line end has to go as well.
    EXPECT_EQ(script("\xEF\xBB\xBFstate\r\nstate\n", out), 0) << "a byte-order mark is skipped: " << out;
    EXPECT_EQ(out.rfind("ok state scene", 0), 0u) << out;

    // The good first line runs and the overlong second one stops the script, with its line number
    // in the message.
    EXPECT_EQ(script("state\n" + std::string(300000, 'a') + "\nstate\n", out), 1);
    EXPECT_NE(out.find("line 2: a line is longer than 1024 characters"), std::string::npos) << out;

    fs::path fifo = dataDir->path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string file;
        const char* said;
    };
    // As with the settings file, opening the FIFO could block and reading the device would never
    // end, so each has to be refused by its kind.
    for (const Case& c : {Case{fifo.string(), "is a FIFO"}, Case{"/dev/zero", "is a device"},
                          Case{dataDir->path().string(), "is a folder"}}) {
        std::stringstream buf;
        auto* old = std::cout.rdbuf(buf.rdbuf());
        EXPECT_EQ(runScript(*host, c.file), 1) << c.file;
        std::cout.rdbuf(old);
        EXPECT_NE(buf.str().find(c.said), std::string::npos) << buf.str();
    }
}

}  // namespace
