#pragma once
// The director's one scheduler: repeating callbacks at an interval in seconds
// (0 = every frame), global or bound to a node.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace eng {

class Node;
using ScheduleId = uint64_t;

class Scheduler {
public:
    using Fn = std::function<void(float)>;
    // The first call comes one interval after the start and gets the seconds
    // elapsed since the start; later calls get the seconds since the previous
    // call. An interval shorter than a frame fires at most once per frame,
    // without catch-up. Callbacks run in the order they were scheduled; one
    // scheduled from inside a callback first runs at the next frame.
    ScheduleId schedule(Fn fn, double interval, Node* target = nullptr);
    void unschedule(ScheduleId id);
    void unscheduleAllFor(Node* target);
    bool isScheduled(ScheduleId id) const;
    void update(double dt);
    size_t count() const { return live_; }

private:
    struct Entry {
        ScheduleId id;
        Fn fn;
        double interval;
        double elapsed = 0;
        Node* target;
        bool dead = false;
    };
    Entry* find(ScheduleId id);
    const Entry* find(ScheduleId id) const;
    std::deque<Entry> entries_;
    ScheduleId next_ = 1;
    size_t live_ = 0;
    bool updating_ = false;
    size_t deadCount_ = 0;
    size_t unfreed_ = 0;  // stopped during an update, function not yet released
};

}  // namespace eng
