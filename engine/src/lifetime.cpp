/*
 * Hands out a weak pointer to a token kept by the current engine, or an expired one without an
 * engine.
 */
#include "engine/lifetime.hpp"

#include "engine/engine.hpp"

namespace eng {

namespace {
struct LifetimeToken {
    std::shared_ptr<const void> token = std::make_shared<int>(0);
};
}  // namespace

std::weak_ptr<const void> engineLifetime() {
    if (!Engine::hasCurrent()) return {};
    return Engine::current().service<LifetimeToken>().token;
}

}  // namespace eng
