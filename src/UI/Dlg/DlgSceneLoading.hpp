#pragma once
// The loading screen "CSceneLoading": a radial progress that fills in one
// second under one random tip, then the caller's loading step runs and the
// screen hides. The battle's step goes on loading after the screen has gone;
// the shop uses the screen for its own first steps.
#include <any>
#include <functional>

#include "UI/Dlg/Dlgbase.hpp"
#include "engine/ui/progress_timer.hpp"
#include "utils/timer.hpp"

// The show data of setshow_window("CSceneLoading", ...).
struct SceneLoadingData {
    std::function<void()> funLoading;  // run once the progress is full
    std::function<void()> funOut;      // kept, never run
};

class DlgSceneLoading : public Dlgbase {
public:
    static DlgPtr create(const WindowSpec& row);
    ~DlgSceneLoading() override;
    void setshow(std::any d) override;
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;
    // A tip drawn from the tips table into the label.
    void setfnt();

    eng::ui::TextPtr fnt;
    eng::ProgressTimerPtr left;
    timer tipTimer;
    std::function<void()> loadingFun;
    std::function<void()> OutFun;

private:
    void resetFunctions();
    void full();
};
