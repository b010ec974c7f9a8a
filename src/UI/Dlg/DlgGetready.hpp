#pragma once
// The battle preparation "CGetready": the purse and level, the two weapon
// slots and their gun picker, the eight battle props, armour, grenades and
// medkits, all bought through the wallet; start hands the props taken to the
// bookkeeping and goes on to the new-monster intro or the loading step (the
// endless stage charges the day's run first).
//
// Props 1 to 3 are permanent: owned once, they are taken into every battle
// unless un-ticked. Props 4 to 8 are consumables: taking one subtracts it
// from the saved count at once, and every way out but the start gives it
// back, once.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "Actions/Shareke.hpp"
#include "UI/Dlg/Dlgbase.hpp"
#include "UI/component/MyScrollView.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/armature.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/scroll_view.hpp"

class DlgGetready : public Dlgbase {
public:
    using IntList = std::vector<int>;
    static constexpr int kSlots = 8;
    static constexpr int kArmourUpgradeGold = 3;
    static constexpr int kArmourRepairDollars = 3000;

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;

    // --- labels and props ---
    void setFont();
    void Setscrollview();
    // After a prop purchase: owned permanent props taken again, counts fresh.
    void updatePreInfo();
    // A tap on the cell of prop slot s (1 to 8).
    void tapSlot(int s);
    // Stops every prop animation, then (without the flag) starts them again.
    void setDynamicAmin(bool stop = false);
    // Gives the taken consumables back, once.
    void dontStaret();

    // --- weapon slots and the gun picker ---
    void showGunList();
    void updatequireGun();
    void showGunListView(int slot);
    void chooseGun(int gunId);
    bool isPickerOpen() const;

    // --- buttons ---
    void FunButtle01();     // start
    void FunButtleClear();  // back button and device back key
    void FunButtle02();     // shop
    void FunButtle03();     // armour upgrade
    void FunButtle04();     // armour repair
    void FunButtle05();     // add money
    void FunButtle06();     // grenades
    void FunButtle07();     // medkits
    void pressSlot2();
    // Completion steps of the purchases, by id (1 to 13).
    void callDlgFunc(int id);
    // The hand-over to the battle.
    void setButtle01(const RaidConfig& record, int kind);

    IntList equire;
    int selectGun = 0;
    std::array<int, kSlots + 1> tabQuire{};          // [1..8]: the item taken from slot s, or 0
    std::vector<eng::ui::WidgetPtr> listscrollview;  // the eight prop cells
    std::vector<std::shared_ptr<Shareke>> shareAc;
    eng::ui::WidgetPtr selectGun1, selectGun2;   // the slot cards
    std::map<int, eng::ui::WidgetPtr> gunCells;  // the picker's cells, by gun id
    std::shared_ptr<MyScrollView> gunList;
    eng::SpritePtr leftArrow, rightArrow;

    // Widgets the screen works with.
    eng::ui::WidgetPtr card, armourBox, supplies, picker;
    eng::ui::ScrollViewPtr propList, gunScroll;

private:
    void Initerscrollview();
    void initGunList();
    eng::ui::WidgetPtr creteGunPanle(eng::ui::Widget& slot);
    void fillCard(const eng::ui::WidgetPtr& cardNode, int slot, int gunId);
    void parkCells();
    void closePicker(float y);
    void leaveTo(const std::string& window);
    void refreshCount(int s, const IntList& props);
    void askProp(int s);
    // Asks the price in the confirm box; on payment runs the completion step.
    void buy(int currency, int64_t amount, const std::string& text, int step);
    void tip(int id, const std::string& text, std::function<void(int)> ok, std::function<void(int)> cancel,
             const char* cancelCaption);
    int armourUnlockLevel() const;
    std::vector<GUIbuttonPtr> buttons_;  // the wrappers live as long as the screen
    std::array<bool, kSlots + 1> locked_{};
    std::array<bool, kSlots + 1> pulsing_{};
    eng::ScheduleId animation_ = 0;
};
