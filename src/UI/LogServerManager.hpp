#pragma once
// The usage-log sender. NOTE: a seam until the online-services work lands:
// addLog records nothing and init starts nothing.
#include <string>

#include "core/Singleton.hpp"

class LogServerManager : public Singleton<LogServerManager> {
public:
    // Load-time work (the start-up configuration request to the bridge).
    void load();
    // Reads the queues and starts the sender.
    void init();
    // Reports a usage event: `eventId` is the event's id ("id_1"), `value` the
    // number the reporter passes (1 for a window's opening or closing).
    void addLog(const std::string& eventId, long long value);
    // The same for event "id_" + eventNumber, the value as text.
    void addLog(int eventNumber, const std::string& value);
};
