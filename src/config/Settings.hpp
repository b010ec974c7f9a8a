#pragma once
// The game's settings: one declarative table (name, kind, default, help,
// range) is the source of --help, of the settings file's accepted keys, of
// the defaults and of the ranges of the numeric command-line flags. Values
// come from the table, then the settings file
// ($XDG_CONFIG_HOME/dorivuraver/settings.json), then --set NAME=VALUE.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct SettingDef {
    // Size: "WxH", two whole numbers, each in the range.
    enum Kind { Text, Integer, Number, Boolean, Size };
    // Setting: the settings file and --set; Flag: the command line only (--NAME).
    enum Scope { Setting, Flag };
    const char* name;
    Kind kind;
    const char* defaultValue;
    const char* help;
    bool secret = false;  // never logged or printed with its value
    // Integer, Number and Size values lie within min..max; minOpen refuses min itself.
    double min = 0, max = 0;
    bool minOpen = false;
    Scope scope = Setting;
    bool flag = false;    // a Boolean that the command line also takes as --NAME
};

// A bad setting or flag (unknown name, wrong kind, out of range, a settings
// file that is malformed or cannot be read): the program ends with code 2.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    // A settings file larger than this is refused unread.
    static constexpr size_t kMaxFileBytes = 4u << 20;

    static const std::vector<SettingDef>& table();
    // A row of the settings file and --set (flags are not settings).
    static const SettingDef* find(const std::string& name);
    // A flag's row; throws for a name the table lacks.
    static const SettingDef& flag(const std::string& name);

    // The current values (defaults until loaded).
    static Settings& current();
    static void resetToDefaults();

    // Reads a JSON object of name -> value. Throws SettingsError naming the file.
    void loadFile(const std::filesystem::path& file);
    // The same for a file that may be absent (absent: nothing changes); any
    // other fault reaching it (a folder that cannot be searched, a symlink
    // loop) throws SettingsError naming the file.
    void loadFileIfPresent(const std::filesystem::path& file);
    // NAME=VALUE. Throws SettingsError.
    void applyOverride(const std::string& assignment);
    void set(const std::string& name, const std::string& value);  // checked

    std::string getString(const std::string& name) const;
    long long getInt(const std::string& name) const;
    double getNumber(const std::string& name) const;
    bool getBool(const std::string& name) const;

    // A flag's text, checked against its row. Throws SettingsError ("--seconds: ...").
    static double flagNumber(const std::string& name, const std::string& text);
    static long long flagInteger(const std::string& name, const std::string& text);
    static std::pair<int, int> flagSize(const std::string& name, const std::string& text);
    // A row's help with its range, for a flag's own help line.
    static std::string describe(const SettingDef& d);

    // The help text of every setting, for --help.
    static std::string helpText();
    // The default settings file location.
    static std::filesystem::path defaultFile();

private:
    std::map<std::string, std::string> values_;
};
