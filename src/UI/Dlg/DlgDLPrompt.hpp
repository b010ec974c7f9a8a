#pragma once
// The seven-day login reward "CDLPrompt", a popup over the hub: a strip of
// seven day cells and one claim button. Each day of play the player takes the
// next reward: it is credited at the tap, its icons fly to the hub's
// counters, and the popup closes when they land. Day 2's reward also hires
// mercenary 2. Showing the popup starts the day's missions again.
//
// Everything a claim changes ("day", "dayend", the reward, the hire and its
// usage event) is one committed write at the tap, so quitting while the icons
// fly can never pay the same day twice.
#include <memory>
#include <optional>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenParts.hpp"
#include "UI/component/AbstractBase.hpp"
#include "data/data_everydayConfig.hpp"
#include "engine/ui/scroll_view.hpp"

// One day cell, built from "CUI/game/Award.json".
class AwardDay : public AbstractNode {
public:
    static std::shared_ptr<AwardDay> create(const EverydayConfig& record);
    // A pulse of the cell's "Panel": 1 to 1.4 to 1.2, then it rests.
    void AwardAction();
    void setScale(float factor);
    // The icon and the background turn grey: the day is taken.
    void darkAward();

    eng::ui::TextPtr Label_Day, Label_Content;
    eng::ui::ImageViewPtr ImageBack, Icon;
    eng::ui::WidgetPtr Panel, _widget;
    int AwarType = 0;
    int AwarVar = 0;
};

class DlgDLPrompt : public Dlgbase {
public:
    static constexpr int kDays = 7;
    static constexpr int kCellStep = 150;
    // Mercenary hired with day 2's reward.
    static constexpr int kHiredPartner = 2;
    // Player event row of a login reward claimed.
    static constexpr int kClaimEvent = 1;

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void createAwardDay();
    void FungetButton();
    // Where a reward's icons land: dollars, gold bricks, then medkits and grenades.
    static eng::Vec2 counterOf(int item);
    // The rewards taken, 0 to 7, as the saved "day" holds it (a value below 0 reads 0).
    static int rewardsTaken();

    eng::ui::ScrollViewPtr ScrollView;
    GUIbuttonPtr Button_L;
    bool unlock = false;  // one claim per run
    std::vector<std::shared_ptr<AwardDay>> AwardList;
    RewardBurstPtr burst;
};
