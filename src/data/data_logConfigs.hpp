#pragma once
// Usage events: every event id the game reports, with the sending interval
// its report gives the sender and the queue it goes to.
#include <map>
#include <string>

#include "core/Singleton.hpp"

struct LogConfig {
    std::string id;      // "id_" + a decimal number
    int logInterval = 0; // seconds: the sender's period once this event is reported
    std::string logType; // "a" once per id, "b" every time, emptied after delivery, "c" every time, kept
};

class data_logConfigs : public Singleton<data_logConfigs> {
public:
    // Registers every record (the data module's load; once per run).
    static void load();
    // Empties the table (a load that failed half-way leaves no table).
    static void unload();
    static bool loaded();
    // The record of an event id, or null.
    static const LogConfig* find(const std::string& id);
    static size_t size();
    static const std::map<std::string, LogConfig>& all();

    std::map<std::string, LogConfig> records;
    bool isLoaded = false;
};

// Stores a record under its id; a later record of the same id replaces it.
void logConfig(const LogConfig& record);
