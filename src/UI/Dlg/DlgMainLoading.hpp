#pragma once
// The main loading screen "mainloading": a radial bar climbs one percent a
// frame while the dialogs of the screens around the hub are made, one per
// step, "Menu" first; when the bar is full the screen hides and shows "Menu".
#include <string>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "engine/ui/progress_timer.hpp"

class DlgMainLoading : public Dlgbase {
public:
    // The dialogs made one per step, in order. "DlgRW" and "CPromptBox1" are
    // no window names: their steps only advance the bar.
    static const std::vector<std::string>& steps();

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void loading();
    void loadingUi(eng::ProgressTimer* bar, const std::vector<std::string>& names);

    eng::ProgressTimerPtr left;
    eng::ui::TextPtr Lable_Percen;

private:
    // One frame of the loading: exactly one of raising the bar, making the
    // next step's dialog, or finishing.
    void frame();
    std::vector<std::string> names_;
    size_t next_ = 0;
    float target_ = 0;
    float step_ = 0;
    eng::ScheduleId update_ = 0;
};
