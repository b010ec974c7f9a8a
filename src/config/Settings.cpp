/*
 * Holds the settings table and checks every value against its row before it is stored. The
 * settings file and --set both end in set, which finds the row, checks the text by kind and range
 * and keeps it as text; the getters parse that text again on each call. values_ holds only what
 * was set, so a name without an entry falls back to the table's default. Later calls win, so the
 * file has to be loaded before the overrides are applied. Command-line flags use the same checks,
 * but their values are returned and not stored.
 */
#include "config/Settings.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/files.hpp"
#include "engine/json.hpp"
#include "utils/Decimal.hpp"

namespace {

using D = SettingDef;

// Every setting of the game, and the numeric flags of the command line. Add a
// row here and it is accepted in the settings file and by --set (or checked
// as a flag), and listed by --help.
const std::vector<SettingDef> kTable = {
    {"boolChina", D::Boolean, "true", "language: true shows Chinese texts, false English where a text has both"},
    {"log_server", D::Text, "", "usage-log server address, e.g. http://127.0.0.1:8080; empty: nothing is sent and the queues are kept"},
    {"game_server", D::Text, "http://127.0.0.1:6666", "game-server address (registration and login URLs)"},
    {"game_server_port", D::Integer, "6666", "game-server port of the server settings", false, 1, 65535},
    {"update_server", D::Text, "", "update-package server address; empty: no update is looked for"},
    {"account", D::Text, "desktop-player-0000001", "placeholder account (22 characters) sent with usage events when no native side answers"},
    {"game_user", D::Text, "00000000000", "placeholder user name of the game-server requests"},
    {"server_account", D::Text, "100001", "default account id of the server settings"},
    {"game_server_password", D::Text, "", "password of the server settings", true},
    {"debug_console", D::Text, "", "remote debug console address (loopback only, ws://127.0.0.1:PORT); empty: off"},
    {"http_connect_timeout", D::Number, "3", "HTTP connect time-out in seconds", false, 0, 600, true},
    {"http_timeout", D::Number, "10", "HTTP total time-out in seconds", false, 0, 3600, true},
    // Flags: ranges of the command line's numbers.
    {"seconds", D::Number, "", "run N seconds of game time, then exit 0", false, 0, 1e9, false, D::Flag},
    {"seed", D::Integer, "", "seed of the random source (default: the clock)", false, 0, 9223372036854775807.0, false, D::Flag},
    {"window", D::Size, "1136x640", "window size WxH", false, 1, 16384, false, D::Flag},
    {.name = "board", .kind = SettingDef::Boolean, .defaultValue = "false",
     .help = "open the star-elimination board instead of the campaign", .flag = true},
    {.name = "verbose", .kind = SettingDef::Boolean, .defaultValue = "false",
     .help = "also print the debug lines on the terminal (they always go to debug.log in the data folder)",
     .flag = true},
};

// Spellings are matched exactly, so "True" is refused; `out` is left alone on failure, which
// getBool relies on.
bool parseBool(const std::string& v, bool& out) {
    if (v == "true" || v == "1" || v == "on" || v == "yes") { out = true; return true; }
    if (v == "false" || v == "0" || v == "off" || v == "no") { out = false; return true; }
    return false;
}

// Fifteen significant digits print limits without a tail: 65535 stays "65535" and 1e9 becomes
// "1000000000".
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// game_server_port reads "from 1 to 65535"; http_timeout, whose minimum is open, reads "more than
// 0 and at most 3600".
std::string rangeText(const SettingDef& d) {
    return std::string(d.minOpen ? "more than " : "from ") + num(d.min) + (d.minOpen ? " and at most " : " to ") +
           num(d.max);
}

// A NaN fails the comparisons and so counts as out of range.
bool inRange(const SettingDef& d, double v) { return (d.minOpen ? v > d.min : v >= d.min) && v <= d.max; }

std::string label(const SettingDef& d) {
    return d.scope == SettingDef::Flag ? "--" + std::string(d.name) : "setting " + std::string(d.name);
}

// A whole number in the row's range, or a SettingsError.
long long wholeIn(const SettingDef& d, const std::string& v, const std::string& what) {
    long long n = 0;
    decimal::Read r = decimal::whole(v, n);
    if (r == decimal::Read::NotDecimal)
        throw SettingsError(label(d) + ": not a whole number in decimal digits: '" + v + "'");
    // The comparison is made in double. The seed's maximum rounds up to 2^63 there, so for that
    // row it is the OutOfRange result that stops larger numbers.
    if (r == decimal::Read::OutOfRange || !inRange(d, double(n)))
        throw SettingsError(label(d) + ": " + what + " must be a whole number " + rangeText(d) + ", got '" + v + "'");
    return n;
}

// A number in the row's range, or a SettingsError.
double numberIn(const SettingDef& d, const std::string& v) {
    double n = 0;
    decimal::Read r = decimal::number(v, n);
    if (r == decimal::Read::NotDecimal)
        throw SettingsError(label(d) + ": not a decimal number (like 2 or 0.5): '" + v + "'");
    // 1e400 is no number to run with.
    if (r == decimal::Read::OutOfRange || !inRange(d, n))
        throw SettingsError(label(d) + ": must be a number " + rangeText(d) + ", got '" + v + "'");
    return n;
}

// The checked value of a row: throws SettingsError naming the setting or flag.
void checkKind(const SettingDef& d, const std::string& v) {
    switch (d.kind) {
        // Any text passes, the empty one included; several defaults are empty to switch a feature
        // off.
        case SettingDef::Text: return;
        case SettingDef::Integer:
            wholeIn(d, v, "it");
            return;
        case SettingDef::Number:
            numberIn(d, v);
            return;
        case SettingDef::Boolean: {
            bool b;
            if (!parseBool(v, b)) throw SettingsError(label(d) + ": not true or false: '" + v + "'");
            return;
        }
        case SettingDef::Size: {
            // The split is at the first 'x', and both halves are held to the same min and max.
            auto x = v.find('x');
            if (x == std::string::npos) throw SettingsError(label(d) + ": expects WxH, e.g. 1136x640, got '" + v + "'");
            try {
                wholeIn(d, v.substr(0, x), "the width");
                wholeIn(d, v.substr(x + 1), "the height");
            } catch (const SettingsError& e) {
                // The inner message quotes only the half that failed, so the full text is added
                // for the user.
                throw SettingsError(std::string(e.what()) + " (WxH, e.g. 1136x640, got '" + v + "')");
            }
            return;
        }
    }
}

// A JSON value as the text a setting holds; numbers keep every digit.
std::string settingText(const eng::Json& v) {
    // Turning file values into text lets them take the same checks as --set: true becomes "true"
    // and 8080 becomes "8080".
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    // Unsigned comes first, so a value above the long long maximum keeps its digits and is refused
    // by range, not wrapped to a negative.
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    char buf[64];
    // Seventeen digits are enough to read the same double back. A whole value loses its point, so
    // 6666.0 becomes "6666" and passes as an Integer.
    std::snprintf(buf, sizeof buf, "%.17g", v.get<double>());
    return buf;
}

}  // namespace

