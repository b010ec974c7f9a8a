#pragma once
// A number unique to each engine of the process (never reused), so that an
// object which may outlive its engine can tell whether that engine still runs
// before it gives back what it took from it (a frame poller, a schedule).
#include <cstdint>

namespace eng {

// The current engine's number, or 0 when no engine runs.
uint64_t currentEngineSerial();

}  // namespace eng
