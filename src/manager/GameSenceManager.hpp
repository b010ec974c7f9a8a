#pragma once
// The battle manager exists only while a battle has been loaded; callers
// outside the battle ask current() and skip the call when it is null.
class GameSenceManager {
public:
    virtual ~GameSenceManager() = default;
    static GameSenceManager* current() { return current_; }
    static void setCurrent(GameSenceManager* m) { current_ = m; }

    virtual void gamePusefun() = 0;
    virtual void gameContinue() = 0;
    virtual void gameContinuefun() = 0;

private:
    static inline GameSenceManager* current_ = nullptr;
};
