#pragma once
// The confirm box "CPromptBox": a prompt, an amount beside an item's icon, OK
// and NO. It answers once per opening, 0.7 s after the press, once it has
// left the screen. Opened during a battle, it answers only while that battle
// runs, and that battle's end closes it unanswered.
#include <functional>
#include <optional>
#include <string>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/component/FlyDispManager.hpp"

// The data table of setshow_window("CPromptBox", ...).
struct PromptBoxData {
    bool Panel_3 = true;
    std::optional<std::string> Label;
    std::optional<long long> Num;
    std::optional<int> item;
    std::function<void()> buttonOK;
    std::function<void()> buttonNO;
    std::optional<double> z;
};

class DlgPromptBox : public Dlgbase, public BattlePopupCalls {
public:
    static DlgPtr create(const WindowSpec& row);
    void setshow(std::any d) override;
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    // The button handler: "ok" or "no".
    void out(const std::string& which);
    void closeForBattleEnd(uint64_t battle) override;

    std::function<void()> CallbuttonOK, CallbuttonNO;
    std::shared_ptr<FlyDispManager> Action;
    bool bopen = false;
    bool isClosing() const { return closing_; }
    GUIbuttonPtr okButton, noButton;

private:
    void Updata(const PromptBoxData& d);
    void finishClose();
    bool closing_ = false;
    Callback pendingClose_;
    uint64_t battle_ = 0;  // the battle in progress at the opening, 0 none
};