const std::vector<SettingDef>& Settings::table() { return kTable; }

// Flag rows are skipped, so --set seed=1 is an unknown setting. The pointer leads into the
// constant table and stays valid while the program runs.
const SettingDef* Settings::find(const std::string& name) {
    for (auto& d : kTable)
        if (name == d.name && d.scope == SettingDef::Setting) return &d;
    return nullptr;
}

// A missing row is a mistake in the calling code and not in the user's input, hence logic_error
// and not SettingsError. board and verbose are Setting rows, so they are not found here.
const SettingDef& Settings::flag(const std::string& name) {
    for (auto& d : kTable)
        if (name == d.name && d.scope == SettingDef::Flag) return d;
    throw std::logic_error("no flag --" + name + " in the settings table");
}

double Settings::flagNumber(const std::string& name, const std::string& text) {
    const SettingDef& d = flag(name);
    if (d.kind != SettingDef::Number) throw std::logic_error("--" + name + " is no number flag");
    return numberIn(d, text);
}

long long Settings::flagInteger(const std::string& name, const std::string& text) {
    const SettingDef& d = flag(name);
    if (d.kind != SettingDef::Integer) throw std::logic_error("--" + name + " is no whole-number flag");
    return wholeIn(d, text, "it");
}

std::pair<int, int> Settings::flagSize(const std::string& name, const std::string& text) {
    // After this check the two reads below need no error handling: "1136x640" gives {1136, 640},
    // and the window row's maximum of 16384 fits an int.
    checkKind(flag(name), text);
    auto x = text.find('x');
    long long w = 0, h = 0;
    decimal::whole(std::string_view(text).substr(0, x), w);
    decimal::whole(std::string_view(text).substr(x + 1), h);
    return {int(w), int(h)};
}

std::string Settings::describe(const SettingDef& d) {
    std::string s = d.help;
    if (d.kind == SettingDef::Integer || d.kind == SettingDef::Number || d.kind == SettingDef::Size)
        s += " (" + rangeText(d) + ")";
    return s;
}

