#pragma once
// "CJAchievement": two pages behind two tabs. The combat record shows the
// level, the experience and the career statistics of "achiever" with the
// battles finished at each grade; the achievements page lists the 28
// achievements with their progress (as the hub's last setCJAchievement
// computed it), a claim button once reached, or a check mark once claimed.
//
// The tabs answer as the game has always had them: a tap on the tab that is
// selected turns to the other page; a tap on the other one changes nothing.
#include <memory>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/Dlg/ScreenParts.hpp"
#include "UI/component/MyScrollView.hpp"
#include "engine/armature.hpp"
#include "engine/ui/scroll_view.hpp"

class DlgCJAchievement : public Dlgbase, public AchievementsCalls {
public:
    static constexpr int kAchievements = 28;
    static constexpr double kPageBase = 292;
    // Player event row of "the achievements screen left", valued by the claimed count.
    static constexpr int kLeftEvent = 30;

    static DlgPtr create(const WindowSpec& row);
    // The page of the next show: 1 the record, 2 the achievements.
    void setMode(int page) override { mode = page; }
    void show() override;

    void setMilitary();
    void setcheckBox();
    void IniterLayerView();
    void SetLayerView();
    void setFont();
    void setqipao();
    // The first achievement in state 1 of the list, or 0.
    static int getchievement(const std::vector<int>& states);
    // The claim button of achievement i.
    void claim(int i);
    void FunButtleClear();
    void FunButtle03();
    void FunButtle04();
    // The hits and headshots labels: "%d(%0.2f%s)" with the rate over the shots.
    static std::string rateText(int count, int shots);

    int mode = 1;
    eng::ui::WidgetPtr bg1, bg2;
    eng::ui::CheckBoxPtr checkBox01, checkBox02;
    eng::ui::WidgetPtr png;
    eng::ui::TextPtr fnt1;
    eng::ui::ScrollViewPtr LayerView;
    eng::ui::SliderPtr Slider;
    std::shared_ptr<MyScrollView> mScrollView;
    std::vector<eng::ui::WidgetPtr> listscrollview;  // by achievement id - 1
    std::vector<RewardBurstPtr> ac;                   // by achievement id - 1
    TopBar topBar;
    // The record page.
    eng::ui::TextPtr levelLabel, expLabel;
    eng::ui::LoadingBarPtr expBar;
    std::vector<eng::ui::TextPtr> statLabels;   // shots, hits, headshots, streaks, kills
    std::vector<eng::ui::TextPtr> gradeLabels;  // grades 1 to 5

private:
    void initMilitary();
    void IniterFont();
    void tabTapped(int box, bool selected);
    void stopBursts();
    void leaveTo(const std::string& window);
    void scrollToClaimable();
    std::vector<GUIbuttonPtr> buttons_, claimButtons_;  // the wrappers live as long as their clicks
    std::vector<std::shared_ptr<eng::ArmatureNode>> guns_;
};
