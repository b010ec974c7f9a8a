/*
 * Runs functions on the engine's scheduler, repeatedly for a timer and once for a callback. Each
 * object holds one schedule id, where 0 means idle, and a registry maps every running object to
 * the place that started it. Starting fills both; stopping, cancelling or firing a callback clears
 * both, so they must change together. The print functions list what is still registered.
 */
#include "utils/timer.hpp"

#include "engine/engine.hpp"

namespace {
std::string record(const std::source_location& w) {
    return std::string(w.file_name()) + ":" + std::to_string(w.line());
}
// Null once no engine is current, which lets stop and cancel still clear their own state during
// teardown.
eng::Scheduler* scheduler() { return eng::Engine::hasCurrent() ? &eng::director().getScheduler() : nullptr; }
}  // namespace

// The registries are never destroyed: a singleton made before a timer's first
// start may still stop its timer while the program's statics are torn down.
std::map<const timer*, std::string>& timer::running() {
    static auto* r = new std::map<const timer*, std::string>;
    return *r;
}

timer::~timer() { stop(); }

void timer::start(double interval, std::function<void(float)> fn, std::source_location where) {
    // Both checks come before any change, so a throw leaves a running timer running and an idle
    // one idle.
    if (!isIdle()) throw TimerAssertion("timer:start on a running timer (" + record(where) + ")");
    if (!fn) throw TimerAssertion("timer:start without a function (" + record(where) + ")");
    running()[this] = record(where);
    scheduler_id = eng::director().getScheduler().schedule(std::move(fn), interval);
}

void timer::stop() {
    // Makes repeated stops harmless, including the destructor's after an explicit stop.
    if (scheduler_id == 0) return;
    if (auto* s = scheduler()) s->unschedule(scheduler_id);
    scheduler_id = 0;
    running().erase(this);
}

void timer::print_running() {
    eng::log("running timers:");
    // Ordered by object address, not by start time.
    for (auto& [t, where] : running()) {
        eng::log(" \t" + eng::strfmt("timer %p", static_cast<const void*>(t)));
        eng::log(" \t" + where);
        eng::log(" \t" + std::string(22, '-'));
    }
}

std::map<const callback*, std::string>& callback::running() {
    static auto* r = new std::map<const callback*, std::string>;
    return *r;
}

callback::~callback() { cancel(); }

void callback::start(double delay, std::function<void(float)> fn, std::source_location where) {
    if (!isIdle()) throw TimerAssertion("callback:start on a pending callback (" + record(where) + ")");
    if (!fn) throw TimerAssertion("callback:start without a function (" + record(where) + ")");
    running()[this] = record(where);
    // The scheduler would repeat this, so the first call unschedules itself. The lambda keeps a
    // raw this, which is why the destructor has to cancel a pending call.
    scheduler_id = eng::director().getScheduler().schedule(
        [this, fn = std::move(fn)](float dt) {
            // Idle before the call, so the function may start it again.
            if (auto* s = scheduler()) s->unschedule(scheduler_id);
            scheduler_id = 0;
            running().erase(this);
            // Kept last: clearing the id or registry entry afterwards would wipe out a run that fn
            // had just started.
            fn(dt);
        },
        delay);
}

void callback::cancel() {
    // Inside fn the id is already 0, so cancelling there does nothing unless fn has started the
    // callback again.
    if (scheduler_id == 0) return;
    if (auto* s = scheduler()) s->unschedule(scheduler_id);
    scheduler_id = 0;
    running().erase(this);
}

void callback::print_running() {
    eng::log("running callbacks:");
    for (auto& [c, where] : running()) {
        eng::log(" \t" + eng::strfmt("callback %p", static_cast<const void*>(c)));
        eng::log(" \t" + where);
        eng::log(" \t" + std::string(25, '-'));
    }
}
