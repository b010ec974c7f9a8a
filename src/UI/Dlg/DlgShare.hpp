#pragma once
// The record card "CShare": the career headshot rate with its title badge, a
// second percentage from the battles won, and the gun of weapon slot 1. Any
// touch closes it. "CYBPrompt" shares its layout and fills nothing.
#include <memory>
#include <string>

#include "UI/Dlg/Dlgbase.hpp"
#include "engine/armature.hpp"

class DlgShare : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void FunButtleClear();
    void MouseGame();
    bool onTouchBegan(eng::Touch& t);

    // The badge (1 to 7) of a headshot rate in percent: the first band whose
    // upper bound (5, 10, 20, 40, 60, 80, 100) the rate does not pass.
    static int badgeOf(double rate);
    // "12.50%".
    static std::string percentText(double v);

    std::shared_ptr<eng::ArmatureNode> gunPicture;
};

class DlgYBPrompt : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    // No control calls it: hides the window and shows the result screen.
    void FunButtleClear();
};
