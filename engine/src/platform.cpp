/*
 * Supplies time, random numbers, processor time and memory figures from the system, plus a clock
 * that moves only when told to.
 */
#include "engine/platform.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace eng {

std::tm Clock::localTime(int64_t t) const {
    std::time_t tt = std::time_t(t);
    std::tm out{};
    localtime_r(&tt, &out);
    return out;
}

int64_t SystemClock::now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double processorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// tm_yday counts from 0, so 1 January gives 1.
int SystemClock::dayOfYear() const { return localTime(now()).tm_yday + 1; }

int ManualClock::dayOfYear() const { return day_ > 0 ? day_ : localTime(t_).tm_yday + 1; }

// Whole seconds go to t_ and the rest waits in frac_: two calls with 0.75 add 0, then 1, and leave
// 0.5. With floor, negative steps keep frac_ from going below 0.
void ManualClock::advance(double seconds) {
    frac_ += seconds;
    double whole = std::floor(frac_);
    t_ += int64_t(whole);
    frac_ -= whole;
}

int Random::randomInt(int lo, int hi) {
    // The distribution needs lo <= hi and includes both ends.
    if (hi < lo) std::swap(lo, hi);
    std::uniform_int_distribution<int> d(lo, hi);
    return d(gen_);
}

double Random::random01() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(gen_);
}

ResidentMemory residentMemory() {
    ResidentMemory m;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.currentKiB = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0) m.peakKiB = std::atol(line.c_str() + 6);
    }
    return m;
}

}  // namespace eng
