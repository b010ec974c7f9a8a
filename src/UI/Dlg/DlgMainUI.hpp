#pragma once
// The star board's start screen, window "mainUI": a new board, or the saved
// one when there is a usable saved board, and the best score. A new board's
// start hides it; so does a restore.
#include "UI/Dlg/Dlgbase.hpp"

class DlgMainUI : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    // The board's screens: the HUD "Game" under the start screen "mainUI".
    static void openBoard();
    void show() override;
    void newBoard();
    void savedBoard();

    GUIbuttonPtr newButton, continueButton;
};
