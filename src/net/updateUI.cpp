/*
 * Builds a progress screen from a layout file and puts it on the game's root scene. create makes
 * the layer and finds its controls, show attaches and centres it, Updata moves the text and the
 * bar, and distroy releases what was built. The button handlers hold no pointer to the screen but
 * look up the singleton when touched. ok_fun outlives a rebuild, since create and distroy leave it
 * alone.
 */
#include "net/updateUI.hpp"

#include "GameStateManager.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/ui/layout_reader.hpp"

void updateUI::__init() {
    view = nullptr;
    okbtn = nullptr;
    closebtn = nullptr;
    ok_fun = [] {};
}

updateUI& updateUI::create() {
    if (view) distroy();
    eng::Size w = eng::director().getWinSize();
    view = eng::LayerColor::create(eng::Color4B(255, 44, 44, 40), w.width, w.height);
    // With the anchor in the middle and not ignored, the position set in show is the layer's
    // centre.
    view->setIgnoreAnchorPointForPosition(false);
    view->setAnchorPoint({0.5f, 0.5f});
    _widget = eng::ui::loadLayout(kLayout);
    _widget->setAnchorPoint({0.5f, 0.5f});
    _widget->setPosition(w.width / 2, w.height / 2);
    view->addChild(_widget, 0, kRootTag);

    // A broken layout still gives working (detached) controls.
    eng::Node* root = view->getChildByTag(kRootTag).get();
    finder_ = WidgetFinder();
    finder_.setRoot(root, kLayout);
    okbtn = finder_.get<eng::ui::Button>("Button_ok");
    closebtn = finder_.get<eng::ui::Button>("Button_no");
    loadingtext = finder_.get<eng::ui::Text>("Label_loading");
    loanding = finder_.get<eng::ui::LoadingBar>("Loading");

    using E = eng::ui::Widget::TouchEventType;
    // The handlers go through the table, so a rebuilt or dropped screen is never touched.
    okbtn->addTouchEventListener([](eng::ui::Widget*, E e) {
        if (e != E::ENDED) return;
        eng::log(eng::strfmt("eventType:\t%d", int(e)));
        // Copied before the call, so a handler that replaces ok_fun through setok_fun does not
        // destroy the function it is running in.
        auto fn = updateUI::instance().ok_fun;
        if (fn) fn();
    });
    closebtn->addTouchEventListener([](eng::ui::Widget*, E e) {
        if (e == E::ENDED) updateUI::instance().close();
    });
    eng::ui::playLayoutAnimation(_widget.get(), kAnimation);
    loadingtext->setString("0%");
    loanding->setPercent(0);
    return *this;
}

void updateUI::Updata(int percent) {
    // Progress can arrive while no screen is built; the controls are null then and the value is
    // dropped.
    if (loadingtext) loadingtext->setString(std::to_string(percent) + "%");
    if (loanding) loanding->setPercent(float(percent));
}

void updateUI::setok_fun(std::function<void()> fn) { ok_fun = std::move(fn); }

void updateUI::show() {
    if (!view) {
        eng::log("updateUI:show: the screen is not built");
        return;
    }
    eng::Scene* root = GameStateManager::instance().get_game_root();
    if (!root) {
        eng::log("updateUI:show: there is no game root to show on");
        return;
    }
    // Calling show again on the same root only recentres the layer; under another parent it is
    // moved over.
    if (view->getParent() != root) {
        if (view->getParent()) view->removeFromParentAndCleanup(false);
        root->addChild(view);
    }
    eng::Size w = eng::director().getWinSize();
    view->setPosition(w.width / 2, w.height / 2);
}

void updateUI::close() { GameStateManager::instance().set_state("loading"); }

// The null checks let this run with nothing built or twice in a row.
void updateUI::distroy() {
    // The layout's animation lives on its root: stop it with the screen.
    if (_widget) _widget->stopAllActions();
    okbtn = nullptr;
    closebtn = nullptr;
    loadingtext = nullptr;
    loanding = nullptr;
    finder_ = WidgetFinder();
    if (_widget) _widget->removeFromParentAndCleanup(true);
    if (view) view->removeFromParentAndCleanup(true);
    _widget = nullptr;
    view = nullptr;
}
