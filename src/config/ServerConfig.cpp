/*
 * Copies the server values out of Settings into one shared object; a setting changed later shows
 * here only after another load.
 */
#include "config/ServerConfig.hpp"

#include "config/Settings.hpp"

ServerConfig& ServerConfig::current() {
    static ServerConfig c;
    return c;
}

void ServerConfig::load() {
    auto& s = Settings::current();
    std::string server = s.getString("game_server");
    // The host part of the address.
    auto p = server.find("://");
    std::string host = p == std::string::npos ? server : server.substr(p + 3);
    host = host.substr(0, host.find_first_of(":/"));
    _CONFIG_HOST = host;
    _CONFIG_PORT = int(s.getInt("game_server_port"));
    _CONFIG_ACCOUNT = s.getString("server_account");
    _CONFIG_PASSWD = s.getString("game_server_password");
}
