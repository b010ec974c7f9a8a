#include "UI/Dlg/DlgPromptBox.hpp"

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/UiSeams.hpp"
#include "config/effectAction_config.hpp"
#include "engine/log.hpp"

namespace {
uint64_t battleNow() {
    auto& f = UiSeams::instance().battle;
    return f ? f() : 0;
}
}  // namespace

DlgPtr DlgPromptBox::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgPromptBox>();
    d->buildView(row);
    eng::Vec2 place = d->Panel->getPosition();
    d->Action = FlyDispManager::createline(d->Panel, {place.x, 1500}, place, 0.4);
    std::weak_ptr<DlgPromptBox> self = d;
    auto image1 = d->widget("Image_1");
    d->okButton = d->wrapButton("Button_20", [self] {
        if (auto s = self.lock()) s->out("ok");
    }, image1.get());
    d->noButton = d->wrapButton("Button_25", [self] {
        if (auto s = self.lock()) s->out("no");
    }, image1.get());
    return d;
}

void DlgPromptBox::setshow(std::any d) {
    // An opening while the last answer is still on its way: that closing ends now.
    if (closing_) {
        _widget->stopAllActions();
        Panel->stopAllActions();
        finishClose();
    }
    PromptBoxData pd;
    if (auto* p = std::any_cast<PromptBoxData>(&d)) pd = *p;
    else if (d.has_value()) eng::log("CPromptBox: the data is not a PromptBoxData table");
    data = d;
    battle_ = battleNow();
    if (pd.z) basesetZ(*pd.z);
    CallbuttonOK = nullptr;
    CallbuttonNO = nullptr;
    CallbuttonNO = pd.buttonNO;
    CallbuttonOK = pd.buttonOK;
    if (!CallbuttonOK) eng::log("没有回调函数");
    Updata(pd);
    show();
}

void DlgPromptBox::Updata(const PromptBoxData& d) {
    // "Panel_3" is the box's only panel: shown whatever the table says.
    auto panel3 = widget("Panel_3");
    panel3->setVisible(true);
    if (d.Label) GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label", panel3.get()).get(), *d.Label);
    if (d.Num)
        GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_Num", panel3.get()).get(),
                                           "+" + std::to_string(*d.Num));
    if (d.item) {
        auto info = UiSeams::instance().item(*d.item);
        if (info && !info->iconPng.empty())
            widget<eng::ui::ImageView>("Image", panel3.get())->loadTexture("CUI/game/ImageView/Stop/" + info->iconPng);
        else
            eng::log("CPromptBox: item " + std::to_string(*d.item) + " has no icon");
    }
}

void DlgPromptBox::show() {
    Dlgbase::show();
    if (Action) Action->start();
    bopen = true;
    if (!CallbuttonOK) eng::log("没有回调函数7");
}

void DlgPromptBox::out(const std::string& which) {
    if (!bopen) return;
    bopen = false;
    // The answer is fixed at the press; a later opening does not change it.
    std::function<void()> answer = which == "ok" ? CallbuttonOK : CallbuttonNO;
    // Spent: a later show without a request (the console's) must not run it again.
    CallbuttonOK = nullptr;
    CallbuttonNO = nullptr;
    GameUIManager::instance().hide_window("CPromptBox", [answer, battle = battle_] {
        if (battle != 0 && battleNow() != battle) {
            eng::log("CPromptBox: the battle it was opened in is over; the answer is dropped");
            return;
        }
        if (answer) answer();
    });
}

void DlgPromptBox::closeForBattleEnd(uint64_t battle) {
    if (battle == 0 || battle_ != battle || (!bopen && !closing_)) return;
    eng::log("CPromptBox: closed unanswered, its battle is over");
    CallbuttonOK = nullptr;
    CallbuttonNO = nullptr;
    if (bopen) GameUIManager::instance().hide_window("CPromptBox");
    // The closing wait ends now, and the answer it held with it.
    _widget->stopAllActions();
    Panel->stopAllActions();
    if (Action) Panel->setPosition(Action->startPoint);
    pendingClose_ = nullptr;
    finishClose();
    battle_ = 0;
}

void DlgPromptBox::onhide(Callback callback, bool) {
    // However the closing began, a press during it answers nothing.
    bopen = false;
    if (closing_) {
        // A second hide while closing: the running wait ends both, the answer
        // already fixed included.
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
    std::weak_ptr<Dlgbase> self = weak_from_this();
    auto act = effectAction_config::Scale1to1(Panel.get(), 1, 1, 0.7, [self] {
        if (auto s = self.lock()) static_cast<DlgPromptBox&>(*s).finishClose();
    });
    if (act) _widget->runAction(act);
}

void DlgPromptBox::finishClose() {
    if (!closing_) return;
    closing_ = false;
    Callback cb = std::move(pendingClose_);
    pendingClose_ = nullptr;
    Dlgbase::onhide(cb);
}
