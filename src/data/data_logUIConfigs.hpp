#pragma once
// Screen usage events: the event a window reports when it opens and when it
// closes. The window manager looks a window up by its name; a window that is
// not listed reports nothing.
#include <map>
#include <string>

#include "core/Singleton.hpp"

struct LogUIConfig {
    int id = 0;
    std::string logID_o;  // event id of the opening, e.g. "id_1"
    std::string logID_c;  // event id of the closing
    std::string name;     // the screen's descriptive name (read by nothing)
    std::string nameid;   // the window name; empty: the record is kept under its number
};

class data_logUIConfigs : public Singleton<data_logUIConfigs> {
public:
    // Registers every row of the table (the data module's load; once per run).
    static void load();
    // Empties the table (a load that failed half-way leaves no table).
    static void unload();
    static bool loaded();
    // The record of a window by its window name, or null.
    static const LogUIConfig* find(const std::string& windowName);
    // A record that has no window name, by its number, or null.
    static const LogUIConfig* findById(int id);
    // Records in the table (by window name and by number together).
    static size_t size();

    std::map<std::string, LogUIConfig> byName;
    std::map<int, LogUIConfig> byId;
    bool isLoaded = false;
};

// Stores a record under its window name when it has one, else under its number;
// a later record under the same key replaces the earlier one.
void logUIConfig(const LogUIConfig& record);
