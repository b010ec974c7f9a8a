/*
 * Fills a radial progress for one second and then runs the step that came with the show data.
 * setshow stores the caller's functions before it hands over to the base class, show starts the
 * progress and the tip timer, and full, called when the progress ends, runs the step and hides the
 * window. onhide puts the logging defaults back, so a later plain show does not run an old step
 * again.
 */
#include "UI/Dlg/DlgSceneLoading.hpp"

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_tipsConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"

DlgPtr DlgSceneLoading::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgSceneLoading>();
    d->buildView(row);
    d->fnt = d->widget<eng::ui::Text>("Label", d->Panel.get());
    d->left = eng::ProgressTimer::create(eng::Sprite::create("CUI/game/ImageView/ImageView34.png"));
    d->left->setType(eng::ProgressTimer::Type::RADIAL);
    eng::Size w = eng::director().getWinSize();
    d->left->setPosition(w.width / 2, w.height / 2);
    d->view->addChild(d->left, 5);
    d->resetFunctions();
    return d;
}

DlgSceneLoading::~DlgSceneLoading() { tipTimer.stop(); }

void DlgSceneLoading::resetFunctions() {
    loadingFun = [] { eng::log("loading......."); };
    OutFun = [] { eng::log("OutFun......."); };
}

void DlgSceneLoading::setshow(std::any d) {
    SceneLoadingData sd;
    // The pointer form of any_cast gives null on a wrong type instead of throwing. Empty data
    // passes quietly and wrong data is logged; both leave the two functions unset.
    if (auto* p = std::any_cast<SceneLoadingData>(&d))
        sd = *p;
    else if (d.has_value())
        eng::log("CSceneLoading: the data is not a SceneLoadingData table");
    if (sd.funLoading) {
        auto step = sd.funLoading;
        loadingFun = [step] {
            eng::log("funLoading = doing.......");
            step();
        };
    } else {
        loadingFun = [] { eng::log("funLoading = nil......."); };
    }
    if (sd.funOut)
        OutFun = sd.funOut;
    else
        OutFun = [] { eng::log("funOut = nil......."); };
    Dlgbase::setshow(std::move(d));
}

void DlgSceneLoading::show() {
    Dlgbase::show();
    // A progress still running from an earlier show is dropped, otherwise full would be called
    // once for each of them.
    left->stopAllActions();
    left->setPercentage(0);
    setfnt();
    if (tipTimer.isIdle()) {
        std::weak_ptr<Dlgbase> self = weak_from_this();
        tipTimer.start(2, [self](float) {
            if (auto s = self.lock()) static_cast<DlgSceneLoading&>(*s).setfnt();
        });
    }
    std::weak_ptr<Dlgbase> self = weak_from_this();
    left->runAction(eng::Sequence::make(eng::ProgressFromTo::create(1, 0, 100), eng::CallFunc::create([self] {
                                            if (auto s = self.lock()) static_cast<DlgSceneLoading&>(*s).full();
                                        })));
}

void DlgSceneLoading::full() {
    left->stopAllActions();
    // A copy is run because the step may itself hide this window, and onhide would then replace
    // loadingFun in the middle of its own call.
    auto step = loadingFun;
    if (step) step();
    tipTimer.stop();
    GameUIManager::instance().hide_window("CSceneLoading");
}

void DlgSceneLoading::setfnt() {
    const auto& tips = data_tipsConfigs();
    if (tips.empty()) {
        eng::log("CSceneLoading: the tips table is empty");
        GAMEENGINEHELPER::SetString_Engine(fnt.get(), "");
        return;
    }
    // The draw counts from 1 and includes both ends, so with 5 tips a pick of 5 becomes offset 4,
    // the last entry. The empty table has returned above, since it has no valid range.
    int pick = eng::engine().random().randomInt(1, int(tips.size()));
    GAMEENGINEHELPER::SetString_Engine(fnt.get(), (tips.begin() + (pick - 1))->info);
}

void DlgSceneLoading::onhide(Callback callback, bool cleanup) {
    Dlgbase::onhide(std::move(callback), cleanup);
    resetFunctions();
    tipTimer.stop();
}
