#pragma once
// The event bus. NOTE: a seam until the world-side utilities land.
#include <string>

#include "core/Singleton.hpp"

class GameListener : public Singleton<GameListener> {
public:
    void on_event(const std::string& main, const std::string& sub, const std::string& type, float x, float y) {}
};
