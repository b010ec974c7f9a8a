#pragma once
// The continue prompt "mbad", opened by the star board when a level ends
// below its target: it flies in from below, counts down from 5 and offers
// quit (the board saves itself and leaves) or continue (5 of the board
// currency, then the board's restart function replays the level). It carries
// out one answer per opening: a second press, or a press during the closing,
// does nothing.
#include <functional>
#include <memory>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/component/FlyDispManager.hpp"
#include "engine/ui/widgets.hpp"
#include "utils/timer.hpp"

class Dlgbad : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    static constexpr int kContinueCost = 5;
    ~Dlgbad() override;
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    void Funbad_Hide();
    void Funbad_Go();
    void Funbad_Chedu();

    Callback bad_Hide, bad_Go;
    eng::ui::WidgetPtr bad;
    GUIbuttonPtr Button_bad_Hide, Button_bad_Catch;
    std::shared_ptr<eng::ui::Text> bad_Label;
    ::timer timer;
    int timerNum = 0;
    std::shared_ptr<FlyDispManager> Action;
    bool isClosing() const { return closing_; }

private:
    void showCount();
    void finishClose();
    bool answered_ = false;
    bool closing_ = false;
    Callback pendingClose_;
};
