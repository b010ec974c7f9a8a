#pragma once
// The saved player state over the preference store (no cache: every getter
// reads the store, every setter writes it at once).
// NOTE: the foundation provides only the switches the shell needs; the full
// key set lands with the player-data work.
#include <string>

#include "core/Singleton.hpp"

class UserManager : public Singleton<UserManager> {
public:
    // First-run values while "GameFirst" is false, then the saved music and
    // sound switches go to AudioManager.
    void init();

    bool getBgSongState();
    void setBgSongState(bool on);
    bool getSoundState();
    void setSoundState(bool on);
    bool getMoreGame();
    void setMoreGame(bool on);
    int getGuideId();
    void setGuideId(int step);
};
