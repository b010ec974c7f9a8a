/*
 * Reads and writes a few boolean flags directly in the engine's preference store. No copy is kept
 * here, so a getter gives what the store holds at that moment.
 */
#include "core/GameManager.hpp"

#include "engine/engine.hpp"

namespace {
eng::PreferenceStore& store() { return eng::engine().prefs(); }
}

// The key strings tie the code to saved values: after renaming one, the old setting is no longer
// found.
bool GameManager::getflage() { return store().getBool("bool"); }
void GameManager::setflag(bool f) { store().setBool("bool", f); }
bool GameManager::getOpenGameFirst() { return store().getBool("GameFirst"); }
void GameManager::setOpenGameFirst(bool f) { store().setBool("GameFirst", f); }
bool GameManager::getBgSongState() { return store().getBool("BgSong"); }
void GameManager::setBgSongState(bool f) { store().setBool("BgSong", f); }
bool GameManager::getEffSongState() { return store().getBool("EffSong"); }
void GameManager::setEffSongState(bool f) { store().setBool("EffSong", f); }
bool GameManager::getOpened() { return store().getBool("isOpened"); }
void GameManager::setOpened() { store().setBool("isOpened", true); }
