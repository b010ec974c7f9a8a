/*
 * Asks one question with two answers: leave the board, or pay and restart the level. Either answer
 * sets a flag, drops the stored data and asks the window manager to hide "mbad", with the outcome
 * in the callback. Closing takes two steps: onhide starts a timed wait and parks the callback,
 * then finishClose removes the view and runs it.
 */
#include "UI/Dlg/Dlgbad.hpp"

#include "ClusterBoard.hpp"
#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "config/effectAction_config.hpp"
#include "engine/log.hpp"
#include "manager/UserManager.hpp"

DlgPtr Dlgbad::create(const WindowSpec& row) {
    auto d = std::make_shared<Dlgbad>();
    d->buildView(row, "bad_Panel");
    d->bad = d->Panel;
    // The shared pointer must exist before this call, because bound takes weak_from_this, which is
    // still empty inside a constructor.
    d->bad_Hide = d->bound([](Dlgbase& s) { static_cast<Dlgbad&>(s).Funbad_Hide(); });
    d->bad_Go = d->bound([](Dlgbase& s) { static_cast<Dlgbad&>(s).Funbad_Go(); });
    d->Button_bad_Hide = d->wrapButton("bad_Button_Clear", d->bad_Hide, d->bad.get());
    d->Button_bad_Catch = d->wrapButton("bad_Button_Catch", d->bad_Go, d->bad.get());
    d->bad_Label = d->widget<eng::ui::Text>("bad_Label_03", d->bad.get());
    eng::Vec2 place = d->bad->getPosition();
    d->Action = FlyDispManager::createline(d->bad, {place.x, -1500}, place, 0.4);
    return d;
}

Dlgbad::~Dlgbad() {
    if (!timer.isIdle()) timer.stop();
}

void Dlgbad::showCount() { GAMEENGINEHELPER::SetString_Engine(bad_Label.get(), eng::strfmt("%d", timerNum)); }

void Dlgbad::show() {
    // An opening while the last answer is still closing: that closing ends now.
    if (closing_) {
        // Stopping the wait first keeps its end from closing the new opening. finishClose then
        // clears isShowing, without which Dlgbase::show would not add the view again.
        _widget->stopAllActions();
        finishClose();
    }
    Dlgbase::show();
    answered_ = false;
    if (Action) Action->start();
    timerNum = 5;
    showCount();
    if (timer.isIdle()) {
        std::weak_ptr<Dlgbase> self = weak_from_this();
        timer.start(1, [self](float) {
            if (auto s = self.lock()) static_cast<Dlgbad&>(*s).Funbad_Chedu();
        });
    }
}

void Dlgbad::Funbad_Chedu() {
    // From 5, five ticks bring the label to 0 and the sixth stops the timer. Reaching 0 picks no
    // answer.
    if (timerNum > 0) timerNum -= 1;
    else timer.stop();
    showCount();
}

void Dlgbad::onhide(Callback callback, bool) {
    if (closing_) {
        // Hidden again while closing: the running wait ends both.
        Callback first = std::move(pendingClose_);
        pendingClose_ = [first, callback] {
            if (first) first();
            if (callback) callback();
        };
        return;
    }
    if (Action) Action->reverse();
    closing_ = true;
    pendingClose_ = std::move(callback);
    // The closing wait: "Scale1to1" on the panel, run on the layout root.
    std::weak_ptr<Dlgbase> self = weak_from_this();
    auto act = effectAction_config::Scale1to1(bad.get(), 1, 1, 0.6, [self] {
        if (auto s = self.lock()) static_cast<Dlgbad&>(*s).finishClose();
    });
    if (act) _widget->runAction(act);
    else finishClose();
}

void Dlgbad::finishClose() {
    if (!closing_) return;
    closing_ = false;
    // The closing state is cleared before the callback runs, as it may show or hide this dialog
    // again.
    Callback cb = std::move(pendingClose_);
    pendingClose_ = nullptr;
    Dlgbase::onhide(cb);
}

void Dlgbad::Funbad_Hide() {
    if (answered_ || closing_) return;
    answered_ = true;
    data.reset();
    GameUIManager::instance().hide_window("mbad", [] { ClusterBoard::instance().gameOut(); });
    timer.stop();
}

void Dlgbad::Funbad_Go() {
    if (answered_ || closing_) return;
    // A balance of 4 returns here with answered_ still false, so a later press can succeed; 5 goes
    // through.
    if (UserManager::instance().GetintOneceDataFKey() < kContinueCost) return;
    answered_ = true;
    // The restart is taken now and spent: a later show without one cannot run it again.
    std::function<void()> restart;
    if (auto* f = std::any_cast<std::function<void()>>(&data)) restart = *f;
    data.reset();
    GameUIManager::instance().hide_window("mbad", [restart] {
        if (!restart) return;
        UserManager::instance().StarIntMoney(-kContinueCost);
        restart();
    });
}
