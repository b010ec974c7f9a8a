/*
 * Drives the loading screen by running one small step per frame from a callback scheduled on the
 * radial bar. show starts loading, which hands the bar and the step names to loadingUi; that
 * resets the counters and schedules frame. From then on frame lets the bar climb to target_, makes
 * one dialog, raises target_ and repeats until the names run out, when it hands over to the hub.
 */
#include "UI/Dlg/DlgMainLoading.hpp"

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "manager/Compute.hpp"

// The design's list as it stands: "DlgRW" and "CPromptBox1" name no window, so
// those two steps make nothing (the window manager logs them) and only take
// their share of the bar.
const std::vector<std::string>& DlgMainLoading::steps() {
    static const std::vector<std::string> s{"Menu",  "CTask",     "Mercenary",   "CWq",     "CJAchievement", "CShop",
                                            "DlgRW", "CGetready", "Lottery",     "CPromptBox", "CPromptBox1"};
    return s;
}

DlgPtr DlgMainLoading::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgMainLoading>();
    d->buildView(row);
    d->left = eng::ProgressTimer::create(eng::Sprite::create("CUI/game/ImageView/ImageView34.png"));
    d->left->setType(eng::ProgressTimer::Type::RADIAL);
    d->left->setPosition(1061, 579);
    d->view->addChild(d->left, 1);
    d->Lable_Percen = d->widget<eng::ui::Text>("Prent", d->Panel.get());
    GAMEENGINEHELPER::SetString_Engine(d->widget<eng::ui::Text>("Label_02", d->Panel.get()).get(),
                                       Compute::Telephone(1));
    return d;
}

void DlgMainLoading::show() {
    Dlgbase::show();
    AudioManager::instance().playBackgroundMusicNoCover("sounds/mainbgSound.mp3", true);
    loading();
}

void DlgMainLoading::loading() { loadingUi(left.get(), steps()); }

void DlgMainLoading::loadingUi(eng::ProgressTimer* bar, const std::vector<std::string>& names) {
    if (!bar) return;
    // A second start drops the callback of the first, or frame would run twice per tick.
    if (update_) bar->unschedule(update_);
    names_ = names;
    next_ = 0;
    bar->setPercentage(0);
    // n steps share 100 percent: the remainder first, then equal steps.
    int n = std::max<int>(1, int(names_.size()));
    // Eleven names give a remainder of 1 and a step of 9, so the bar ends at 1 + 11 * 9 = 100. An
    // empty list counts as one step with target 0, and the first frame finishes.
    int remainder = 100 % n;
    step_ = float((100 - remainder) / n);
    target_ = float(remainder);
    std::weak_ptr<Dlgbase> self = weak_from_this();
    update_ = bar->schedule([self](float) {
        if (auto s = self.lock()) static_cast<DlgMainLoading&>(*s).frame();
    }, 0);
}

void DlgMainLoading::frame() {
    float p = left->getPercentage();
    if (p < target_) {
        p += 1;
        left->setPercentage(p);
        GAMEENGINEHELPER::SetString_Engine(Lable_Percen.get(), "loading..." + std::to_string(int(p)) + "%");
        return;
    }
    if (next_ < names_.size()) {
        GameUIManager::instance().create_window(names_[next_++]);
        target_ += step_;
        return;
    }
    auto keep = shared_from_this();
    // The id is cleared along with the callback, so the next loadingUi does not unschedule a stale
    // one.
    left->unschedule(update_);
    update_ = 0;
    GameUIManager::instance().hide_window("mainloading");
    GameUIManager::instance().show_window("Menu");
}
