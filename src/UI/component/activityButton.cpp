/*
 * Drives a button's press action and click from one touch listener: the press action restarts when
 * a touch begins, the click runs when it ends. The enter and exit hooks play their own actions
 * when set. Each action first stops whatever the button is running, so effects do not overlap.
 */
#include "UI/component/activityButton.hpp"

#include "Dorivuraver.hpp"

using eng::ui::Widget;

std::shared_ptr<ActivityButton> ActivityButton::create(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                                       eng::ActionPtr press, eng::ActionPtr show) {
    auto b = std::make_shared<ActivityButton>();
    b->button = button;
    if (click) b->setTouchClickFun(std::move(click));
    if (press) b->setTouchClickEffectAction(std::move(press));
    if (show) b->setShowEffcectAction(std::move(show));
    return b;
}

ActivityButton::~ActivityButton() {
    // The button may outlive this wrapper, so its listener is taken off here.
    if (button) button->addTouchEventListener(nullptr);
}

void ActivityButton::setTouchClickFun(std::function<void()> click) {
    // A strong pointer would close a cycle from wrapper to button to listener and back, and the
    // destructor would never run.
    std::weak_ptr<ActivityButton> self = weak_from_this();
    button->addTouchEventListener([self, click](Widget*, Widget::TouchEventType e) {
        auto b = self.lock();
        if (!b) return;
        if (e == Widget::TouchEventType::BEGAN && b->Action) {
            b->button->stopAllActions();
            b->button->runAction(b->Action);
        } else if (e == Widget::TouchEventType::ENDED && click) {
            click();
        }
    });
}

void ActivityButton::setShowEffcectAction(eng::ActionPtr a) {
    if (!a) {
        logf("GUIbutton:setShowEffcectAction >> Action=nil !");
        return;
    }
    onEnterAction = std::move(a);
}

void ActivityButton::onEnter() {
    if (!onEnterAction) return;
    button->stopAllActions();
    button->runAction(onEnterAction);
}

void ActivityButton::onExit() {
    if (!onExitAction) return;
    button->stopAllActions();
    button->runAction(onExitAction);
}
