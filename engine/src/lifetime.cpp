#include "engine/lifetime.hpp"

#include <atomic>

#include "engine/engine.hpp"

namespace eng {

namespace {
std::atomic<uint64_t> g_next{1};
struct EngineSerial {
    uint64_t n = g_next++;
};
}  // namespace

uint64_t currentEngineSerial() {
    if (!Engine::hasCurrent()) return 0;
    return Engine::current().service<EngineSerial>().n;
}

}  // namespace eng
