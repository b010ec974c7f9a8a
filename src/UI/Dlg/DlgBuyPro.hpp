#pragma once
// The item claim popup "buyView": a few text lines, each optionally followed
// by an item icon, and Left, Right and Close. Opening it pauses the battle.
// A second opening while one is shown waits until the first is answered.
// Its buttons act only for the battle it was opened in, and that battle's
// end closes it unanswered.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "engine/sprite.hpp"

struct BuyViewLine {
    std::optional<std::string> String;
    std::optional<std::string> Imagepath;  // under "CUI/game/ImageView/Stop/"
};
struct BuyViewData {
    std::vector<BuyViewLine> TabelPro;
    struct {
        std::optional<std::string> LeftButtonString, RightButtonString;
    } TabelUI;
    std::function<void()> LeftCallBackFun;
    std::function<void()> RightCallRightFun;
};

class DlgBuyPro : public Dlgbase, public BattlePopupCalls {
public:
    static DlgPtr create(const WindowSpec& row);
    void setshow(std::any d) override;
    void show() override;
    // A hide that does not come from its buttons (a window manager sweep, the
    // console) ends the opening unanswered, with the gifts waiting behind it.
    void onhide(Callback callback = {}, bool cleanup = false) override;

    void pressLeft();
    void pressRight();
    void pressClose();
    void closeForBattleEnd(uint64_t battle) override;
    // The estimated width of a text: a byte above 128 starts a character of
    // three bytes counting the font size, any other byte half of it.
    static float estimateWidth(const std::string& text, float size);
    // The y of line i (1-based) of n.
    static float lineY(int i, int n);

    std::function<void()> LeftCallBackFun, RightCallBackFun;
    std::vector<BuyViewLine> TabelPro;
    BuyViewData TabelUIData;
    std::vector<eng::NodePtr> TableText;
    std::vector<eng::NodePtr> TableSprite;
    GUIbuttonPtr leftButton, rightButton, closeButton;
    bool isOpen() const { return open_; }
    size_t waiting() const { return queue_.size(); }

private:
    void readData(const BuyViewData& d);
    void initShowText();
    void initShowUI();
    void resumeIfPaused();
    void clearLines();
    void _BuyEnd();
    // False when the popup was opened in a battle that is no longer running.
    bool ownBattleRuns() const;
    bool open_ = false;
    uint64_t battle_ = 0;  // the battle in progress at the opening, 0 none
    bool pausedBattle_ = false;
    std::deque<std::any> queue_;
};
