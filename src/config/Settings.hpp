#pragma once
// The game's settings: one declarative table (name, kind, default, help) is
// the source of --help, of the settings file's accepted keys and of the
// defaults. Values come from the table, then the settings file
// ($XDG_CONFIG_HOME/dorivuraver/settings.json), then --set NAME=VALUE.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SettingDef {
    enum Kind { Text, Integer, Number, Boolean };
    const char* name;
    Kind kind;
    const char* defaultValue;
    const char* help;
    bool secret = false;  // never logged or printed with its value
    bool flag = false;    // a Boolean that the command line also takes as --NAME
};

// A bad setting (unknown name, wrong kind, malformed file): the program ends with code 2.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    static const std::vector<SettingDef>& table();
    static const SettingDef* find(const std::string& name);

    // The current values (defaults until loaded).
    static Settings& current();
    static void resetToDefaults();

    // Reads a JSON object of name -> value. Throws SettingsError naming the file.
    void loadFile(const std::filesystem::path& file);
    // NAME=VALUE. Throws SettingsError.
    void applyOverride(const std::string& assignment);
    void set(const std::string& name, const std::string& value);  // checked

    std::string getString(const std::string& name) const;
    long long getInt(const std::string& name) const;
    double getNumber(const std::string& name) const;
    bool getBool(const std::string& name) const;

    // The help text of every setting, for --help.
    static std::string helpText();
    // The default settings file location.
    static std::filesystem::path defaultFile();

private:
    std::map<std::string, std::string> values_;
};
