#include "UI/LogServerManager.hpp"

#include "engine/log.hpp"

void LogServerManager::load() {}
void LogServerManager::init() {}
void LogServerManager::addLog(const std::string&, long long) {}
void LogServerManager::addLog(int, const std::string&) {}
