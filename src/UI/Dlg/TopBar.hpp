#pragma once
// The top bar that the hub and the screens around it carry in their layouts
// under "ImageView_01": dollars ("ImageView_02" / "Label_01"), gold bricks
// ("ImageView_03" / "Label_01"), "LV." and the player level
// ("LabelBMFont_01") and the experience bar ("ImageView_01" /
// "LoadingBar_01"), all read from the saved state.
#include "UI/Dlg/Dlgbase.hpp"

struct TopBar {
    eng::ui::TextPtr money, gold;
    eng::ui::TextBMFontPtr level;
    eng::ui::LoadingBarPtr exp;

    // The labels under the bar widget `bar` of the dialog's layout.
    static TopBar find(Dlgbase& dlg, eng::Node* bar);
    // Every label from the saved state.
    void refresh() const;
    void refreshMoney() const;
    void refreshGold() const;
    // Experience / levelExp of the level's record x 100, within 0 to 100; a
    // level without a record (above the table's last) shows a full bar.
    static double experiencePercent(int64_t level, int64_t experience);
};
