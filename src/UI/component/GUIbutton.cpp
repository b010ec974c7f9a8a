/*
 * Dresses a layout button with a count badge and a halo, and turns its touch events into a sound,
 * a press action and a click. create hangs both decorations on the button and hands the optional
 * click and actions to their setters. The touch listener reaches the wrapper through a weak
 * pointer. The halo's last settings are kept so that onEnter can restart a pulse.
 */
#include "UI/component/GUIbutton.hpp"

#include <algorithm>

#include "Dorivuraver.hpp"
#include "GameEngineHelper.hpp"
#include "core/AudioManager.hpp"
#include "engine/ui/label.hpp"
#include "manager/UserManager.hpp"

using eng::ui::Widget;

std::shared_ptr<GUIbutton> GUIbutton::create(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                             eng::ActionPtr press, eng::ActionPtr show) {
    auto g = std::make_shared<GUIbutton>();
    g->button = button;
    eng::Size s = button->getContentSize();
    auto bg = eng::ui::ImageView::create("CUI/emailNUM.png");
    // A 120 by 60 button gets its badge at (110, 50).
    bg->setPosition(s.width - 10, s.height - 10);
    auto label = eng::Label::createWithSystemFont("", "宋体", 20);
    label->setTextColor({255, 255, 255, 255});
    label->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
    bg->addChild(label);
    bg->setVisible(false);
    button->addChild(bg, 1);
    g->numBg = bg;
    g->num = label;
    button->setPressedActionEnabled(true);
    auto halo = button->getNormalTexture() ? eng::Sprite::createWithTexture(button->getNormalTexture())
                                           : eng::Sprite::create();
    halo->setAnchorPoint({0.5f, 0.5f});
    // Scale 0 keeps the halo out of sight until setFilter gives it a size; removeFilter returns it
    // to this state.
    halo->setScale(0);
    halo->setPosition(s.width / 2, s.height / 2);
    button->addChild(halo, -1);
    g->Filter = halo;
    if (click) g->setTouchClickFun(std::move(click));
    if (press) g->setTouchClickEffectAction(std::move(press));
    if (show) g->setShowEffcectAction(std::move(show));
    return g;
}

GUIbutton::~GUIbutton() {
    // The widget may outlive its wrapper: it must not call back into it.
    if (button) button->addTouchEventListener(nullptr);
}

void GUIbutton::setTouchClickFun(std::function<void()> click) {
    std::weak_ptr<GUIbutton> self = weak_from_this();
    // The click is copied into the listener, so changing it takes another call, whereas Action and
    // pathMusic are read at each touch and can be replaced at any time.
    button->addTouchEventListener([self, click](Widget*, Widget::TouchEventType e) {
        auto g = self.lock();
        if (!g) return;
        switch (e) {
            case Widget::TouchEventType::BEGAN:
                if (g->Action) {
                    // The same action object is run at every press, so an earlier run must be
                    // stopped first. This also ends a show action still running on the button.
                    g->button->stopAllActions();
                    g->button->runAction(g->Action);
                }
                g->Filter->setVisible(false);
                if (UserManager::instance().getBgSongState()) g->playerMusic();
                break;
            case Widget::TouchEventType::ENDED:
                if (click) click();
                break;
            // Brings back the halo that the touch start hid.
            case Widget::TouchEventType::CANCELED: g->Filter->setVisible(true); break;
            case Widget::TouchEventType::MOVED: break;
        }
    });
}

void GUIbutton::playerMusic() {
    if (pathMusic) AudioManager::instance().playEffect(*pathMusic);
}

void GUIbutton::setNUM(long long n) {
    // Only the text is capped: 150 reads "99", while 0 writes "0" and hides the badge.
    GAMEENGINEHELPER::SetString_Engine(num.get(), std::to_string(std::min<long long>(n, 99)));
    if (numBg) numBg->setVisible(n > 0);
}

void GUIbutton::setNUM_obj(eng::NodePtr label, eng::NodePtr image) {
    // Without a label, a new one with no parent takes its place, so setNUM still has something to
    // write to. A null image keeps the present one.
    num = label ? std::move(label) : eng::NodePtr(eng::Label::createWithSystemFont("", "宋体", 20));
    if (image) numBg = std::move(image);
}

std::string GUIbutton::badgeText() const {
    // The badge may be either kind of label, so each is tried; a null or other node gives an empty
    // text.
    if (auto* l = dynamic_cast<eng::Label*>(num.get())) return l->getString();
    if (auto* t = dynamic_cast<eng::ui::Text*>(num.get())) return t->getString();
    return {};
}

void GUIbutton::setTouchEnabled(bool on) {
    button->setTouchEnabled(on);
    button->setColor(on ? eng::Color3B(255, 255, 255) : eng::Color3B(80, 80, 70));
}

void GUIbutton::setPosition(float x, float y) { button->setPosition(x, y); }

void GUIbutton::setFilter(eng::Color3B colour, float extra, bool pulse) {
    float w = button->getContentSize().width;
    // The width is a divisor below.
    if (w <= 0) return;
    // Cleared first so that a halo set without a pulse leaves onEnter nothing to restart.
    FilterAction.reset();
    FilterActionData = FilterSettings{colour, extra, pulse};
    Filter->setVisible(true);
    Filter->setColor(colour);
    Filter->setScale((extra + w) / w);
    if (!pulse) return;
    Filter->stopAllActions();
    // Undoes the scale set above: width 100 with extra 20 starts at 1.2, shrinks by 100/120 to 1.0
    // in one second, then grows back.
    auto shrink = eng::ScaleBy::create(1, w / (extra + w));
    FilterAction = shrink;
    auto grow = std::dynamic_pointer_cast<eng::FiniteTimeAction>(shrink->reverse());
    Filter->runAction(eng::RepeatForever::create(eng::Sequence::make(shrink, grow)));
}

void GUIbutton::removeFilter() {
    Filter->stopAllActions();
    Filter->setScale(0);
}

void GUIbutton::setShowEffcectAction(eng::ActionPtr a) {
    if (!a) {
        logf("GUIbutton:setShowEffcectAction >> Action=nil !");
        return;
    }
    onEnterAction = std::move(a);
}

void GUIbutton::onEnter() {
    if (onEnterAction) {
        button->stopAllActions();
        button->runAction(onEnterAction);
    }
    // FilterAction is set only for a pulsing halo, so a still one is left alone. The arguments are
    // copies, which lets setFilter overwrite FilterActionData.
    if (FilterAction && FilterActionData) setFilter(FilterActionData->colour, FilterActionData->extra, FilterActionData->pulse);
}

void GUIbutton::onExit() {
    if (!onExitAction) return;
    button->stopAllActions();
    button->runAction(onExitAction);
}
