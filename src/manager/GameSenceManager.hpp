#pragma once
// The battle manager exists only while a battle has been loaded; callers
// outside the battle ask current() and skip the call when it is null.

// What the settlement reads of the battle's partner.
struct MercenarySkill {
    int skillType = 10;  // 4: the settlement's money skill
    double skillValue = 0;
};

class GameSenceManager {
public:
    virtual ~GameSenceManager() = default;
    static GameSenceManager* current() { return current_; }
    static void setCurrent(GameSenceManager* m) { current_ = m; }

    virtual void gamePusefun() = 0;
    virtual void gameContinue() = 0;
    virtual void gameContinuefun() = 0;
    // The partner taken into the battle, still there when it died; null without one.
    virtual const MercenarySkill* get_Mercenary() const { return nullptr; }

private:
    static inline GameSenceManager* current_ = nullptr;
};
