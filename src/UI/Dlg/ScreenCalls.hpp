#pragma once
// The operations one screen calls on another through find_window, for the
// screens whose dialog classes are not the caller's own: a dialog class
// derives from the interface of the calls it answers. A caller that finds no
// such window, or one that does not answer the call, skips it with a debug line.
#include <cstdint>
#include <string>

#include "UI/GameUIManager.hpp"
#include "engine/log.hpp"

// "CTask", the mission briefing: makes the briefing visible, grown out of the
// recorded tap point; during a battle, the gun the bonus level lends (0 none).
class BriefingCalls {
public:
    virtual ~BriefingCalls() = default;
    virtual void showTask() = 0;
    virtual int getFreeGun() const = 0;
};

// "CGame", the battle HUD: the hub's cooling tick lowered the gun in hand's heat.
class BattleHudCalls {
public:
    virtual ~BattleHudCalls() = default;
    virtual void updateNowGunCool(double cooled) = 0;
};

// "guide", the tutorial overlay: the HUD's hide stops the tutorial's poll of
// the battle (its closeTime) and learns whether the poll was running.
class TutorialCalls {
public:
    virtual ~TutorialCalls() = default;
    virtual bool closePoll() = 0;
};

// "CWq", the weapons screen: redraw a gun's heat bar from the stored list;
// select a gun right after the show (the briefing's recommended gun).
class WeaponsCalls {
public:
    virtual ~WeaponsCalls() = default;
    virtual void updatePerssNum(int gunId) = 0;
    virtual void setShowId(int gunId) = 0;
};

// "CJAchievement": the tab it opens on (2: achievements).
class AchievementsCalls {
public:
    virtual ~AchievementsCalls() = default;
    virtual void setMode(int tab) = 0;
};

// "Lottery", the prize machine: the result screen hands over the won
// battle's raid kind (1 to 3) right before it shows the machine, which then
// runs its post-battle wheels until it is left.
class PrizeMachineCalls {
public:
    virtual ~PrizeMachineCalls() = default;
    virtual void setLottotyDate(int raidKind) = 0;
};

// A popup that a battle may open ("buyView", "CPromptBox"): it remembers the
// battle in progress at its opening and acts only for that battle; the end of
// that battle closes it unanswered.
class BattlePopupCalls {
public:
    virtual ~BattlePopupCalls() = default;
    // Closes the popup at once, running none of its answers, when it was
    // opened in `battle` (a battle number; never 0) and is open or closing.
    virtual void closeForBattleEnd(uint64_t battle) = 0;
};

// The window's dialog as the interface, or null (with a debug line naming the
// window and the call).
template <class Calls>
Calls* windowCalls(const std::string& window, const char* call) {
    DlgPtr d = GameUIManager::instance().find_window(window);
    auto* c = dynamic_cast<Calls*>(d.get());
    if (!c) eng::log(window + (d ? " does not answer " : " is not made; skipped: ") + call);
    return c;
}
