#pragma once
// The prize machine "Lottery": three reels of eleven prizes each.
//
// Menu mode (from the hub): each reel is a wheel of data_luckConfigs with its
// own start button; the day's free draws ("Luckmout" + wheel) come first, then
// a draw costs the wheel's buyGold in gold bricks. Post-battle mode (the result
// screen calls setLottotyDate, then shows the machine): the wheels of
// data_luckWinConfigs, and one button spins all three reels at once while
// "ZPANFirst" holds a free spin for it.
//
// A prize is drawn and credited the moment its reel starts, in one committed
// write with what paid for the draw; the reel then runs for 114 to 144 ticks
// (one a frame) and stops with the prize on row 4.
#include <array>
#include <optional>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/Dlg/ScreenParts.hpp"
#include "data/data_luckConfig.hpp"
#include "engine/ui/particles.hpp"
#include "engine/ui/scroll_view.hpp"

class DlgLottery : public Dlgbase, public PrizeMachineCalls {
public:
    static constexpr int kReels = 3;
    static constexpr int kPrizes = 11;
    // Reel geometry in the reel panel's coordinates.
    static constexpr float kReelX[kReels] = {90, 460, 795};
    static constexpr float kRowY[5] = {535, 415, 295, 175, 55};
    static constexpr float kRowStep = 120;
    static constexpr float kExitY = -65;
    // Where the end-of-spin burst stands, in the dialog root's coordinates.
    static constexpr float kBurstY = 295;

    struct Cell {
        eng::ui::ImageViewPtr node;  // the icon; a clone of "Image_35"
        eng::ui::TextPtr label;      // "Label_46": "x" and the amount
        int ids = 0;                 // prize number 1 to 11
        int type = 0;                // item id
        int mout = 0;                // amount
    };

    static DlgPtr create(const WindowSpec& row);
    void show() override;

    // Any value selects the post-battle mode for the next shows, until the
    // machine is left.
    void setLottotyDate(int raidKind) override { LottoryDate = raidKind; }
    std::optional<int> getLottotyDate() const { return LottoryDate; }
    bool postBattle() const { return LottoryDate.has_value(); }

    void setFont();
    // A press of the start (menu) or spin (post-battle) button of a wheel.
    void onBtn_sm(int wheel);
    // Starts a reel: draws its prize, credits it, runs.
    void onBtn_smEX(int reel);
    // A prize number 1 to 11 of the mode's wheel, 0 when the wheel has none.
    int GenResults(int wheel);
    // The prize a roll r (0 to 9999) lands on: prizes in order, each taking its
    // whole ten-thousandths; the last takes whatever the others leave, so every
    // roll gives a prize. 1-based; 0 for a wheel without prizes.
    static int prizeOfRoll(const std::vector<WheelEntry>& prizes, int r);
    // A strip: prizes 1 to 10 shuffled, prize 11 fourth.
    std::vector<Cell*> getRandlist(int wheel);
    void MoveOneByone(float speed, int reel);
    // The pixels a reel moves in one tick, n cells having left of the T + 2 it lets go.
    static float speedOf(int n, int T);
    void Account(int item, int amount);
    void CLEnd(int burstKind, int reel);
    void refresButton();
    void showList();
    void setLitter();
    void FunButtleClear();
    void onBtnShop();
    void diaBtnEntenr(int id);

    // --- fields (per reel: index 1 to 3) ----------------------------------------
    std::optional<int> LottoryDate;
    std::array<std::array<Cell, kPrizes>, kReels + 1> listLottoryPng;
    std::array<std::vector<Cell*>, kReels + 1> prizeListView;
    // Top to bottom; room for every cell is kept, so a tick allocates nothing.
    std::array<std::vector<Cell*>, kReels + 1> showListView;
    std::array<int, kReels + 1> circulation{};
    std::array<int, kReels + 1> TotalFrame{};
    std::array<int, kReels + 1> runToFrame{};
    std::array<Cell*, kReels + 1> result{};
    std::array<bool, kReels + 1> startRun{};
    std::vector<int> preFree;
    std::array<eng::ParticleSystemPtr, kReels + 1> emitter;
    std::optional<unsigned> Auid;

    // --- widgets ------------------------------------------------------------------
    TopBar topBar;
    GUIbuttonPtr returnButton;
    std::vector<GUIbuttonPtr> shopButtons;
    std::array<GUIbuttonPtr, kReels + 1> startButtons, spinButtons;
    eng::ui::WidgetPtr shopPlaque, shopButton, spinning, spinningInner;
    eng::ui::ScrollViewPtr reelPanel;
    eng::ui::ImageViewPtr luckBg;
    std::array<eng::ui::WidgetPtr, 2> lights;

private:
    void IniterFont();
    void initgLitter();
    void initListView();
    void tick();
    void leave(const std::string& next);
    void removeBursts();
    bool anyRunning() const;
    const std::vector<WheelEntry>* prizesOf(int wheel) const;
    const std::vector<std::string>* iconsOf(int wheel) const;
    int freeSpin(int wheel) const;
    eng::ScheduleId tick_ = 0, lightsTick_ = 0;
};
