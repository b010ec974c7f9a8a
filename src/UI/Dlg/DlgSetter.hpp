#pragma once
// A settings dialog of its own, window "CSetrer": a close button and two check
// boxes that change nothing (the hub's settings panel does this job; nothing
// in the game opens this window).
#include "UI/Dlg/Dlgbase.hpp"

class DlgSetter : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    // Unticks both boxes and makes each undo its own change.
    void InitChek();
    void FunButtleClear();

    GUIbuttonPtr closeButton;
    eng::ui::CheckBoxPtr box1, box2;
};
