#pragma once
// The level-up prompt "CSJPrompt": what the new level brings (three rewards,
// unlocked items and gun) under fireworks; the rewards are credited when the
// player leaves it by OK or by the weapons button.
#include <memory>
#include <optional>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/UiSeams.hpp"
#include "engine/armature.hpp"
#include "utils/timer.hpp"

class DlgSJPrompt : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    ~DlgSJPrompt() override;
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    void initData();
    void get();
    void callBackButton_Ok();
    void callBackButton_Weapon();

    int lv = 0;
    timer time;
    std::shared_ptr<eng::ArmatureNode> Arma;
    std::optional<UiLevelInfo> record;
    GUIbuttonPtr okButton, weaponButton;

private:
    void fireworks();
    void fillFrame(eng::ui::Widget& frame, int itemId);
};
