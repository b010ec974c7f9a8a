/*
 * Joins saved settings, the window manager and shared widgets into steps that several screens
 * reuse. The paged list is driven by callbacks that look their widgets up weakly at each event. A
 * reward claim saves its credit first and then starts the icons, whose running flag turns the next
 * claim away.
 */
#include "UI/Dlg/ScreenParts.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "core/AudioManager.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_levelConfig.hpp"
#include "engine/engine.hpp"
#include "manager/UserManager.hpp"

void soundBoxChanged(bool musicBox, bool ticked, const char* track) {
    auto& u = UserManager::instance();
    // A tick means off, so the saved state is the negation; the effects branch changes that flag
    // alone and makes no use of `track`.
    if (musicBox) {
        u.setBgSongState(!ticked);
        if (ticked) AudioManager::instance().stopBackgroundMusic();
        else AudioManager::instance().playBackgroundMusicNoCover(track, true);
    } else {
        u.setSoundState(!ticked);
    }
}

void showScreenOrHub(const std::string& window, const std::string& from) {
    auto& ui = GameUIManager::instance();
    // show_window on a name without a class only logs, which would bring up no screen at all, so
    // the class is checked first.
    if (ui.has_window_class(window)) {
        ui.show_window(window);
        return;
    }
    eng::log(from + ": the screen " + window + " is not in this build; back to the hub");
    ui.show_window("Menu");
}

void pageByRows(const std::shared_ptr<MyScrollView>& pager, eng::Node* area, const eng::ui::SliderPtr& slider,
                double base) {
    std::weak_ptr<MyScrollView> list = pager;
    std::weak_ptr<eng::ui::Slider> bar = slider;
    // One handler serves both the press and the moves. The rows are counted before the percent is
    // read, and int() cuts the fraction: 47.9 sets the slider to 47.
    auto dragging = [list, bar, base](float, float) {
        auto l = list.lock();
        if (!l) return;
        l->setbMouse(true);
        l->GetBeginPositionY(base);
        if (auto b = bar.lock()) b->setPercent(int(l->getPercent()));
    };
    MyScrollView::MouseGame(area, dragging, dragging, [list](float, float) {
        if (auto l = list.lock()) l->setbMouse(false);
    });
    slider->addEventListener([list](eng::ui::Slider* s, eng::ui::Slider::EventType e) {
        auto l = list.lock();
        if (!l || e != eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
        l->setbMouse(true);
        l->scrollToPercentVertical(s->getPercent());
    });
}


std::shared_ptr<RewardBurst> RewardBurst::create(eng::NodePtr host) {
    auto b = std::make_shared<RewardBurst>();
    b->icons = jumpAcrio::create(std::move(host));
    return b;
}

eng::Vec2 RewardBurst::counterOf(int currency) { return currency == 1 ? eng::Vec2(180, 585) : eng::Vec2(375, 590); }

eng::Vec2 RewardBurst::centreOf(const eng::Node& n) {
    eng::Size s = n.getContentSize();
    return n.convertToWorldSpace({s.width / 2, s.height / 2});
}

bool RewardBurst::claim(const std::function<void()>& creditAndSave, int item, eng::Vec2 from, eng::Vec2 to,
                        std::function<void()> landed, std::function<void()> spawned) {
    if (flying()) {
        eng::log("RewardBurst: a claim while its icons still fly; nothing credited");
        return false;
    }
    // The credit is committed before the icons start, so stopping the flight later takes nothing
    // back; with an empty function just the icons play.
    if (creditAndSave) eng::engine().prefs().batch(creditAndSave);
    icons->setActions(item, from, to, std::move(landed), kSteps, std::move(spawned));
    icons->startActions();
    return true;
}

void RewardBurst::stop() {
    if (icons) icons->stopAction(false);
}
