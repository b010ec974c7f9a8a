#pragma once
// The shop "CShop": packs of grenades and medkits on tab 1, the eight battle
// props on tab 2 (a prop bought makes its medal achievement claimable), all
// for gold bricks through the wallet, credited and saved at once. Two radio
// boxes switch the tabs; a slider follows and drives the visible list.
//
// Made once, by the main loading screen. It is never shown at once: its show
// asks the loading screen "CSceneLoading" to run the show steps after its
// one-second progress, and every opening ends on tab 1. Its hide is the base
// hide.
#include <memory>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/TopBar.hpp"
#include "UI/component/CheckBox.hpp"
#include "UI/component/MyScrollView.hpp"

#include "UI/Dlg/DlgSceneLoading.hpp"

class DlgShop : public Dlgbase {
public:
    static constexpr const char* kMusic = "sounds/mainbgSound.mp3";

    static DlgPtr create(const WindowSpec& row);
    void show() override;

    // The steps the loading screen runs after its second (only while "CShop" is still shown then).
    void showSteps();
    void setLayerView();
    void setcheckBox();
    void setcheckBoxMode(int tab);
    void setcheckBoxDtat(int tab);
    // The current tab's list: tab 2's for tab 2, else tab 1's.
    MyScrollView* setmode();
    void setFont();
    void FunButtleClear();
    void FunButtle03();  // weapons
    void FunButtle04();  // ten gold bricks

    // Tab-1 purchase of pack record `id`, tab-2 purchase of prop record `id`.
    void buyPack(int id);
    void buyProp(int id);

    int mode = 0;  // the tab shown; 0 until the first selection
    std::vector<int> Props;

    struct Cell {
        eng::ui::WidgetPtr root, panel, lockOverlay, bought;
        GUIbuttonPtr buy;
        eng::ui::TextPtr price, info, count, lockText;
        eng::ui::ImageViewPtr priceIcon, icon;
        eng::ui::ScrollViewPtr itemView;
        std::shared_ptr<MyScrollView> items;  // tab 1: the pack's goods
    };
    std::vector<Cell> packCells, propCells;
    struct StripCell {
        eng::ui::ImageViewPtr image;
        eng::ui::TextPtr count;
    };
    std::vector<StripCell> strip;
    std::shared_ptr<MyScrollView> tab1List, tab2List, stripList;
    std::shared_ptr<CheckBox> radio;
    eng::ui::CheckBoxPtr box1, box2;
    eng::ui::WidgetPtr page1, page2, page3;  // the third holds the service-phone line
    eng::ui::TextPtr phone;
    eng::ui::SliderPtr slider;
    eng::ui::TextPtr grenades, medkits;
    GUIbuttonPtr closeButton, weaponsButton, moneyButton;
    TopBar top;

private:
    void IniterFont();
    void InitcheckBox();
    void IniterLayerView();
    Cell makeCell(const eng::ui::WidgetPtr& item);
    void fillPackCell(int id);
    void fillPropCell(int id);
    void refreshStrip();
    void refreshCounts();
};
