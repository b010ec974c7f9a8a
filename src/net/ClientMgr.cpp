/*
 * Builds the registration and login request text from the settings and the current user name, and
 * keeps the latest text for lastRequest. init or setDeviceId has to set user_name first, or the
 * request carries an empty user.
 */
#include "net/ClientMgr.hpp"

#include "config/Settings.hpp"
#include "engine/http.hpp"
#include "engine/log.hpp"

std::string ClientMgr::game_api_url() {
    std::string base = Settings::current().getString("game_server");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/moorcrest/api.php";
}

void ClientMgr::init() {
    eng::log("ClientMgr:init");
    user_name = Settings::current().getString("game_user");
    if (user_name.empty()) eng::log("进入游戏之前必须先完成初始化.");
}

void ClientMgr::setDeviceId(const std::string& id) { user_name = id; }

void ClientMgr::reg(const std::string& role, Callback cb) {
    // Encoding keeps a '&' or '=' inside a name from splitting the query.
    request_ = game_api_url() + "?type=reg&user=" + eng::percentEncode(user_name) + "&role=" + eng::percentEncode(role);
    regCallback_ = std::move(cb);
}

void ClientMgr::login(Callback cb) {
    request_ = game_api_url() + "?type=login&user=" + eng::percentEncode(user_name);
    loginCallback_ = std::move(cb);
}
