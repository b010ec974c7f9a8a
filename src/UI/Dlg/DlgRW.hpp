#pragma once
// The missions screen "CRW", shown over the hub: the staged missions, each
// with its current stage's text and reward and either its progress in
// percent, a claim button or a check mark. A claim pays the stage and moves
// the mission on to its next stage. Progress is counted elsewhere (the
// settlement, the result screen, the weapons screen, the prize machine...);
// the stages and progress are the lists GameDataManager holds.
#include <memory>
#include <vector>

#include "Actions/NodeActions.hpp"
#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenParts.hpp"
#include "UI/component/MyScrollView.hpp"
#include "engine/ui/scroll_view.hpp"

class DlgRW : public Dlgbase {
public:
    static constexpr int kMissions = 16;
    // The list's reference height for paging by rows.
    static constexpr double kPageBase = 370;

    static DlgPtr create(const WindowSpec& row);
    void show() override;

    void Initerscrollview();
    // Empties the list and makes a fresh row per mission.
    void ADDlist();
    void Setscrollview();
    void Updata(int mission, const eng::ui::WidgetPtr& row);
    // Whether the mission stands in the list now.
    bool listed(int mission);
    // The claim button of a mission's row.
    void claim(int mission);
    void FunButtleClear();

    eng::ui::ScrollViewPtr scrollview;
    eng::ui::SliderPtr Slider;
    GUIbuttonPtr ButtleClear;
    std::shared_ptr<MyScrollView> mScrollView;
    int Scrollviewlong = kMissions;
    std::vector<eng::ui::WidgetPtr> listScrollView;  // by mission id - 1, this show's rows
    std::vector<RewardBurstPtr> ac;                   // by mission id - 1
    std::vector<std::shared_ptr<NodeActions>> fades;  // by mission id - 1
    int level = 0;  // the furthest open campaign level at this show

private:
    // The mission's current stage, kept within its stages.
    int stageOf(int mission) const;
    eng::ui::WidgetPtr rowTemplate_;
    std::vector<GUIbuttonPtr> claimButtons_;
};
