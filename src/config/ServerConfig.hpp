#pragma once
// The server settings the game keeps beside its design data. Nothing reads
// them in play; the values come from the settings.
#include <string>

struct ServerConfig {
    std::string _CONFIG_HOST;
    int _CONFIG_PORT = 6666;
    std::string _CONFIG_ACCOUNT;
    std::string _CONFIG_PASSWD;  // never logged
    static ServerConfig& current();
    void load();
};
