#pragma once
// The progress screen of a content update: a percentage, a bar, OK and NO.
// Nothing in the game builds or shows it; the update downloader feeds it.
#include <functional>
#include <memory>

#include "UI/WidgetFinder.hpp"
#include "core/Singleton.hpp"
#include "engine/node.hpp"
#include "engine/ui/widgets.hpp"

class updateUI : public Singleton<updateUI> {
public:
    static constexpr const char* kLayout = "CUI/UpdateUIbg/UpdateUIbg.json";
    static constexpr const char* kAnimation = "Animation0";
    // The layout's root sits on the layer under this tag.
    static constexpr int kRootTag = 1;

    updateUI() { __init(); }

    void __init();
    // Builds the layer, the layout and its controls (a second call rebuilds).
    updateUI& create();
    // Shows the download's progress in percent.
    void Updata(int percent);
    void setok_fun(std::function<void()> fn);
    // Puts the screen on the game's root scene at the window's centre.
    void show();
    // NO: on to the "loading" state.
    void close();
    // Takes the screen down and lets go of everything it built.
    void distroy();

    std::shared_ptr<eng::LayerColor> view;
    eng::ui::WidgetPtr _widget;
    std::shared_ptr<eng::ui::Button> okbtn, closebtn;
    std::shared_ptr<eng::ui::Text> loadingtext;
    std::shared_ptr<eng::ui::LoadingBar> loanding;
    std::function<void()> ok_fun;

private:
    WidgetFinder finder_;
};
