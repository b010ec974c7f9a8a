#include "Modules.hpp"

#include "ClusterBoard.hpp"
#include "config/ServerConfig.hpp"
#include "core/GameWorld.hpp"
#include "data/TotalData.hpp"
#include "manager/UserManager.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/LogServerManager.hpp"
#include "utils/RequireEx.hpp"

void defineGameModules() {
    RequireEx::define("scripts/core/GameWorld", [] { GameWorld::load(); });
    RequireEx::define("data/config", [] { ServerConfig::current().load(); });
    RequireEx::define("data/TotalData", [] { TotalData::load(); });
    // The saved player state writes its first-run values when it loads, after
    // the tables (its list lengths come from them).
    RequireEx::define("scripts/manager/UserManager", [] {
        RequireEx::require("data/TotalData");
        UserManager::instance().init();
    });
    RequireEx::define("scripts/UI/LogServerManager", [] { LogServerManager::instance().load(); });
    RequireEx::define("scripts/UI/GameUIManager", [] { GameUIManager::instance().load(); });
    // The star board is set up once, with the dialog modules.
    RequireEx::define("scripts/ClusterBoard", [] { ClusterBoard::instance().init(); });
    // The UI module set: the design data, the player state, the log sender and
    // the window manager with every dialog class and the star board, in this order.
    RequireEx::define("scripts/UI/__init", [] {
        RequireEx::require("data/TotalData");
        RequireEx::require("scripts/manager/UserManager");
        RequireEx::require("scripts/UI/LogServerManager");
        RequireEx::require("scripts/UI/GameUIManager");
        RequireEx::require("scripts/ClusterBoard");
    });
}
