#pragma once
// The shell's own flags in the preference store, and a few shared UI colours.
#include <any>

#include "core/Singleton.hpp"
#include "engine/geometry.hpp"

class GameManager : public Singleton<GameManager> {
public:
    void init() { UINum.reset(); }

    bool getflage();
    void setflag(bool f);
    bool getOpenGameFirst();
    void setOpenGameFirst(bool f);
    bool getBgSongState();
    void setBgSongState(bool f);
    bool getEffSongState();
    void setEffSongState(bool f);
    bool getOpened();
    void setOpened();

    void setUInum(std::any v) { UINum = std::move(v); }
    const std::any& getUInum() const { return UINum; }

    eng::Color3B getFontColor() const { return {0, 0, 0}; }
    eng::Color3B getFontColor2() const { return {2, 90, 108}; }
    eng::Color3B getGray() const { return {128, 128, 128}; }

    std::any UINum;
};

// Two sound switches that nothing in the game uses.
class GameSound : public Singleton<GameSound> {
public:
    void Initer() { bplay = bSound = true; }
    void setbplay(bool f) { bSound = f; }  // sets bSound, as it always has
    void BgSound() {}
    bool bplay = false;
    bool bSound = false;
};
