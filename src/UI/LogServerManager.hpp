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
    void addLog(int eventId, const std::string& value);
};