Settings& Settings::current() {
    static Settings s;
    return s;
}

// With the map empty, each getter returns the table's default again.
void Settings::resetToDefaults() { current().values_.clear(); }

void Settings::set(const std::string& name, const std::string& value) {
    const SettingDef* d = find(name);
    if (!d) throw SettingsError("unknown setting '" + name + "' (see --help for the list)");
    // The check comes before the store, so a refused value leaves the previous one in place.
    checkKind(*d, value);
    values_[name] = value;
}

void Settings::applyOverride(const std::string& a) {
    // Only the first '=' splits, so "game_user=a=b" stores "a=b". "NAME=" passes an empty value on
    // to the check, while "=x" is refused for lack of a name.
    auto eq = a.find('=');
    if (eq == std::string::npos || eq == 0) throw SettingsError("--set expects NAME=VALUE, got '" + a + "'");
    set(a.substr(0, eq), a.substr(eq + 1));
}

void Settings::loadFileIfPresent(const std::filesystem::path& file) {
    std::error_code ec;
    auto st = std::filesystem::status(file, ec);
    // An absent file may show as an error code or as a not-found status without one; both count as
    // absent.
    if (ec == std::errc::no_such_file_or_directory || (!ec && !std::filesystem::exists(st))) return;
    // A folder that cannot be searched, a symlink loop, a path through a file.
    if (ec) throw SettingsError("settings file " + file.string() + ": cannot be reached: " + ec.message());
    loadFile(file);
}

void Settings::loadFile(const std::filesystem::path& file) {
    std::string why;
    auto text = eng::readFileLimited(file, kMaxFileBytes, why);
    if (!text) throw SettingsError("settings file " + file.string() + ": " + why);
    eng::Json j;
    try {
        // A settings file is one flat object.
        j = eng::parseJson(*text, "settings file " + file.string(), 8);
    } catch (const eng::JsonError& e) {
        throw SettingsError(e.what());
    }
    if (!j.is_object()) throw SettingsError("settings file " + file.string() + ": expected a JSON object of settings");
    // Entries are stored one by one, so when one throws, those before it stay set.
    for (auto& [k, v] : j.items()) {
        // Null, arrays and nested objects stop here, which leaves only floating-point numbers for
        // the last branch of settingText.
        if (!v.is_string() && !v.is_boolean() && !v.is_number())
            throw SettingsError("settings file " + file.string() + ": setting '" + k + "' must be a text, number or boolean");
        try {
            set(k, settingText(v));
        } catch (const SettingsError& e) {
            // The message from set names only the setting, so the file is added here.
            throw SettingsError("settings file " + file.string() + ": " + e.what());
        }
    }
}

std::string Settings::getString(const std::string& name) const {
    auto it = values_.find(name);
    if (it != values_.end()) return it->second;
    const SettingDef* d = find(name);
    // Flag names end here too, since find does not return their rows.
    if (!d) throw SettingsError("unknown setting '" + name + "'");
    return d->defaultValue;
}

// Values were checked when they were set; the defaults are decimal too.
long long Settings::getInt(const std::string& name) const {
    long long n = 0;
    decimal::whole(getString(name), n);
    return n;
}
double Settings::getNumber(const std::string& name) const {
    double n = 0;
    decimal::number(getString(name), n);
    return n;
}
bool Settings::getBool(const std::string& name) const {
    bool b = false;
    // A text that is no boolean leaves b false.
    parseBool(getString(name), b);
    return b;
}

std::string Settings::helpText() {
    std::string s = "Settings (settings file keys, or --set NAME=VALUE):\n";
    for (auto& d : kTable) {
        if (d.scope != SettingDef::Setting) continue;
        s += "  ";
        s += d.name;
        s += " (default ";
        // A secret row hides even its default, so the help output does not reveal it.
        s += d.secret ? "hidden" : (std::string("'") + d.defaultValue + "'");
        s += "): ";
        s += describe(d);
        // Applies to board and verbose, which can be given as a setting or as a bare flag.
        if (d.flag) s += std::string(" (also the flag --") + d.name + ")";
        s += "\n";
    }
    return s;
}

std::filesystem::path Settings::defaultFile() {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // An empty XDG_CONFIG_HOME counts as unset. Then comes .config under HOME, and without HOME
    // the current folder.
    if (x && *x) base = x;
    else if (const char* h = std::getenv("HOME")) base = std::filesystem::path(h) / ".config";
    else base = ".";
    return base / "dorivuraver" / "settings.json";
}
