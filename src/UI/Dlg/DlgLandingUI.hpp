#pragma once
// The landing screen "CLandingUI", the first window the start-up asks for. In
// this edition's mode it goes straight on to the main loading screen and its
// own view never comes on screen; it stays marked shown.
#include "UI/Dlg/Dlgbase.hpp"

class DlgLandingUI : public Dlgbase {
public:
    // The landing mode of this edition: 1 goes straight on. (The modes that
    // wait on a picture or on an outside login are not part of this edition.)
    static constexpr int kMode = 1;

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    // Shows "mainloading" and hides "CLandingUI".
    void setout();

    GUIbuttonPtr login1, login2;
};
