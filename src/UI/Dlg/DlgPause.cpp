/*
 * Runs the pause menu's entrance, its settings and its two exits. show puts the four widgets off
 * screen and starts a timer, and step brings them back one per tick before the slider appears. The
 * switches take effect on each tap, while the slider is read only in onhide. Both exits share the
 * closing flag, which show clears.
 */
#include "UI/Dlg/DlgPause.hpp"

#include <algorithm>
#include <optional>

#include "UI/Dlg/ScreenParts.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

namespace {
UserManager& user() { return UserManager::instance(); }
GameUIManager& ui() { return GameUIManager::instance(); }
constexpr double kStep = 0.1, kFlight = 0.2, kSliderGrow = 0.3;
}  // namespace

DlgPtr DlgPause::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgPause>();
    d->buildView(row);
    auto* self = d.get();
    d->Button_01 = d->wrapButton("Button_01", d->bound([](Dlgbase& s) { static_cast<DlgPause&>(s).FunButtleClear(); }));
    d->Button_04 = d->wrapButton("Button_04", d->bound([](Dlgbase& s) { static_cast<DlgPause&>(s).FunButtle04(); }));
    d->Button01 = d->widget<eng::ui::Button>("Button_01");
    d->Button04 = d->widget<eng::ui::Button>("Button_04");
    d->Button03 = d->widget<eng::ui::CheckBox>("Button_03");
    d->Button02 = d->widget<eng::ui::CheckBox>("Button_02");
    d->Button03->setTag(kMusicBox);
    d->Button02->setTag(kEffectsBox);
    std::weak_ptr<Dlgbase> weak = d;
    for (auto& box : {d->Button03, d->Button02})
        box->addEventListener([weak](eng::ui::CheckBox* b, eng::ui::CheckBox::EventType e) {
            if (auto s = weak.lock())
                static_cast<DlgPause&>(*s).boxChanged(b->getTag(), e == eng::ui::CheckBox::EventType::SELECTED);
        });
    self->initBtnPause();
    d->Slider = d->widget<eng::ui::Slider>("Slider_01");
    // A saved value outside the slider's range is held to it: 250 shows as 100, and 100 is what
    // the next hide saves.
    d->Slider->setPercent(int(std::clamp<int64_t>(user().getSensitivity(), 0, 100)));
    return d;
}

// Must run before the first show, which moves the widgets to kOffScreenX; read later, that would
// be recorded as their resting place.
void DlgPause::initBtnPause() {
    for (int i = 0; i < 4; ++i) {
        flying_[size_t(i)] = widget("Button_0" + std::to_string(i + 1));
        places_[size_t(i)] = flying_[size_t(i)]->getPosition();
    }
}

void DlgPause::show() {
    eng::log("DlgPause:show()");
    // A close still waiting (a pause right after continue) must not take the new show away.
    if (_widget) _widget->stopAllActions();
    Dlgbase::show();
    closing = false;
    // A timer left from an interrupted opening would count runNum down alongside the new one.
    if (view) view->unscheduleAll();
    for (auto& w : flying_) {
        w->stopAllActions();
        w->setPositionX(kOffScreenX);
    }
    runNum = 5;
    if (view) view->schedule([this](float) { step(); }, float(kStep));
    Button03->setSelected(!user().getBgSongState());
    Button02->setSelected(!user().getSoundState());
    Slider->stopAllActions();
    Slider->setVisible(false);
    Slider->setScale(0.1f);
}

// From runNum 5, the ticks leave 4, 3, 2, 1 and 0: the first four send in flying_[3] down to
// flying_[0], and the fifth stops the timer and grows the slider. A flight lasts two ticks, so
// neighbours overlap.
void DlgPause::step() {
    --runNum;
    if (runNum > 0) {
        const size_t i = size_t(runNum - 1);
        flying_[i]->runAction(eng::EaseBackOut::create(eng::MoveTo::create(kFlight, places_[i])));
        return;
    }
    view->unscheduleAll();
    Slider->runAction(eng::Sequence::make(eng::Show::create(), eng::ScaleTo::create(kSliderGrow, 1)));
}

void DlgPause::setShowUI() { show(); }

void DlgPause::boxChanged(int box, bool ticked) {
    if (!ticked) eng::log("选中");
    if (box == kMusicBox || box == kEffectsBox) soundBoxChanged(box == kMusicBox, ticked, kBattleMusic);
}

void DlgPause::FunButtle04() {
    if (closing) return;
    closing = true;
    ui().hide_window("CPause");
    // Without a current battle the tap only closes the menu.
    if (GameSenceManager* battle = GameSenceManager::current()) battle->gameContinue();
}

void DlgPause::FunButtleClear() {
    if (closing) return;
    closing = true;
    ui().hide_window("CGame");
    // The hub waits for the menu's closing callback, but gameOut below is called at once.
    ui().hide_window("CPause", [] { GameUIManager::instance().show_window("Menu"); });
    if (GameSenceManager* battle = GameSenceManager::current()) battle->gameOut(std::nullopt);
}

void DlgPause::onhide(Callback callback, bool) {
    user().setSensitivity(Slider->getPercent());
    // The wait is given _widget, the node whose actions show stops to cancel a pending close.
    hideAfter(kCloseWait, std::move(callback), _widget.get());
}
