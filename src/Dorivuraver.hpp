#pragma once
// The entry of the game: prepares the runtime, makes the root scene and runs
// the start-up states. One synchronous call; the first window is requested
// before it returns.
#include <cstdint>
#include <optional>
#include <string>

namespace Dorivuraver {
// `seed`: a fixed seed for the random source instead of the clock.
void run(std::optional<uint64_t> seed = std::nullopt);
// Logs an error the way the entry script reports it and returns the message.
std::string error_traceback(const std::string& message);
// Ends a run: destroys the game's singletons and forgets loaded modules.
void shutdown();
}  // namespace Dorivuraver

// One formatted line to the debug log. The format is a literal.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
