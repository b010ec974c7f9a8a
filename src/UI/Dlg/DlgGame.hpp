#pragma once
// The battle HUD "CGame": the controls and counters over the battlefield.
// It owns the battle copies of the ammunition, medkits, grenades and gun
// heat (loaded at show, written back at hide), holds the fire button's hold
// flag that the battle polls every frame, and shows what the battle reports:
// bars, clock, kills, money, the headshot combo, hurt, warning and aim
// effects and the end banner. Its own 0.5 s tick pulses the buttons that want
// attention; the pause button stops it, the battle's resume restarts it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "engine/armature.hpp"
#include "engine/input.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/widgets.hpp"
#include "manager/BattleHud.hpp"
#include "utils/timer.hpp"

class Dialage;

class DlgGame : public Dlgbase, public BattleHud, public BattleHudCalls {
public:
    static DlgPtr create(const WindowSpec& row);
    ~DlgGame() override;

    void show() override;
    void setshow(std::any d) override;
    void onhide(Callback callback = {}, bool cleanup = false) override;

    // --- what the battle asks (BattleHud) ---
    void set(double hitPoints, double armour, int seconds, const std::string& killText) override;
    void setCombo(int streak, int bonus, int time) override;
    void AimEff() override;
    void HurtEff() override;
    void WarningEff() override;
    void gameEndrunAction(int banner, std::function<void()> done) override;
    void Pausefun() override;
    void goon() override;
    bool getFireBtnIsHold() const override { return fireBtnIsHold; }
    bool getchangbuttle() const override { return bchangbuttle; }
    int getBullet() const override { return bullet; }
    void setBullet(int n) override { bullet -= n; }
    void inBullet() override;
    void FunButtle02() override { reload(); }
    void addCooling() override;
    bool getFireFirst() const override { return fireFirst; }
    void setFireFirst(bool on) override { fireFirst = on; }
    int getBullets() const override { return Bullets; }
    void setBullets(int n) override { Bullets = n; }
    int getBulletPack() const override { return bulletPack; }

    // --- the hub's cooling tick (BattleHudCalls) ---
    void updateNowGunCool(double cooled) override;

    // --- controls ---
    void fireBegan();
    void fireEnded();
    // False when nothing started: a full magazine, a reload under way, or a
    // purchase in its place (empty reserve).
    bool reload();
    // Buys one magazine of ammunition; a gun whose magazine holds nothing is sold none.
    void FunButtle06();
    void FunButtle01();  // cool-down
    void FunButtle03();  // grenade
    void FunButtle04();  // medkit
    void FunButtle05();  // gun switch
    void FunButtlePause();

    // --- ammunition ---
    void outGame();
    void outBullet();
    int getNowBulletPack(int gun) const;
    void updateBulletPack(int gun) { bulletPack = getNowBulletPack(gun); }
    void replaceWeapon(int gun);
    void buyBull(int price);
    void BuyBullAction(eng::ui::Text& label, long long amount, float height);
    float getChangeTime() const;
    void set1();
    void setHintImage();
    void updateCoolButton();
    void starCoolinAction();
    // The battle lends its gun: no ammunition or heat of it is saved, the hub's cooling is ignored.
    bool loanedGun() const;

    // --- the tick and the pulses ---
    void updateButton();
    void updateBullButton();
    void updateGrenadeButton();
    void updateKitButton();
    void ButtonToColor(eng::Node& button, float peak);
    void stopColorAction(eng::Node& button);
    void stopBullButtonAction();
    void stopGrenadeButtonAction();
    void stopKitButtonAction();
    void PlayMusicTime(const std::string& sound);
    void ComrunAction(int streak, int bonus);
    void FireVisible(bool on);
    void TableAction(int letter, int banner, std::function<void()> done);
    void addGameEndLayer();
    void removeGameEndLayer();
    void initProIcon();

    // --- the star board's HUD operations, which nothing in a battle calls ---
    void updataShow(int) {}
    void comboEff() {}
    void passEff() {}
    void showScoreEff(int, int, int, int) {}
    void Skill(int) {}
    int getScore() const { return score; }
    void setFubenId(int id) { fubenID = id; }
    int getFubenId() const { return fubenID; }
    void addPro(int kind, int n);
    void setCooling();
    void CreateDiaDig(int id, std::function<void()> cancel);

    // --- fields: ammunition and controls ---
    int bullet = 0;
    int Bullets = 0;
    int bulletPack = 0;
    double _Cooling = 0;
    bool fireBtnIsHold = false;
    bool fireFirst = true;
    bool bchangbuttle = false;
    int kit = 0;
    int Grenade = 0;
    double L2 = 0;
    int L2Up = 0;
    std::vector<int> canUseGunList;
    int useGun_indest = 1;
    std::optional<int> prvBullet;
    int cooltime = 0;

    // --- fields: display ---
    int model = 2;
    std::unique_ptr<::timer> time;
    int playebttime = 2;
    int HurtEffTime = 1;
    bool bullupdate = false, Grenadeupdate = false, Kitupdate = false;
    int GrenadeTime = 10;
    int ComboNum = 0;
    std::string strfont7 = "100", strfont8 = "火力+ 10%";
    std::vector<std::shared_ptr<eng::ui::TextBMFont>> TableList;
    eng::SpritePtr hurtEff;
    eng::NodePtr layer;
    eng::NodePtr GameendLayer;
    eng::NodePtr Prolayer;
    int score = 0, levelscore = 0;
    int fubenID = 0;

    // --- widgets ---
    eng::ui::ButtonPtr fireButton;
    // The space bar holds the fire button too, so a mouse can aim while firing.
    eng::KeyListenerPtr fireKey;
    GUIbuttonPtr changeButton, weaponPanel, coolButton, grenadeButton, medicalButton, gunButton, pauseButton;
    eng::ui::LoadingBarPtr hpBar, armourBar, heatBar, comboBar;
    eng::ui::TextPtr magazineLabel, reserveLabel, clockLabel, killLabel, moneyLabel, grenadeLabel, kitLabel;
    eng::ui::TextPtr comboStreak, comboBonusLabel, comboWord, bannerStreak, bannerBonus;
    eng::ui::TextPtr bulletPriceLabel, coolPriceLabel;
    eng::ui::WidgetPtr shieldFrame, clockFrame, killFrame, moneyFrame, comboPanel, comboBanner, aim, warning,
        endBanner, noAmmoHint, bulletPlace;
    std::shared_ptr<eng::ArmatureNode> gunPicture, reloadArmature;
    eng::Vec2 coolHome;
    std::shared_ptr<Dialage> tipDialog;

private:
    bool inHud() const;
    void setPercentOf(eng::ui::LoadingBar& bar, double percent);
    void startTick();
    void stopTick();
    // Pauses the battle without the HUD (a purchase), and resumes it with the HUD.
    static void pauseForPurchase();
    static void resumeAfterPurchase();
    // A pack of medkits (kind 3) or grenades (kind 4) bought in battle, added to `held`.
    void buyPack(int kind, int price, int count, int DlgGame::*held);
    void reloadDone();
    // The reload proper: never a purchase, so a bought magazine cannot buy another.
    bool startReload();
};
