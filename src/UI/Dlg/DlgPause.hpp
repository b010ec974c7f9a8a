#pragma once
// The pause menu "CPause", opened by the HUD's pause button once the battle
// is paused: continue, quit to the hub, the music and sound-effect switches
// (a ticked box is off) and the aiming sensitivity, saved when it closes.
//
// The first tap on continue or quit closes the menu; until the next show
// both buttons ignore taps, so a battle is resumed or ended once. The layout
// swallows every touch, and a show cancels a close still waiting, so a pause
// during the closing wait always leaves the menu standing.
#include <array>
#include <memory>

#include "UI/Dlg/Dlgbase.hpp"
#include "engine/ui/widgets.hpp"

class DlgPause : public Dlgbase {
public:
    static constexpr const char* kBattleMusic = "sounds/mainfightSound.mp3";
    static constexpr int kMusicBox = 1, kEffectsBox = 2;
    static constexpr float kOffScreenX = -500;
    static constexpr double kCloseWait = 0.6;

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;

    void FunButtleClear();  // quit
    void FunButtle04();     // continue
    void FunButtle02() {}
    void FunButtle03() {}
    // The opening: one widget flies in every 0.1 s, continue first, then the slider grows.
    void setShowUI();
    // A tap changed box 1 (music) or 2 (effects) to ticked (off) or not.
    void boxChanged(int box, bool ticked);
    bool isClosing() const { return closing; }

    GUIbuttonPtr Button_01, Button_04;
    eng::ui::ButtonPtr Button01, Button04;
    eng::ui::CheckBoxPtr Button02, Button03;
    eng::ui::SliderPtr Slider;
    int runNum = 0;

private:
    void initBtnPause();
    void step();
    std::array<eng::ui::WidgetPtr, 4> flying_;  // "Button_01" to "Button_04"
    std::array<eng::Vec2, 4> places_;
    bool closing = false;
};
