#pragma once
// Player statistics: the number a reporter picks names the event it reports.
#include <map>
#include <string>

#include "core/Singleton.hpp"

struct LogPlayerConfig {
    int id = 0;
    std::string logID_o;  // the event id
};

class data_logPlayerConfigs : public Singleton<data_logPlayerConfigs> {
public:
    // Registers every row (the data module's load; once per run).
    static void load();
    // Empties the table (a load that failed half-way leaves no table).
    static void unload();
    static bool loaded();
    // The row of a number, or null.
    static const LogPlayerConfig* find(int id);
    static size_t size();
    static const std::map<int, LogPlayerConfig>& all();

    std::map<int, LogPlayerConfig> records;
    bool isLoaded = false;
};

// Stores a row under its number.
void logPlayerConfig(const LogPlayerConfig& record);
