#include "core/Singleton.hpp"

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

namespace detail {
void registerSingletonReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }
}  // namespace detail

void resetGameSingletons() {
    // A singleton's destructor may touch another (making it anew); loop until quiet.
    while (!resets().empty()) {
        auto r = std::move(resets());
        resets().clear();
        for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
    }
}
