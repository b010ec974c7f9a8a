#pragma once
// The star board's HUD, window "Game": level, target, score, best score, the
// board currency, the three skill buttons and the paint's colour picker, and
// what the board shows above its stars (score pop-ups, tips, the end reward,
// the level banner). The board itself stands on `boardParent()`, between the
// HUD's backdrop and its overlays.
#include <array>
#include <functional>

#include "ClusterBoard.hpp"
#include "UI/Dlg/Dlgbase.hpp"
#include "engine/ui/widgets.hpp"

class DlgStarGame : public Dlgbase, public ClusterBoardHud {
public:
    static DlgPtr create(const WindowSpec& row);
    // The target of a level: 1000, 3000 and 5000 for the first three, then
    // 3000 more for each further level.
    static long long targetFor(int level);
    static constexpr int kSkillCost = 5;

    void show() override;

    void updataShow(const Show& record) override;
    void showScoreEff(int points, double delay, float x, float y) override;
    void showTips() override;
    void Reward(int starsLeft) override;
    void ready_go1(int level, std::function<void()> go) override;
    long long levelscore() const override { return target_; }
    void UingSkillTpye2(float x, float y) override;
    void updataDiamonds() override;

    // A skill button: arms the skill (the rainbow applies at once) while the
    // board takes touches and the currency pays for it; the armed skill's
    // button disarms it.
    void pressSkill(int skill);
    // A colour of the picker, 1 to 5, or 6 for its cancel button.
    void pickColour(int colour);

    const eng::NodePtr& boardParent() const { return boardRoot_; }
    long long shownScore() const { return shown_; }
    bool isPicking() const;

    GUIbuttonPtr bombButton, paintButton, rainbowButton, cancelButton;
    std::array<GUIbuttonPtr, 5> colourButtons;

private:
    void refresh();
    void note(const std::string& text);
    // A point of the board layer in the overlay's space.
    eng::Vec2 fromBoard(float x, float y) const;
    void closePicker();

    eng::NodePtr boardRoot_;
    std::shared_ptr<eng::ui::Widget> overlay_;
    long long target_ = 0;
    long long shown_ = 0;
    int level_ = 1;
};
