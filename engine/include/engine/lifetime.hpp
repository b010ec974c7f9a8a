#pragma once
// A token of the current engine's life: it expires when that engine goes.
// An object that may outlive its engine keeps one from the moment it takes
// something from the engine (a frame poller, a schedule), and gives that back
// only while the token lives. Checking it never touches the engine itself, so
// it is safe in destructors that run while the engine is being torn down.
#include <memory>

namespace eng {

// Empty (already expired) when no engine runs.
std::weak_ptr<const void> engineLifetime();

}  // namespace eng
