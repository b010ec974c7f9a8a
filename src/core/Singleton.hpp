#pragma once
// The game's global tables are singletons that live for one run of the game.
// resetGameSingletons() destroys them all (newest first), so a test or a new
// run starts from nothing.
#include <functional>
#include <memory>
#include <vector>

namespace detail {
void registerSingletonReset(std::function<void()> reset);
}

void resetGameSingletons();

template <class T>
class Singleton {
public:
    static T& instance() {
        if (!slot()) {
            slot() = std::make_unique<T>();
            detail::registerSingletonReset([] { slot().reset(); });
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> p;
        return p;
    }
};
