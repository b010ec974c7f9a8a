#pragma once
// The debug console: a fixed set of commands that drive the running game from
// outside (scripted headless runs, the remote console, the host's remote
// debugger hook). A line is only ever parsed as one of these commands; nothing
// received is run as code. Every command answers one line: "ok ..." or
// "error: ..."; an unknown command or a bad argument changes nothing.
//
//   wait SECONDS                 let the game run
//   touch X Y                    a touch that begins and ends at a point
//   drag X1 Y1 X2 Y2 SECONDS     a touch moved from one point to another
//   key back|menu                a press and release of a device key
//   show NAME / hide NAME        a window by name
//   tap NAME WIDGET              a touch at the centre of a window's widget;
//                                WIDGET may be a path of child names from the
//                                layout's root, for names used more than once
//   play N                       the briefing of level N (9001: endless), as
//                                the chapter map opens it
//   press X Y | press NAME WIDGET  a touch held down at a point or on a
//                                window's widget (the fire button of "CGame")
//   release                      lifts the held touch where it was pressed
//   aim X Y                      turns the battlefield so that the crosshair
//                                points at backdrop point X, Y
//   battle                       the battle's state, clock, hit points,
//                                armour, counters and, once over, its result
//   monsters                     the monsters on the field, one line each
//   windows                      the shown windows
//   pref KEY                     a value of the preference store
//   state                        the game state, frame and game time
//   stats                        nodes of the running scene, armatures in
//                                the registry, resident memory in KiB
//   quit                         ends the game
//   help                         the command list
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.hpp"

namespace eng {
class FrameHost;
}

class DebugConsole {
public:
    using Reply = std::function<void(const std::string& answer)>;

    // Runs one command now and returns its answer. Commands that take time
    // (wait, a drag with a duration) step the host of a scripted run; called
    // from inside a frame (no host, or the host is already stepping) they
    // answer an error: use submit() there.
    static std::string execute(const std::string& line);

    // From inside the running loop (the remote console): commands run in the
    // order they come; one that takes time lets the game run on and answers
    // when its time has passed, and the later ones wait for it.
    static void submit(const std::string& line, Reply reply);

    static bool isError(const std::string& answer) { return answer.rfind("error", 0) == 0; }

    // The host that execute() steps, for a scripted run (null: none).
    static void setHost(eng::FrameHost* host);
    // The host whose picture `screenshot` writes in a run that is not
    // scripted (the remote console's); a scripted run's host draws its own.
    static void setScreen(eng::FrameHost* host);

    // How the console reaches the windows. Until the window manager provides
    // these, show, hide, tap and windows answer an error line.
    struct Windows {
        std::function<bool(const std::string& name)> show;  // false: no such window
        std::function<bool(const std::string& name)> hide;
        std::function<std::vector<std::string>()> shown;
        // The centre of a window's widget in design coordinates, or nothing.
        std::function<std::optional<eng::Vec2>(const std::string& window, const std::string& widget)> widgetCentre;
        // Opens the briefing of a level; false: the game has no such level.
        std::function<bool(int level)> play;
    };
    static void setWindows(Windows w);

    // How the console reads and steers the battle. Until the battle provides
    // these, battle answers "none", monsters none and aim an error line.
    struct Battle {
        // The battle line after "ok battle ".
        std::function<std::string()> status;
        // One line per monster on the field.
        std::function<std::vector<std::string>()> monsters;
        // Turns the battlefield to aim at a backdrop point and answers the
        // point the crosshair reached (the backdrop stops at its edges);
        // nothing while no battle is in progress.
        std::function<std::optional<eng::Vec2>(eng::Vec2 point)> aim;
    };
    static void setBattle(Battle b);
};

// A script is a regular file of at most this many bytes, lines of at most
// kMaxScriptLine characters; a FIFO or device is refused.
inline constexpr size_t kMaxScriptBytes = 16u << 20;
inline constexpr size_t kMaxScriptLine = 1024;

// Runs a file of console commands in order, one a line (blank lines and lines
// starting with "#" are skipped; a byte-order mark before the first is
// ignored), printing each answer to standard output. Returns 1 at the first
// error line (or when the file cannot be read, or a line is too long), else
// 0; "quit" ends the run there. Waits add up: the game time of the run is
// the sum of its waits, to the frame (a wait shorter than a frame is owed,
// not dropped).
int runScript(eng::FrameHost& host, const std::string& file);
