#pragma once
// What the battle asks of its HUD, the window "CGame": the dialog of that
// window implements this interface, and the battle finds it with
// find_window("CGame"). While no such dialog is made (or it does not answer
// these calls) the battle runs without a HUD: nothing is shown, the hold flag
// reads false, so the gun never fires.
#include <functional>
#include <string>

class BattleHud {
public:
    virtual ~BattleHud() = default;

    // --- gauges and effects ---
    // Every frame: hit points (0 to 100, may hold a fraction), armour points,
    // whole seconds of battle handled, and the text "kills/winModeValue".
    virtual void set(double hitPoints, double armour, int seconds, const std::string& killText) = 0;
    // Every 0.05 s: the headshot streak, its damage bonus in percent and the
    // combo time left in ticks (100 when fresh).
    virtual void setCombo(int streak, int bonus, int time) = 0;
    // At every shot attempt, an empty magazine included.
    virtual void AimEff() = 0;
    // After a blow or missile reached the armour or the hit points.
    virtual void HurtEff() = 0;
    // After the level's warning sound.
    virtual void WarningEff() = 0;
    // The end banner: 1 success, 2 failure; `done` runs once when it has landed.
    virtual void gameEndrunAction(int banner, std::function<void()> done) = 0;
    // The HUD's own tick and button pulses stop and start again.
    virtual void Pausefun() = 0;
    virtual void goon() = 0;

    // --- fire control, polled by the battle every frame ---
    virtual bool getFireBtnIsHold() const = 0;  // the fire button is held
    virtual bool getchangbuttle() const = 0;    // a reload is running
    virtual int getBullet() const = 0;          // bullets in the magazine
    virtual void setBullet(int n) = 0;          // takes n bullets out of the magazine
    virtual void inBullet() = 0;                // fills the magazine from the reserve at once
    virtual void FunButtle02() = 0;             // starts a reload (a purchase with an empty reserve)
    virtual void addCooling() = 0;              // heat + 1, at most 100
    virtual bool getFireFirst() const = 0;      // the next pellet is the first after a release
    virtual void setFireFirst(bool on) = 0;
    // The reserve outside the magazine, and the magazine's capacity.
    virtual int getBullets() const = 0;
    virtual void setBullets(int n) = 0;
    virtual int getBulletPack() const = 0;
};

// The HUD of the running battle, or null.
BattleHud* battleHud();
