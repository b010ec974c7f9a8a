#pragma once
// The result screen "CSettlement" after a won or lost battle (an endless run
// always as won): the results of the settlement count up on the screen, the
// grade is stamped, the rewards picked up are shown, and the continue button
// leads to the prize machine after a win or to the hub after a loss.
//
// Everything the battle earned (rewards, ammunition, experience and level,
// dollars and gold bricks, battles won, missions and the combat record) is
// saved in one write when the screen opens, once per settlement, so leaving
// the game during the count-up loses nothing and showing the screen again
// credits nothing twice. The count-up only animates towards what was saved.
// A won campaign or bonus level also moves the chapter map on in that write
// ("CheckpointData", "Chapter"); the hub shows the move at its next show.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "UI/Dlg/Dlgbase.hpp"
#include "manager/GameCom.hpp"
#include "engine/ui/widgets.hpp"
#include "utils/timer.hpp"

class DlgSettlement : public Dlgbase {
public:
    static constexpr const char* kMusic = "sounds/mainbgSound.mp3";
    static constexpr const char* kEmptyHint = "更换、升级枪支，迅速消灭怪物，获得更多道具。";
    static constexpr double kTick = 0.01;
    static constexpr int kPlaces = 2;

    static DlgPtr create(const WindowSpec& row);
    // The opening: the look of the result, the rewards, the saving, then the count-up.
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    // The continue button: once per show, to "Lottery" after a win, "Menu" after a loss.
    void FunButtleClear();
    // The share button, which no phase shows.
    void FunButtle02();

    // One tick of the count-up (phases 1 and 3).
    void setData();
    // Phase 2: the grade stamp, once.
    void runSetlenmet();

    // The count-up step of a result: its whole sixtieth above 60, else 1.
    static double stepOf(double result);
    // A player level and the experience within it.
    struct Progress {
        int64_t level = 1;
        double exp = 0;
        bool operator==(const Progress&) const = default;
    };
    // Experience added to a level: a level is gained each time the experience
    // passes (not reaches) the level's levelExp, never beyond the level table.
    static Progress addExperience(Progress from, double gained, bool* levelled = nullptr);
    // "n(p%)": a count and its share of the shots as a whole percent (0 without shots).
    static std::string ofShots(double n, double shots);
    // Saves the chapter map's move-on after a won battle on that checkpoint of
    // that raid kind: a campaign level, or a bonus level (played from the
    // campaign button 1000 below its id); an endless run moves nothing.
    static void saveMapMoveOn(int checkpoint, int kind);

    // --- fields --------------------------------------------------------------------
    GUIbuttonPtr Button_01, Button_02;  // continue, share
    int64_t temoLevel = 1;
    double temoEx = 0;
    double SurplusEx = 0;
    std::array<double, 13> Data{};  // Data[2] to Data[12]: the steps of font2 to font12
    double Tdate4 = 0, Tdate5 = 0;
    int stepFrame = 1;  // 1 counting, 2 the stamp, 3 the bonus, 4 done
    bool shouEnd = true;
    std::unique_ptr<::timer> timer = std::make_unique<::timer>();
    std::array<eng::ui::WidgetPtr, kPlaces> viewPre;  // the clip cells
    // What is shown so far of shots, best streak, kills, dollars and gold bricks.
    double shownShots = 0, shownStreak = 0, shownKills = 0, shownDollars = 0, shownGold = 0;
    // The settlement this screen saved last (GameDataManager::settlements at
    // the time), where its level and experience stood before, and what of its
    // rewards list was credited and is shown.
    int savedSettlement = 0;
    Progress before;
    GameCom::CreditedRewards credited;

private:
    void lookOfResult();
    void setPrope();
    void SaveDate();
    void showLevel();
    void showCounts();
    eng::ui::TextPtr label(const std::string& path);
    bool leaving_ = false;
};
