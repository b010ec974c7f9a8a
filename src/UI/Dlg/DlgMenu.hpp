#pragma once
// The hub "Menu" between battles: the top bar (dollars, gold bricks, level,
// experience), the chapter map, the buttons to every other screen with their
// badges, the medal board and the settings panel.
//
// Made once, by the main loading screen. Making it sets up what every later
// screen relies on: the bookkeeping of GameDataManager, the shared tip dialog,
// the 20-second gun-cooling tick and the daily resets. Every show brings the
// player-data copies up to date, moves the chapter map on after a won battle
// and may open the level-up prompt and the login reward.
#include <memory>
#include <string>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "engine/ui/scroll_view.hpp"

class MapManager;

class DlgMenu : public Dlgbase {
public:
    static constexpr const char* kMusic = "sounds/mainbgSound.mp3";
    // The tip id of the quit question.
    static constexpr int kQuitTip = 1;

    static DlgPtr create(const WindowSpec& row);
    void show() override;

    // 0 after a won battle or a finished endless run, 1 after a lost one (the result screen).
    void setWin(int flag) { win = flag; }
    int getWin() const { return win; }
    // The top bar and the six badges from the saved state.
    void setFont();
    // The dollar and gold-brick labels only.
    void updateUi();
    // The OK handler on the shared tip dialog: 1 is the quit question.
    void diaBtnEntenr(int id);
    void InitCheckpoint() {}
    void FunButtleClear() {}

    // --- the entry buttons ---------------------------------------------------------
    void FunButtle01();  // settings
    void FunButtle03();  // shop
    void FunButtle04();  // add money
    void FunButtle05();  // achievements
    void FunButtle06();  // mercenaries
    void FunButtle07();  // weapons
    void FunButtle08();  // prize machine
    void FunButtle09();  // missions
    void FunButtle10();  // endless stage
    void CreateButton01();  // the medal board

    // --- the settings panel ----------------------------------------------------------
    void InitMoreGames();
    void initSetter();
    // Closes the panel when it is open (its close button shows).
    void closeSetter();
    // A change of box 1 (music) or 2 (effects) to ticked or not.
    void boxChanged(int box, bool ticked);
    // The answer to the start-up "music" request.
    void musicAnswer(const std::string& status, const std::string& data);
    void exitGame();

    // The repeating 20-second tick: owned guns cool down.
    void coolGunsTick();
    void setButton01();

    // --- fields -------------------------------------------------------------------------
    int CurrentCheckpoint = 1;
    int win = 1;
    bool firstshow = false;
    eng::ui::WidgetPtr touchPostion;  // "Panel_4"
    eng::ui::ScrollViewPtr scrollview;
    std::shared_ptr<MapManager> mapManager;
    std::vector<GUIbuttonPtr> Buttle;  // by button number, 1 to 10
    GUIbuttonPtr medalBoard, moreGames, closeButton;
    eng::ui::ButtonPtr btn1;
    eng::ui::TextPtr moneyLabel, goldLabel;
    eng::ui::TextBMFontPtr levelLabel;
    eng::ui::LoadingBarPtr expBar;
    // The settings panel.
    eng::ui::WidgetPtr panelSetter, setterInner;
    eng::ui::CheckBoxPtr musicBox, effectsBox;
    eng::ui::ButtonPtr exitButton, moreGamesButton;

private:
    void IniterFont();
    void InitScrollview();
    void dailyResets();
    void FunScrollview();
    // Hides the hub and shows the screen; a screen this build does not have
    // leaves the hub as it is.
    void openScreen(const std::string& window);
    void slideSetter(float x, std::function<void()> then);
    std::vector<eng::ui::WidgetPtr> medalImages_;
    eng::NodePtr touchRecorder_;
};
