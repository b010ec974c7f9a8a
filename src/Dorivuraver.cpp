/*
 * Brings the game up and takes it down around the engine. run registers the modules, seeds the
 * random source, installs a root scene, enters the state "loading" and connects the consoles.
 * shutdown quits a battle, then destroys the singletons and forgets tables and modules, so that
 * run can start afresh.
 */
#include "Dorivuraver.hpp"

#include <boost/stacktrace.hpp>
#include <cstdarg>
#include <sstream>

#include "GameStateManager.hpp"
#include "Modules.hpp"
#include "config/Settings.hpp"
#include "core/ClientWebSocket.hpp"
#include "core/DebugConsole.hpp"
#include "manager/BattleConsole.hpp"
#include "manager/GameSenceManager.hpp"
#include "UI/GameUIManager.hpp"
#include "core/Singleton.hpp"
#include "data/TotalData.hpp"
#include "engine/engine.hpp"
#include "utils/RequireEx.hpp"

void logf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = eng::vstrfmt(fmt, ap);
    va_end(ap);
    eng::log(s);
}

std::string Dorivuraver::error_traceback(const std::string& message) {
    const std::string rule(40, '-');
    eng::log(rule);
    eng::log("ERROR: " + message + "\n");
    std::ostringstream trace;
    // The trace is taken where this function is called. From a catch block that is the handler, as
    // the stack has already unwound from the throw.
    trace << boost::stacktrace::stacktrace();
    eng::log(trace.str());
    eng::log(rule);
    return message;
}

void Dorivuraver::run(std::optional<uint64_t> seed) {
    defineGameModules();
    try {
        auto& e = eng::engine();
        // The optional is tested, not its value, so a seed of 0 counts as given.
        e.random().seed(seed ? *seed : uint64_t(e.clock().now()));
        e.director().setDisplayStats(false);
        GameStateManager::instance();
        auto root = eng::Scene::create();
        if (e.director().getRunningScene()) e.director().replaceScene(root);
        else e.director().runWithScene(root);
        GameStateManager::instance().init(root);
        GameStateManager::instance().set_state("loading");
        eng::log("game test !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        e.director().setProjection(eng::Director::Projection::_2D);
        // The debug console drives the windows; the remote console runs when the
        // settings name a loopback address.
        DebugConsole::setWindows(GameUIManager::consoleWindows());
        DebugConsole::setBattle(BattleConsole::hooks());
        ClientWebSocket::instance().init();
    } catch (const std::exception& ex) {
        error_traceback(ex.what());
        // Logging does not settle the error: the caller still receives it.
        throw;
    }
}

void Dorivuraver::shutdown() {
    // A battle still running is quit first, so that what it used is saved.
    try {
        GameSenceManager::quitAtProgramEnd();
    } catch (const std::exception& e) {
        // Not thrown on, so the rest of the teardown still runs.
        error_traceback(std::string("quitting the battle at the program's end: ") + e.what());
    }
    resetGameSingletons();
    // Some tables live in singletons: a new run loads every table afresh.
    TotalData::unload();
    RequireEx::forgetAll();
}
