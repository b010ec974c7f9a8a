#pragma once
// Platform services the game may use: the local clock and a seeded random
// source. The headless backend fixes both for tests.
#include <cstdint>
#include <ctime>
#include <random>
#include <string>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch.
    virtual int64_t now() const = 0;
    // Day of the year of the local clock, 1 to 366.
    virtual int dayOfYear() const = 0;
    // The local broken-down time of an epoch time.
    virtual std::tm localTime(int64_t t) const;
};

// The machine's clock.
class SystemClock : public Clock {
public:
    int64_t now() const override;
    int dayOfYear() const override;
};

// A clock set by hand. Day of the year follows the time unless fixed.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t t = 1767225600) : t_(t) {}  // 2026-01-01 00:00 UTC
    int64_t now() const override { return t_; }
    int dayOfYear() const override;
    void set(int64_t t) { t_ = t; }
    void advance(double seconds);
    void setDayOfYear(int d) { day_ = d; }
    void clearDayOfYear() { day_ = 0; }

private:
    int64_t t_;
    double frac_ = 0;
    int day_ = 0;
};

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // A whole number from lo to hi, both included.
    int randomInt(int lo, int hi);
    // A real number in [0, 1).
    double random01();

private:
    std::mt19937_64 gen_;
};

// The processor time the program has used, in seconds: for debug lines that
// measure work, never for game time.
double processorSeconds();

// The program's resident memory now and at its peak, in KiB (0 where the
// system does not say): for debug lines and measurements.
struct ResidentMemory {
    long currentKiB = 0;
    long peakKiB = 0;
};
ResidentMemory residentMemory();

}  // namespace eng
