// The settings file, --set assignments and the numeric flags: every input
// answers a SettingsError or is taken; nothing else may escape.
#include <sstream>

#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "config/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto file = fuzz::tempFile("settings.json");
    fuzz::writeFile(file, data, size);
    try {
        Settings::current().loadFileIfPresent(file);
    } catch (const SettingsError&) {
    }
    std::istringstream lines(fuzz::text(data, size));
    std::string line;
    // At most 32 lines are tried, which bounds the time a long input takes.
    for (int n = 0; n < 32 && std::getline(lines, line); ++n) {
        try {
            Settings::current().applyOverride(line);
        } catch (const SettingsError&) {
        }
        // The unary plus turns each lambda into a plain function pointer; without it the three
        // would have different types and the list couldn't be looped over.
        for (auto* check : {+[](const std::string& v) { Settings::flagNumber("seconds", v); },
                            +[](const std::string& v) { Settings::flagInteger("seed", v); },
                            +[](const std::string& v) { Settings::flagSize("window", v); }}) {
            try {
                check(line);
            } catch (const SettingsError&) {
            }
        }
    }
    // Whatever was taken reads back as its kind.
    for (auto& d : Settings::table()) {
        if (d.scope != SettingDef::Setting) continue;
        // The text form is read for every kind, then the getter of the setting's own kind. No try
        // surrounds these calls, so an exception here ends the run.
        Settings::current().getString(d.name);
        if (d.kind == SettingDef::Integer) Settings::current().getInt(d.name);
        if (d.kind == SettingDef::Number) Settings::current().getNumber(d.name);
        if (d.kind == SettingDef::Boolean) Settings::current().getBool(d.name);
    }
    // The settings object is shared by all inputs, so it is reset to keep one input's values out
    // of the next.
    Settings::resetToDefaults();
    return 0;
}
