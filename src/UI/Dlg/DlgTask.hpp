#pragma once
// The mission briefing "CTask": which level record and raid kind the chosen
// checkpoint plays (a campaign button of raidType 4 plays its bonus level),
// its mission, rewards, map, difficulty and recommended gun; go leads on to
// the preparation screen. The window is shown small and invisible at the
// tapped map point, and grows out of it with showTask. During the battle it
// answers which gun a bonus level lends (getFreeGun).
#include <memory>
#include <optional>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/armature.hpp"
#include "manager/GameDataManager.hpp"

class DlgTask : public Dlgbase, public BriefingCalls {
public:
    static constexpr int kEndless = 9001;

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    // The 0.6 s hold on the layout root, then the base hide.
    void onhide(Callback callback = {}, bool cleanup = false) override;

    // The level choice and the card's texts, at every show.
    void set();
    // Makes the window visible and grows the panel out of the tap point.
    void showTask() override;
    void FunButtle02();
    void Go();
    void buyGun();
    void FunButtleClear();
    // The gun the current bonus battle lends; 0 in every other battle.
    int getFreeGun() const override;

    // How the console's "play N" opens a level, the chapter map's way:
    // checkpoint N, the briefing shown, then grown. False (and nothing done)
    // when no table holds the level.
    static bool play(int level);

    int Checkpoint = 0;
    std::optional<RaidConfig> setdateConfig;
    int Funid = RaidKind::Campaign;
    int gunid = 0;
    float _x = 0, _y = 0;
    eng::ui::TextPtr TaskInfo;
    std::shared_ptr<eng::ArmatureNode> gunPicture;
    GUIbuttonPtr goButton, buyButton, closeButton;

private:
    // Buttons answer only while the window is shown, not during its closing hold.
    bool open() const;
    void finishHide();
    bool closing_ = false;
    Callback pendingHide_;
    eng::ui::WidgetPtr card_;
    eng::Vec2 home_;
};
