// dorivuraver: the game's program. Runs the game in a window where a display
// exists, headless otherwise (or with --headless).
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <tuple>

#include "Dorivuraver.hpp"
#include "core/DebugConsole.hpp"
#include "config/Settings.hpp"
#include "engine/engine.hpp"
#include "engine/files.hpp"
#include "engine/headless.hpp"
#include "engine/log.hpp"
#ifdef DORI_HAVE_DESKTOP
#include "engine/desktop.hpp"
#endif

namespace fs = std::filesystem;

namespace {

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/u the result is
// /home/u/.local/share/dorivuraver; with neither variable it is a folder under the working
// directory.
fs::path defaultDataDir() {
    const char* x = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (x && *x) base = x;
    else if (const char* h = std::getenv("HOME")) base = fs::path(h) / ".local" / "share";
    else base = ".";
    return base / "dorivuraver";
}

// Debug lines go to a file beside the saved game; the terminal gets them
// only when asked (--verbose), start-up lines, warnings and errors always.
void openDebugLog(const fs::path& dataDir) {
    // The setting is read here, so the settings file and the command line must have been applied
    // before this call.
    const bool verbose = Settings::current().getBool("verbose");
    eng::setDebugToStderr(verbose);
    const fs::path file = dataDir / "debug.log";
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::string why = ec ? ec.message() : std::string();
    // If the folder could not be made, opening is not tried and why keeps that first reason;
    // otherwise openLogFile fills it in. Either way the run goes on without a log.
    if (ec || !eng::openLogFile(file, why))
        eng::notice("debug log " + file.string() + " cannot be written (" + why + "): debug lines are not kept" +
                    (verbose ? "" : "; --verbose prints them"));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"dorivuraver: a 2D shooting game. Drag the battlefield under the crosshair, hold fire."};
    bool headless = false;
    // Both numbers are taken as text, so that Settings checks their range and words the error, not
    // the parser.
    std::string secondsText, seedText;
    std::string dataDir;
    std::vector<std::string> sets;
    std::string window;
    bool fullscreen = false;
    std::string screenshot;
    std::string script;
    app.add_flag("--headless", headless,
                 "run without a window (also the fallback when no display exists); without --seconds or "
                 "--script it keeps to the wall clock as a window does");
    // The numeric flags take their help and range from the settings table.
    auto* secondsOpt = app.add_option("--seconds", secondsText, Settings::describe(Settings::flag("seconds")));
    app.add_option("--data-dir", dataDir, "folder of the saved game (default $XDG_DATA_HOME/dorivuraver)");
    auto* seedOpt = app.add_option("--seed", seedText, Settings::describe(Settings::flag("seed")));
    app.add_option("--set", sets, "set a setting: NAME=VALUE (repeatable; see the list below)");
    auto* windowOpt =
        app.add_option("--window", window, Settings::describe(Settings::flag("window")) + " (default 1136x640)");
    app.add_flag("--fullscreen", fullscreen, "run full screen");
    app.add_option("--screenshot", screenshot, "write a PNG of the last frame before exiting (a window run; headless draws nothing)");
    app.add_option("--script", script,
                   "run the debug-console commands of FILE in order, print each answer, then exit "
                   "(0, or 1 at the first error line)");
    // Boolean settings that are flags too (--board).
    std::map<std::string, bool> flags;
    // The parser keeps a reference to each flag's bool until parse runs. Entries of a std::map
    // stay where they are as others are added; in a container that moves its elements those
    // references would dangle.
    for (const SettingDef& d : Settings::table())
        if (d.flag) app.add_flag(std::string("--") + d.name, flags[d.name], d.help);
    app.footer(Settings::helpText());
    try {
        // A request for help is a kind of ParseError in CLI11, so it has to be caught first. It
        // exits with the library's own code; for real errors that code is dropped and 2 returned,
        // as for bad settings.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    // Flags, then settings: defaults, the settings file, then --set. Any
    // fault here ends the run with a message and code 2.
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    int winW = 1136, winH = 640;
    try {
        // A flag given with an empty value is refused like any other bad value
        // (--seconds "" would otherwise run without end).
        if (secondsOpt->count()) seconds = Settings::flagNumber("seconds", secondsText);
        if (seedOpt->count()) seed = uint64_t(Settings::flagInteger("seed", seedText));
        if (windowOpt->count()) std::tie(winW, winH) = Settings::flagSize("window", window);
        // Opening the script now makes an unreadable file fail with code 2 before any window or
        // engine exists.
        if (!script.empty()) {
            eng::LineReader probe;
            std::string why;
            if (!probe.open(script, 1, kMaxScriptBytes, why)) throw SettingsError("--script " + script + ": " + why);
        }
        Settings::current().loadFileIfPresent(Settings::defaultFile());
        for (auto& s : sets) Settings::current().applyOverride(s);
        // Flags are applied last and can only switch a setting on: --board together with --set
        // board=false leaves it on.
        for (auto& [name, on] : flags)
            if (on) Settings::current().set(name, "true");
    } catch (const std::exception& e) {
        std::cerr << "dorivuraver: " << e.what() << "\n";
        return 2;
    }

    eng::Engine::Options opts;
    opts.dataDir = dataDir.empty() ? defaultDataDir() : fs::path(dataDir);
    openDebugLog(opts.dataDir);
    opts.assetDirs = {DORI_ASSET_DIR};
#ifdef DORI_GENERATED_ASSET_DIR
    opts.assetDirs.push_back(DORI_GENERATED_ASSET_DIR);
#endif
    std::unique_ptr<eng::FrameHost> host;
#ifdef DORI_HAVE_DESKTOP
    // Audio has to be in the options before the engine is built from them; if none can be made,
    // the default in opts stays.
    if (!headless) {
        if (auto audio = eng::createDesktopAudio()) opts.audio = audio;
    }
#endif
    eng::Engine engine(opts);
#ifdef DORI_HAVE_DESKTOP
    if (!headless) {
        eng::DesktopOptions d;
        d.width = winW;
        d.height = winH;
        d.fullscreen = fullscreen;
        host = eng::createDesktopHost(engine, d);  // logs why when there is no display
    }
#endif
    // This serves both --headless and a desktop host that could not be created, so host is never
    // null from here on.
    if (!host) host = std::make_unique<eng::HeadlessPlatform>(engine);
    DebugConsole::setScreen(host.get());

    int code = 0;
    try {
        Dorivuraver::run(seed);
        // A script takes precedence over --seconds. The cast picks out the headless host, asked
        // for or fallen back to, which then keeps to the wall clock; a window runs until it is
        // ended.
        if (!script.empty()) code = runScript(*host, script);
        else if (seconds) host->runFor(*seconds);
        else if (auto* headlessHost = dynamic_cast<eng::HeadlessPlatform*>(host.get())) headlessHost->runRealTime();
        else host->runUntilEnded();
    } catch (const std::exception& e) {
        // A fault during the run gives code 1 but falls through to the shutdown below, so both
        // ways out clean up alike.
        std::cerr << "dorivuraver: " << e.what() << "\n";
        code = 1;
    }
    // The picture is taken before shutdown, while the last frame is still there. Failing to write
    // it does not change the exit code.
    if (!screenshot.empty() && !host->saveScreenshot(screenshot)) {
        eng::notice("screenshot: this run draws nothing, no file written: " + screenshot);
    }
    Dorivuraver::shutdown();
    // The console holds a plain pointer to the host, so it is cleared before the host goes.
    DebugConsole::setScreen(nullptr);
    // host is declared before engine and would be destroyed after it, though it was built on it;
    // resetting it here puts the order right.
    host.reset();
    return code;
}
