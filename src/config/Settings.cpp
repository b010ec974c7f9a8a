#include "config/Settings.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/json.hpp"

namespace {

// Every setting of the game. Add a row here and it is accepted in the settings
// file and by --set, and listed by --help.
const std::vector<SettingDef> kTable = {
    {"boolChina", SettingDef::Boolean, "true", "language: true shows Chinese texts, false English where a text has both"},
    {"log_server", SettingDef::Text, "", "usage-log server address, e.g. http://127.0.0.1:8080; empty: nothing is sent and the queues are kept"},
    {"game_server", SettingDef::Text, "http://127.0.0.1:6666", "game-server address (registration and login URLs)"},
    {"game_server_port", SettingDef::Integer, "6666", "game-server port of the server settings"},
    {"update_server", SettingDef::Text, "", "update-package server address; empty: no update is looked for"},
    {"account", SettingDef::Text, "desktop-player-0000001", "placeholder account (22 characters) sent with usage events when no native side answers"},
    {"game_user", SettingDef::Text, "00000000000", "placeholder user name of the game-server requests"},
    {"server_account", SettingDef::Text, "100001", "default account id of the server settings"},
    {"game_server_password", SettingDef::Text, "", "password of the server settings", true},
    {"debug_console", SettingDef::Text, "", "remote debug console address (loopback only, ws://127.0.0.1:PORT); empty: off"},
    {"http_connect_timeout", SettingDef::Number, "3", "HTTP connect time-out in seconds"},
    {"http_timeout", SettingDef::Number, "10", "HTTP total time-out in seconds"},
    {.name = "board", .kind = SettingDef::Boolean, .defaultValue = "false",
     .help = "open the star-elimination board instead of the campaign", .flag = true},
};

bool parseBool(const std::string& v, bool& out) {
    if (v == "true" || v == "1" || v == "on" || v == "yes") { out = true; return true; }
    if (v == "false" || v == "0" || v == "off" || v == "no") { out = false; return true; }
    return false;
}

void checkKind(const SettingDef& d, const std::string& v) {
    char* end = nullptr;
    switch (d.kind) {
        case SettingDef::Text: return;
        case SettingDef::Integer:
            std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end) throw SettingsError("setting " + std::string(d.name) + ": not a whole number: '" + v + "'");
            return;
        case SettingDef::Number:
            std::strtod(v.c_str(), &end);
            if (v.empty() || *end) throw SettingsError("setting " + std::string(d.name) + ": not a number: '" + v + "'");
            return;
        case SettingDef::Boolean: {
            bool b;
            if (!parseBool(v, b)) throw SettingsError("setting " + std::string(d.name) + ": not true or false: '" + v + "'");
            return;
        }
    }
}

}  // namespace

const std::vector<SettingDef>& Settings::table() { return kTable; }

const SettingDef* Settings::find(const std::string& name) {
    for (auto& d : kTable)
        if (name == d.name) return &d;
    return nullptr;
}

Settings& Settings::current() {
    static Settings s;
    return s;
}

void Settings::resetToDefaults() { current().values_.clear(); }

void Settings::set(const std::string& name, const std::string& value) {
    const SettingDef* d = find(name);
    if (!d) throw SettingsError("unknown setting '" + name + "' (see --help for the list)");
    checkKind(*d, value);
    values_[name] = value;
}

void Settings::applyOverride(const std::string& a) {
    auto eq = a.find('=');
    if (eq == std::string::npos || eq == 0) throw SettingsError("--set expects NAME=VALUE, got '" + a + "'");
    set(a.substr(0, eq), a.substr(eq + 1));
}

void Settings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw SettingsError("settings file " + file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    eng::Json j;
    try {
        j = eng::Json::parse(ss.str());
    } catch (const std::exception& e) {
        throw SettingsError("settings file " + file.string() + ": malformed JSON: " + e.what());
    }
    if (!j.is_object()) throw SettingsError("settings file " + file.string() + ": expected a JSON object of settings");
    for (auto& [k, v] : j.items()) {
        std::string text;
        if (v.is_string()) text = v.get<std::string>();
        else if (v.is_boolean()) text = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer()) text = std::to_string(v.get<long long>());
        else if (v.is_number()) text = std::to_string(v.get<double>());
        else throw SettingsError("settings file " + file.string() + ": setting '" + k + "' must be a text, number or boolean");
        try {
            set(k, text);
        } catch (const SettingsError& e) {
            throw SettingsError("settings file " + file.string() + ": " + e.what());
        }
    }
}

std::string Settings::getString(const std::string& name) const {
    auto it = values_.find(name);
    if (it != values_.end()) return it->second;
    const SettingDef* d = find(name);
    if (!d) throw SettingsError("unknown setting '" + name + "'");
    return d->defaultValue;
}

long long Settings::getInt(const std::string& name) const { return std::strtoll(getString(name).c_str(), nullptr, 10); }
double Settings::getNumber(const std::string& name) const { return std::strtod(getString(name).c_str(), nullptr); }
bool Settings::getBool(const std::string& name) const {
    bool b = false;
    parseBool(getString(name), b);
    return b;
}

std::string Settings::helpText() {
    std::string s = "Settings (settings file keys, or --set NAME=VALUE):\n";
    for (auto& d : kTable) {
        s += "  ";
        s += d.name;
        s += " (default ";
        s += d.secret ? "hidden" : (std::string("'") + d.defaultValue + "'");
        s += "): ";
        s += d.help;
        if (d.flag) s += std::string(" (also the flag --") + d.name + ")";
        s += "\n";
    }
    return s;
}

std::filesystem::path Settings::defaultFile() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (x && *x) base = x;
    else if (const char* h = std::getenv("HOME")) base = std::filesystem::path(h) / ".config";
    else base = ".";
    return base / "dorivuraver" / "settings.json";
}
