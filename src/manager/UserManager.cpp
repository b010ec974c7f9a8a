#include "manager/UserManager.hpp"

#include "core/AudioManager.hpp"
#include "engine/engine.hpp"

namespace {
eng::PreferenceStore& store() { return eng::engine().prefs(); }
}

void UserManager::init() {
    if (!store().getBool("GameFirst")) {
        store().setBool("GameFirst", true);
        store().setBool("BgSong", true);
        store().setBool("Sound", true);
    }
    AudioManager::instance().set_is_play_music(getBgSongState());
    AudioManager::instance().set_play_sound_effect(getSoundState());
}

bool UserManager::getBgSongState() { return store().getBool("BgSong"); }
void UserManager::setBgSongState(bool on) {
    store().setBool("BgSong", on);
    AudioManager::instance().set_is_play_music(on);
}
bool UserManager::getSoundState() { return store().getBool("Sound"); }
void UserManager::setSoundState(bool on) {
    store().setBool("Sound", on);
    AudioManager::instance().set_play_sound_effect(on);
}
bool UserManager::getMoreGame() { return store().getBool("MoreGame"); }
void UserManager::setMoreGame(bool on) { store().setBool("MoreGame", on); }
int UserManager::getGuideId() { return int(store().getInteger("GuideId")); }
void UserManager::setGuideId(int step) { store().setInteger("GuideId", step); }
