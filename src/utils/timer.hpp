#pragma once
// The game's repeating timer on the engine's global scheduler, and a one-shot
// delayed call with the same discipline.
#include <functional>
#include <map>
#include <source_location>
#include <stdexcept>
#include <string>

#include "engine/scheduler.hpp"

// Raised by start() on a running timer or without a function; nothing changes.
class TimerAssertion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class timer {
public:
    timer() = default;
    ~timer();  // a timer that dies while running stops (its function may hold dead captures)
    timer(const timer&) = delete;
    timer& operator=(const timer&) = delete;

    // Interval in seconds, 0 = every frame; fn gets the seconds since its previous call.
    void start(double interval, std::function<void(float)> fn,
               std::source_location where = std::source_location::current());
    void stop();
    bool isIdle() const { return scheduler_id == 0; }
    static void print_running();
    static size_t running_count() { return running().size(); }

    eng::ScheduleId scheduler_id = 0;

private:
    static std::map<const timer*, std::string>& running();
};

class callback {
public:
    callback() = default;
    ~callback();
    callback(const callback&) = delete;
    callback& operator=(const callback&) = delete;

    void start(double delay, std::function<void(float)> fn,
               std::source_location where = std::source_location::current());
    void cancel();
    bool isIdle() const { return scheduler_id == 0; }
    static void print_running();

    eng::ScheduleId scheduler_id = 0;

private:
    static std::map<const callback*, std::string>& running();
};
