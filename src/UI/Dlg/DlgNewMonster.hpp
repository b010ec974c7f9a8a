#pragma once
// The new-monster intro "CNewMonster": the monster a level introduces, with
// its description, until a touch is lifted or five seconds pass; then, after
// the 0.6 s closing hold, runGame opens the loading screen with the battle's
// loading step. The five seconds belong to one show: a hide cancels them.
#include <any>
#include <memory>
#include <optional>

#include "UI/Dlg/Dlgbase.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/armature.hpp"
#include "utils/timer.hpp"

// The show data of setshow_window("CNewMonster", ...).
struct NewMonsterData {
    RaidConfig record;
    int kind = 1;
};

class DlgNewMonster : public Dlgbase {
public:
    static constexpr double kDelay = 5;

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    void MouseGame();
    bool onTouchBegan(eng::Touch& t);
    void onTouchMoved(eng::Touch& t);
    // Ends the intro, once per show.
    void onTouchEnded(eng::Touch* t = nullptr);
    void FunButtleClear() {}
    // Opens the loading screen with the battle's loading step.
    static void runGame(int kind);

    eng::ui::TextPtr monInfo;
    eng::ui::WidgetPtr monModule;
    std::shared_ptr<eng::ArmatureNode> m_armature;
    std::optional<RaidConfig> monConfig;
    int monid = 1;
    bool istouch = false;
    callback delay;
};
