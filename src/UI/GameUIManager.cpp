#include "UI/GameUIManager.hpp"

#include "engine/log.hpp"

void GameUIManager::load() {}
void GameUIManager::__init() { initialised_ = true; }
void GameUIManager::show_window(const std::string& name) {
    eng::log("GameUIManager:show_window " + name);
    requested_.push_back(name);
}
