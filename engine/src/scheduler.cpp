#include "engine/scheduler.hpp"

#include <algorithm>

#include "engine/node.hpp"

namespace eng {

namespace {
// Float frame times add up to a hair under a whole interval; count that as reached.
constexpr double kEpsilon = 1e-7;
}

ScheduleId Scheduler::schedule(Fn fn, double interval, Node* target) {
    if (!fn) return 0;
    ScheduleId id = next_++;
    entries_.push_back(Entry{id, std::move(fn), std::max(0.0, interval), 0, target});
    if (target) ++target->scheduleCount_;
    ++live_;
    return id;
}

Scheduler::Entry* Scheduler::find(ScheduleId id) {
    // Entries are in id order: binary search.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, ScheduleId v) { return e.id < v; });
    if (it == entries_.end() || it->id != id || it->dead) return nullptr;
    return &*it;
}

const Scheduler::Entry* Scheduler::find(ScheduleId id) const {
    return const_cast<Scheduler*>(this)->find(id);
}

void Scheduler::unschedule(ScheduleId id) {
    Entry* e = find(id);
    if (!e) return;
    e->dead = true;
    if (e->target) --e->target->scheduleCount_;
    e->target = nullptr;
    --live_;
    ++deadCount_;
    if (updating_) {
        // The function may be the one running: it goes at the end of the update.
        ++unfreed_;
        return;
    }
    // Its captures go now; their destructors may schedule or unschedule again.
    Fn gone = std::move(e->fn);
    e->fn = nullptr;
}

void Scheduler::unscheduleAllFor(Node* target) {
    if (!target) return;
    std::vector<Fn> gone;
    for (auto& e : entries_) {
        if (!e.dead && e.target == target) {
            e.dead = true;
            e.target = nullptr;
            --live_;
            ++deadCount_;
            if (updating_) ++unfreed_;
            else gone.push_back(std::move(e.fn)), e.fn = nullptr;
        }
    }
    target->scheduleCount_ = 0;
}

bool Scheduler::isScheduled(ScheduleId id) const { return find(id) != nullptr; }

void Scheduler::update(double dt) {
    updating_ = true;
    const size_t n = entries_.size();  // entries made during this update wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        // Node-bound schedules are paused while their node is off the running scene.
        if (e.target && !e.target->isRunning()) continue;
        e.elapsed += dt;
        if (e.interval > 0 && e.elapsed + kEpsilon < e.interval) continue;
        float elapsed = float(e.elapsed);
        e.elapsed = 0;
        // The callback may unschedule itself or schedule others: the deque keeps
        // references stable on push_back, and no function is destroyed while updating.
        e.fn(elapsed);
    }
    updating_ = false;
    // Release the captures of the schedules stopped during this update, once
    // the walk is over (destructors may schedule anew).
    std::vector<Fn> gone;
    if (unfreed_) {
        for (auto& e : entries_)
            if (e.dead && e.fn) gone.push_back(std::move(e.fn)), e.fn = nullptr;
        unfreed_ = 0;
    }
    if (deadCount_ > 64 && deadCount_ * 2 > entries_.size()) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        deadCount_ = 0;
    } else {
        // Drop dead entries at the front cheaply.
        while (!entries_.empty() && entries_.front().dead) {
            entries_.pop_front();
            --deadCount_;
        }
    }
}

}  // namespace eng
