/*
 * Runs one-line text commands against the live game: input, windows, battle, state and
 * screenshots. parse() checks a whole line into a Command before anything happens, and instant()
 * carries out what can answer at once. Commands with a duration go two ways: a script drives its
 * host frame by frame in stepped(), while a remote line, already inside the loop, is queued by
 * submit(), scheduled by startTimed() and answered later. Both ways share the one State behind
 * st(), which also holds the window and battle calls that other code plugs in.
 */
#include "core/DebugConsole.hpp"

#include <charconv>
#include <cmath>
#include <deque>
#include <fstream>
#include <iostream>

#include "GameStateManager.hpp"
#include "core/GameWorld.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/host.hpp"
#include "engine/platform.hpp"
#include "engine/lifetime.hpp"
#include "utils/Decimal.hpp"

namespace {

constexpr size_t kMaxLine = kMaxScriptLine;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxKey = 128;
constexpr double kMaxWait = 3600;
constexpr double kMaxDrag = 60;
constexpr int kTouchId = 0;
// The held touch of press/release is a second finger, so a drag can aim while it holds.
constexpr int kHeldTouchId = 1;
// Backdrop points: the battlefields are 2048 by 1024; a little beyond is
// allowed (the backdrop stops at its edges), nothing absurd.
constexpr double kMaxBackdrop = 10000;

const char* kHelp =
    "ok commands: wait SECONDS | touch X Y | drag X1 Y1 X2 Y2 SECONDS | key back|menu | show NAME | hide NAME | "
    "tap NAME WIDGET|PATH | play N | press X Y|NAME WIDGET | release | aim X Y | battle | monsters | windows | "
    "pref KEY | state | stats | screenshot FILE | quit | help";

struct Pending {
    std::string line;
    DebugConsole::Reply reply;
};

struct State {
    // runScript() sets this for the length of a script, and stepped() drives it. The screen below
    // serves screenshots alone, when there is no host.
    eng::FrameHost* host = nullptr;
    eng::FrameHost* screen = nullptr;
    // True while stepped() drives frames, so a timed command issued from within one of them is
    // refused and does not drive the host a second time.
    bool stepping = false;
    // Game time asked for by timed commands and not yet run (it may be below
    // zero after a drag rounded up to a whole frame).
    double owed = 0;
    // The remote console's: the game time its last wait ends at, and the
    // frame in which it ended.
    double waitUntil = 0;
    // The largest value stands for no wait having ended yet, since no frame count gets that far.
    uint64_t waitFrame = UINT64_MAX;
    DebugConsole::Windows windows;
    DebugConsole::Battle battle;
    // The touch held by press, until release (its engine: a new run holds nothing).
    std::optional<eng::Vec2> held;
    std::weak_ptr<const void> heldLife;
    // The remote console's queue (commands from inside the loop).
    std::deque<Pending> queue;
    // Set from the start of a timed command until it ends. pump() takes no further line meanwhile,
    // which keeps the answers in the order of the lines.
    bool busy = false;
    eng::ScheduleId schedule = 0;
    std::weak_ptr<const void> engineLife;
};
State& st() {
    static State s;
    return s;
}

// A parsed, checked command: nothing runs before every argument is known good.
struct Command {
    std::string name;
    double seconds = 0;
    eng::Vec2 a, b;
    int key = 0;
    int level = 0;
    std::string s1, s2;
};

// Gives up to six significant digits without trailing zeros, so 2.50 is echoed as 2.5.
std::string num(double v) { return eng::strfmt("%g", v); }

bool parseNumber(const std::string& s, double& out) { return decimal::number(s, out) == decimal::Read::Ok; }

bool validName(const std::string& s, size_t max);

// A picture file named by a script: a relative path to a .png that stays below
// the working folder (no "..", no absolute path).
bool validPictureFile(const std::string& s) {
    // Backslashes are refused because Windows takes them as separators, while the split below
    // looks at '/' alone.
    if (!validName(s, 240) || s.front() == '/' || s.find('\\') != std::string::npos) return false;
    // Five characters is the least that leaves a name before ".png", and the test keeps size() - 4
    // from wrapping below zero.
    if (s.size() < 5 || s.compare(s.size() - 4, 4, ".png") != 0) return false;
    size_t i = 0;
    // Walks the parts between the slashes: "shots/a.png" gives "shots" and "a.png", after which i
    // is size() + 1 and the loop ends. "a//b.png" fails on its empty part and "a/../b.png" on the
    // "..".
    while (i <= s.size()) {
        size_t j = s.find('/', i);
        if (j == std::string::npos) j = s.size();
        std::string part = s.substr(i, j - i);
        if (part == ".." || part.empty()) return false;
        i = j + 1;
    }
    return true;
}

bool validName(const std::string& s, size_t max) {
    if (s.empty() || s.size() > max) return false;
    // Read as unsigned, the bytes of UTF-8 letters lie above 0x7f and pass; as signed values they
    // would be negative and fall under the blank test.
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// A widget of a layout: a name, or a path of child names from the layout's
// root ("Panel/ImageView_bg/Button_01") with no empty step.
bool validWidget(const std::string& s) {
    if (s.find('/') == std::string::npos) return validName(s, kMaxName);
    // A path may hold several names and so gets the longer limit of 128. An empty step shows as a
    // leading, trailing or doubled slash.
    if (!validName(s, kMaxKey) || s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos) return false;
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        // A run of blanks separates like a single one, and blanks at the end add nothing, so no
        // word is ever empty. runScript() relies on that when it reads the first character of a
        // word.
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

// The parse: a command, or an error line in `error`.
Command parse(const std::string& line, std::string& error) {
    // On an error the command comes back partly filled, so callers must look at the error before
    // they use it.
    Command c;
    if (line.size() > kMaxLine) {
        error = "error: the line is longer than " + std::to_string(kMaxLine) + " characters";
        return c;
    }
    // Checked before the split, so a tab still counts as a separator while a line break or a zero
    // byte refuses the whole line.
    for (unsigned char ch : line)
        if ((ch < 0x20 && ch != '\t') || ch == 0x7f) {
            error = "error: the line holds control characters";
            return c;
        }
    auto w = words(line);
    if (w.empty()) {
        error = "error: empty command (try help)";
        return c;
    }
    c.name = w[0];
    // The command itself is w[0], so "touch 10 20" has three words and matches n = 2. The branches
    // below read w[1] and beyond only after this check or a size test of their own.
    auto args = [&](size_t n, const char* usage) {
        if (w.size() - 1 == n) return true;
        error = "error: " + c.name + ": expects " + usage;
        return false;
    };
    auto number = [&](size_t i, double lo, double hi, const char* what, double& out) {
        // The test passes only if both comparisons hold, which a NaN would fail too.
        if (parseNumber(w[i], out) && out >= lo && out <= hi) return true;
        error = "error: " + c.name + ": " + what + " must be a number from " + num(lo) + " to " + num(hi) + ", got '" +
                w[i] + "'";
        return false;
    };
    // Without an engine a fixed size stands in, so a line can still be checked; execute() and
    // submit() then answer that the game is not running.
    eng::Size win = eng::Engine::hasCurrent() ? eng::director().getWinSize() : eng::Size(1136, 640);
    // Reads the words i and i + 1. The window's edges count as inside, and p is written only when
    // both numbers are good.
    auto point = [&](size_t i, eng::Vec2& p) {
        double x, y;
        if (!number(i, 0, win.width, "X", x) || !number(i + 1, 0, win.height, "Y", y)) return false;
        p = eng::Vec2(float(x), float(y));
        return true;
    };
    auto name = [&](size_t i, size_t max, const char* what, std::string& out) {
        if (validName(w[i], max)) {
            out = w[i];
            return true;
        }
        error = "error: " + c.name + ": " + what + " is not a valid name";
        return false;
    };

    if (c.name == "wait") {
        // The helpers write the error themselves, so the result of the last one in a branch can be
        // ignored.
        if (args(1, "SECONDS")) number(1, 0, kMaxWait, "SECONDS", c.seconds);
    } else if (c.name == "touch") {
        if (args(2, "X Y")) point(1, c.a);
    } else if (c.name == "drag") {
        if (args(5, "X1 Y1 X2 Y2 SECONDS") && point(1, c.a) && point(3, c.b)) number(5, 0, kMaxDrag, "SECONDS", c.seconds);
    } else if (c.name == "key") {
        if (args(1, "back or menu")) {
            if (w[1] == "back") c.key = eng::KeyCode::Back;
            else if (w[1] == "menu") c.key = eng::KeyCode::Menu;
            else error = "error: key: expects back or menu, got '" + w[1] + "'";
            c.s1 = w[1];
        }
    } else if (c.name == "show" || c.name == "hide") {
        if (args(1, "NAME")) name(1, kMaxName, "NAME", c.s1);
    } else if (c.name == "tap") {
        if (args(2, "NAME WIDGET") && name(1, kMaxName, "NAME", c.s1)) {
            if (validWidget(w[2])) c.s2 = w[2];
            else error = "error: tap: WIDGET is neither a name nor a path of names like Panel/Button_01";
        }
    } else if (c.name == "play") {
        // A campaign level or the endless stage, as the chapter map opens them.
        long long n = 0;
        if (args(1, "N")) {
            if (decimal::whole(w[1], n) == decimal::Read::Ok && ((n >= 1 && n <= 120) || n == 9001))
                c.level = int(n);
            else
                error = "error: play: N must be a campaign level 1 to 120 or 9001 (the endless stage), got '" + w[1] +
                        "'";
        }
    } else if (c.name == "press") {
        // Two numbers are a point; anything else a window and its widget.
        double x, y;
        // Both words must read as numbers: "press 100 200" is a point, while "press 100 Button_01"
        // looks for a widget in a window named 100.
        if (w.size() == 3 && parseNumber(w[1], x) && parseNumber(w[2], y)) {
            // An empty s1 tells instant() to press at the point in a.
            c.s1.clear();
            point(1, c.a);
        } else if (args(2, "X Y or NAME WIDGET") && name(1, kMaxName, "NAME", c.s1)) {
            if (validWidget(w[2])) c.s2 = w[2];
            else error = "error: press: WIDGET is neither a name nor a path of names like Panel/Button_01";
        }
    } else if (c.name == "aim") {
        double x = 0, y = 0;
        if (args(2, "X Y") && number(1, -kMaxBackdrop, kMaxBackdrop, "X", x) &&
            number(2, -kMaxBackdrop, kMaxBackdrop, "Y", y))
            c.a = eng::Vec2(float(x), float(y));
    } else if (c.name == "release" || c.name == "battle" || c.name == "monsters") {
        args(0, "no argument");
    } else if (c.name == "pref") {
        if (args(1, "KEY")) name(1, kMaxKey, "KEY", c.s1);
    } else if (c.name == "screenshot") {
        if (args(1, "FILE")) {
            if (validPictureFile(w[1])) c.s1 = w[1];
            else error = "error: screenshot: FILE must be a relative path to a PNG picture below the working folder";
        }
    } else if (c.name == "windows" || c.name == "state" || c.name == "stats" || c.name == "quit" ||
               c.name == "help") {
        args(0, "no argument");
    } else {
        // The word is echoed only if it passes as a name of at most 64 characters; otherwise a "?"
        // stands in for it.
        error = "error: unknown command '" + (validName(c.name, kMaxName) ? c.name : std::string("?")) + "' (try help)";
    }
    return c;
}

// "wait 0" and a drag of 0 seconds do not count, so they go to instant() and need no host to run
// the game on.
bool takesTime(const Command& c) { return (c.name == "wait" || c.name == "drag") && c.seconds > 0; }

void touch(eng::TouchPhase phase, eng::Vec2 p) { eng::director().getEventDispatcher().dispatchTouch(phase, kTouchId, p); }

std::string stateLine() {
    std::string s = "none";
    if (GameStateManager::exists())
        if (auto& cur = GameStateManager::instance().get_state()) s = *cur;
    auto& d = eng::director();
    return "ok state " + s + " frame " + std::to_string(d.frameCount()) + " time " + eng::strfmt("%.2f", d.totalTime()) +
           (d.isEnded() ? " ended" : "");
}

// Keeps a stored value on one line of the answer: a line break becomes a backslash and an n, and
// the byte 7 becomes \x07. A backslash already in the value is passed on as it is.
std::string oneLine(const std::string& v) {
    std::string out;
    for (unsigned char ch : v) {
        if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else if (ch < 0x20 || ch == 0x7f) out += eng::strfmt("\\x%02x", ch);
        else out += char(ch);
    }
    return out;
}

// Counts the node itself as well, so a scene without children gives 1.
size_t nodesUnder(const eng::Node& n) {
    size_t count = 1;
    for (auto& c : n.getChildren()) count += nodesUnder(*c);
    return count;
}

std::string statsLine() {
    auto* scene = eng::director().getRunningScene();
    return "ok stats nodes " + std::to_string(scene ? nodesUnder(*scene) : 0) + " armatures " +
           std::to_string(GameWorld::armatures().size()) + " rss " + std::to_string(eng::residentMemory().currentKiB);
}

// Every command that answers at once (timed ones with no duration included).
std::string instant(const Command& c) {
    auto& w = st().windows;
    if (c.name == "help") return kHelp;
    if (c.name == "state") return stateLine();
    if (c.name == "stats") return statsLine();
    if (c.name == "quit") {
        eng::director().end();
        return "ok quit";
    }
    if (c.name == "screenshot") {
        eng::FrameHost* h = st().host ? st().host : st().screen;
        // A run that draws nothing still answers ok, so a script with screenshots in it can go on
        // without a window.
        if (!h || h->isHeadless()) return "ok screenshot " + c.s1 + " skipped (this run draws nothing)";
        if (!h->saveScreenshot(c.s1)) return "error: screenshot: could not write " + c.s1;
        return "ok screenshot " + c.s1;
    }
    if (c.name == "wait") return "ok wait 0 (time " + eng::strfmt("%.2f", eng::director().totalTime()) + ")";
    if (c.name == "touch") {
        touch(eng::TouchPhase::Began, c.a);
        touch(eng::TouchPhase::Ended, c.a);
        return "ok touch " + num(c.a.x) + " " + num(c.a.y);
    }
    if (c.name == "drag") {
        // The move comes before the end so that the finger travels to b while still down; all
        // three phases go out within this one call.
        touch(eng::TouchPhase::Began, c.a);
        touch(eng::TouchPhase::Moved, c.b);
        touch(eng::TouchPhase::Ended, c.b);
        return "ok drag " + num(c.a.x) + " " + num(c.a.y) + " " + num(c.b.x) + " " + num(c.b.y) + " 0";
    }
    if (c.name == "key") {
        auto& ev = eng::director().getEventDispatcher();
        ev.dispatchKey(c.key, true);
        ev.dispatchKey(c.key, false);
        return "ok key " + c.s1;
    }
    if (c.name == "pref") {
        auto& p = eng::engine().prefs();
        // Tells a key that was never stored from one that holds an empty text.
        if (!p.has(c.s1)) return "ok pref " + c.s1 + " (absent)";
        return "ok pref " + c.s1 + " = " + oneLine(p.getString(c.s1));
    }
    if (c.name == "windows") {
        // The window and battle calls may be unset. They are tested before use here and below,
        // since calling an empty std::function throws.
        if (!w.shown) return "error: windows: the window manager gives no window list in this build";
        std::string line = "ok windows";
        auto shown = w.shown();
        if (shown.empty()) line += " (none)";
        for (auto& n : shown) line += " " + n;
        return line;
    }
    if (c.name == "show" || c.name == "hide") {
        auto& fn = c.name == "show" ? w.show : w.hide;
        if (!fn) return "error: " + c.name + ": the window manager cannot be driven in this build";
        if (!fn(c.s1)) return "error: " + c.name + ": no window named " + c.s1;
        return "ok " + c.name + " " + c.s1;
    }
    if (c.name == "play") {
        if (!w.play) return "error: play: the levels cannot be opened in this build";
        if (!w.play(c.level)) return "error: play: the game has no level " + std::to_string(c.level);
        return "ok play " + std::to_string(c.level);
    }
    if (c.name == "press") {
        auto& s = st();
        if (s.held && !s.heldLife.expired())
            return "error: press: a touch is already held at " + num(s.held->x) + " " + num(s.held->y) +
                   "; release it first";
        eng::Vec2 at = c.a;
        if (!c.s1.empty()) {
            if (!w.widgetCentre) return "error: press: the window manager cannot be driven in this build";
            auto centre = w.widgetCentre(c.s1, c.s2);
            if (!centre) return "error: press: no widget " + c.s2 + " in a shown window " + c.s1;
            eng::Size win = eng::director().getWinSize();
            // The finite test is needed besides the bounds: a NaN compares false with each of them
            // and would pass for a point on the screen.
            if (!std::isfinite(centre->x) || !std::isfinite(centre->y) || centre->x < 0 || centre->y < 0 ||
                centre->x > win.width || centre->y > win.height)
                return "error: press: " + c.s1 + " " + c.s2 + " is off the screen";
            at = *centre;
        }
        // Recorded before the touch goes out, so a release issued by a handler of that touch
        // already finds it.
        s.held = at;
        s.heldLife = eng::engineLifetime();
        eng::director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Began, kHeldTouchId, at);
        return "ok press " + (c.s1.empty() ? "" : c.s1 + " " + c.s2 + " ") + "at " + num(at.x) + " " + num(at.y);
    }
    if (c.name == "release") {
        auto& s = st();
        if (!s.held || s.heldLife.expired()) {
            s.held.reset();
            return "error: release: no touch is held (press first)";
        }
        const eng::Vec2 at = *s.held;
        // Cleared before the touch is sent: if a handler throws, guarded() turns that into an
        // error and the finger no longer counts as held. It lifts where it went down, as drags
        // move the other finger.
        s.held.reset();
        eng::director().getEventDispatcher().dispatchTouch(eng::TouchPhase::Ended, kHeldTouchId, at);
        return "ok release at " + num(at.x) + " " + num(at.y);
    }
    if (c.name == "battle") {
        auto& b = st().battle;
        return "ok battle " + (b.status ? b.status() : std::string("none"));
    }
    if (c.name == "monsters") {
        auto& b = st().battle;
        std::vector<std::string> lines = b.monsters ? b.monsters() : std::vector<std::string>{};
        // The count comes first because the answer spans several lines, one for each monster after
        // this one.
        std::string out = "ok monsters " + std::to_string(lines.size());
        for (auto& l : lines) out += "\n" + l;
        return out;
    }
    if (c.name == "aim") {
        auto& b = st().battle;
        if (!b.aim) return "error: aim: the battle cannot be steered in this build";
        auto reached = b.aim(c.a);
        if (!reached) return "error: aim: no battle is in progress";
        return "ok aim " + num(c.a.x) + " " + num(c.a.y) + " reached " + eng::strfmt("%.1f %.1f", reached->x, reached->y);
    }
    if (c.name == "tap") {
        if (!w.widgetCentre) return "error: tap: the window manager cannot be driven in this build";
        auto at = w.widgetCentre(c.s1, c.s2);
        if (!at) return "error: tap: no widget " + c.s2 + " in a shown window " + c.s1;
        eng::Size win = eng::director().getWinSize();
        if (!std::isfinite(at->x) || !std::isfinite(at->y))
            return "error: tap: " + c.s1 + " " + c.s2 + " is off the screen (it has no finite position)";
        if (at->x < 0 || at->y < 0 || at->x > win.width || at->y > win.height)
            return "error: tap: " + c.s1 + " " + c.s2 + " is off the screen at " + num(at->x) + " " + num(at->y) +
                   " (still moving in?)";
        touch(eng::TouchPhase::Began, *at);
        touch(eng::TouchPhase::Ended, *at);
        return "ok tap " + c.s1 + " " + c.s2 + " at " + num(at->x) + " " + num(at->y);
    }
    return "error: unknown command";
}

// t runs from 0 at a to 1 at b; halfway between x 100 and x 300 is 200. The sum is done in double
// and narrowed at the end.
eng::Vec2 lerp(eng::Vec2 a, eng::Vec2 b, double t) {
    return eng::Vec2(float(a.x + (b.x - a.x) * t), float(a.y + (b.y - a.y) * t));
}

std::string timedAnswer(const Command& c) {
    std::string t = " (time " + eng::strfmt("%.2f", eng::director().totalTime()) + ")";
    if (c.name == "wait") return "ok wait " + num(c.seconds) + t;
    return "ok drag " + num(c.a.x) + " " + num(c.a.y) + " " + num(c.b.x) + " " + num(c.b.y) + " " + num(c.seconds) + t;
}

// A timed command on the host of a scripted run.
std::string stepped(const Command& c) {
    auto& s = st();
    s.stepping = true;
    // Clears the flag on every way out, an exception from a frame included; left set, it would
    // have all later timed commands refused.
    struct Reset {
        ~Reset() { st().stepping = false; }
    } reset;
    auto& d = eng::director();
    const double frame = s.host->frameTime();
    s.owed += c.seconds;
    if (c.name == "wait") {
        // Whole frames of what is owed; the rest is kept for the next command.
        long frames = long(std::floor(s.owed / frame + 1e-6));
        if (frames > 0) s.host->runFor(double(frames) * frame);
        s.owed -= double(frames) * frame;
    } else {
        touch(eng::TouchPhase::Began, c.a);
        // A drag rounds to the nearest frame and takes at least one, so the finger is seen moving.
        // With nothing owed, a drag of 0.001 s at 1/60 s a frame leaves about -0.016 owed, and a
        // wait of 0.1 after it runs 5 frames, not 6.
        long frames = std::max(1L, long(std::lround(s.owed / frame)));
        s.owed -= double(frames) * frame;
        for (long i = 1; i <= frames && !d.isEnded(); ++i) {
            s.host->step();
            // Moving after the step makes the last round land exactly on b: over four frames the
            // finger goes a quarter of the way each time.
            touch(eng::TouchPhase::Moved, lerp(c.a, c.b, double(i) / double(frames)));
        }
        // Sent also when the game ended halfway, so the finger does not stay down.
        touch(eng::TouchPhase::Ended, c.b);
    }
    return timedAnswer(c) + (d.isEnded() ? " ended" : "");
}

// Turns an exception from the game into an error answer, so a failing command does not unwind
// through the frame loop or the script reader.
std::string guarded(const std::function<std::string()>& fn, const std::string& name) {
    try {
        return fn();
    } catch (const std::exception& e) {
        return "error: " + name + ": " + e.what();
    }
}

// Declared ahead because finishTimed() and pump() lead to each other.
void pump();

void finishTimed(const std::string& answer, const DebugConsole::Reply& reply) {
    auto& s = st();
    if (s.schedule && !s.engineLife.expired()) eng::director().getScheduler().unschedule(s.schedule);
    s.schedule = 0;
    // Cleared before the reply, since the reply may submit another line, and that line must be
    // free to start. The pump() afterwards takes up what queued meanwhile.
    s.busy = false;
    if (reply) reply(answer);
    pump();
}

// Starts a timed command inside the loop; it answers through reply later.
void startTimed(const Command& c, DebugConsole::Reply reply) {
    auto& s = st();
    s.busy = true;
    // Noted before anything is scheduled, so that submit() and finishTimed() can tell when the
    // schedule has gone with its engine.
    s.engineLife = eng::engineLifetime();
    auto& sched = eng::director().getScheduler();
    if (c.name == "wait") {
        // Waits add up in game time: each ends when the game reaches the end of
        // the one before plus its own length, so short waits are not rounded up
        // to a frame each.
        auto& d = eng::director();
        const double now = d.totalTime();
        // A wait queued behind one that ended this frame starts where that one ended.
        const double base = s.waitFrame == d.frameCount() ? s.waitUntil : now;
        // Take frames of 0.016 s and three queued waits of 0.01 from time 0. The first ends at
        // 0.01 and is noticed at 0.016; the second counts from 0.01 to 0.02 and is noticed at
        // 0.032; the third ends at 0.03, which has passed by then, so it answers at once.
        s.waitUntil = base + c.seconds;
        if (s.waitUntil <= now + 1e-9) {
            // Noting the frame here too lets the chain go on: a further wait in this frame again
            // counts from waitUntil and not from now.
            s.waitFrame = d.frameCount();
            // No pump() is needed on this way out: the loop in pump() made this call and goes on
            // once busy is false.
            s.busy = false;
            if (reply) reply(timedAnswer(c));
            return;
        }
        const double until = s.waitUntil;
        s.schedule = sched.schedule(
            [c, reply, until](float) {
                auto& dir = eng::director();
                // The margin keeps a total that rounding left a hair short of the end from costing
                // one more frame.
                if (dir.totalTime() + 1e-9 < until) return;
                st().waitFrame = dir.frameCount();
                finishTimed(timedAnswer(c), reply);
            },
            0);
        return;
    }
    touch(eng::TouchPhase::Began, c.a);
    // Held by shared pointer so that copies of the callback add to the same count; a plain
    // captured value could not be changed in this lambda either.
    auto elapsed = std::make_shared<double>(0);
    s.schedule = sched.schedule(
        [c, reply, elapsed](float dt) {
            *elapsed += dt;
            if (*elapsed + 1e-9 < c.seconds) {
                // takesTime() lets only durations above zero come here, so the divisor is not
                // zero.
                touch(eng::TouchPhase::Moved, lerp(c.a, c.b, *elapsed / c.seconds));
                return;
            }
            // The last frame mostly overshoots the duration, so the finger is put on b itself and
            // not on a point beyond it.
            touch(eng::TouchPhase::Moved, c.b);
            touch(eng::TouchPhase::Ended, c.b);
            finishTimed(timedAnswer(c), reply);
        },
        0);
}

void pump() {
    auto& s = st();
    // Runs the queued lines in order until one takes time; finishTimed() calls again when that one
    // is done. A line that fails to parse is answered and the queue goes on, whereas a script
    // stops at its first error.
    while (!s.busy && !s.queue.empty()) {
        // Taken off the queue before it runs, because a reply that submits another line enters
        // pump() again and must not find this one still there.
        Pending p = std::move(s.queue.front());
        s.queue.pop_front();
        std::string error;
        Command c = parse(p.line, error);
        if (!error.empty()) {
            if (p.reply) p.reply(error);
            continue;
        }
        if (takesTime(c)) {
            std::string failed = guarded(
                [&] {
                    // The reply is copied and not moved, as it is needed again below if the start
                    // throws. An empty string means the command has started and will answer by
                    // itself.
                    startTimed(c, p.reply);
                    return std::string();
                },
                c.name);
            if (!failed.empty() && p.reply) {
                s.busy = false;
                p.reply(failed);
            }
            continue;
        }
        std::string answer = guarded([&] { return instant(c); }, c.name);
        if (p.reply) p.reply(answer);
    }
}

}  // namespace

std::string DebugConsole::execute(const std::string& line) {
    std::string error;
    Command c = parse(line, error);
    // A bad line is reported even when no game is running, since parsing comes before that check.
    if (!error.empty()) return error;
    if (!eng::Engine::hasCurrent()) return "error: " + c.name + ": the game is not running";
    if (takesTime(c)) {
        auto& s = st();
        // A timed command returns here only after its time has run, so it needs a host whose
        // frames it can drive itself. Remote lines come through submit() and do without one.
        if (!s.host) return "error: " + c.name + ": only a scripted run or the remote console lets the game run on";
        if (s.stepping) return "error: " + c.name + ": the game is already running a command";
        return guarded([&] { return stepped(c); }, c.name);
    }
    return guarded([&] { return instant(c); }, c.name);
}

void DebugConsole::submit(const std::string& line, Reply reply) {
    auto& s = st();
    // The chain of waits belongs to the engine it ran on.
    if (s.engineLife.expired()) s.waitFrame = UINT64_MAX;
    // A queue left from an engine that has gone is dropped with it.
    if (s.busy && s.engineLife.expired()) {
        // The schedule that would have cleared busy went with its engine, so without this the
        // queue would never move again.
        s.busy = false;
        s.schedule = 0;
        s.queue.clear();
    }
    s.queue.push_back({line, std::move(reply)});
    if (!eng::Engine::hasCurrent()) {
        // Takes back the line just queued, so it is answered now and not left for a later engine.
        auto p = std::move(s.queue.back());
        s.queue.pop_back();
        if (p.reply) p.reply("error: the game is not running");
        return;
    }
    // While a timed command is running this does nothing, and the line waits for its turn.
    pump();
}

// A null host takes it away again, after which execute() refuses timed commands.
void DebugConsole::setHost(eng::FrameHost* host) { st().host = host; }

void DebugConsole::setScreen(eng::FrameHost* host) { st().screen = host; }

void DebugConsole::setWindows(Windows w) { st().windows = std::move(w); }

void DebugConsole::setBattle(Battle b) { st().battle = std::move(b); }

// Runs a file of commands, one to a line, and stops at the first error. Returns 0 when the script
// reached its end or a quit, and 1 when it could not be read or a command failed. Answers go to
// the standard output, and the line where it stopped goes to the error output as well.
int runScript(eng::FrameHost& host, const std::string& file) {
    eng::LineReader in;
    std::string why;
    if (!in.open(file, kMaxLine, kMaxScriptBytes, why)) {
        std::cout << "error: the script " << file << " cannot be read: " << why << std::endl;
        return 1;
    }
    DebugConsole::setHost(&host);
    // A remainder left by an earlier script must not lengthen or shorten this one's first wait.
    st().owed = 0;
    // A script's waits count frames; in a window too, a frame that takes the
    // loader's results waits for them, so a run does the same on a busy machine.
    eng::engine().steppedTime = true;
    // Takes the host away on each return below, so the state keeps no pointer to it after the run.
    struct Reset {
        ~Reset() { DebugConsole::setHost(nullptr); }
    } reset;
    std::string line;
    int n = 0;
    for (;;) {
        auto got = in.next(line, why);
        if (got == eng::LineReader::Got::End) break;
        // Blank lines and notes are counted too, so the number in a message is the line's number
        // in the file.
        ++n;
        if (got == eng::LineReader::Got::Error) {
            std::cout << "error: the script " << file << ": line " << n << ": " << why << std::endl;
            std::cerr << "the script " << file << " stopped at line " << n << std::endl;
            return 1;
        }
        // An editor's byte-order mark is no part of the first command.
        if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        auto w = words(line);
        // A "#" marks a note only as the first character of the line's first word; later in a line
        // it is part of an argument.
        if (w.empty() || w[0][0] == '#') continue;
        std::string answer = DebugConsole::execute(line);
        std::cout << answer << std::endl;
        if (DebugConsole::isError(answer)) {
            std::cerr << "the script " << file << " stopped at line " << n << std::endl;
            return 1;
        }
        // A quit that failed has already returned above, so this one was carried out. The lines
        // after it are not read, and the run counts as a success.
        if (w[0] == "quit") return 0;
    }
    return 0;
}
