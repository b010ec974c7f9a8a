/*
 * Wraps a button from a layout and sizes it to a bitmap-font title. create adds the title and a
 * hidden badge, then installs the touch handler, which plays the press action and sound on touch
 * down and calls click on release. onEnter runs the show action and rebuilds the title through
 * resetlanguage if the current language has changed since the last build.
 */
#include "UI/component/Scale9GUIbutton.hpp"

#include "Dorivuraver.hpp"
#include "GameEngineHelper.hpp"
#include "UI/component/Languages.hpp"
#include "core/AudioManager.hpp"
#include "core/GameManager.hpp"
#include "engine/ui/label.hpp"

using eng::ui::Widget;

std::shared_ptr<Scale9GUIbutton> Scale9GUIbutton::create(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                                         const std::string& fnt, const std::string& text,
                                                         std::optional<std::string> sound, eng::ActionPtr press,
                                                         eng::ActionPtr show) {
    auto b = std::make_shared<Scale9GUIbutton>();
    b->button = button;
    b->fnt = fnt;
    b->sound = std::move(sound);
    b->title = eng::ui::TextBMFont::create(text, fnt);
    b->ContentSize = button->getContentSize();
    eng::Size t = b->title->getContentSize();
    eng::Size size(t.width + 100, b->ContentSize.height);
    // The title gets 50 on either side, and the height grows only if the text comes within 15 of
    // it: on a button 60 high, a title 50 high gives 90, while one 40 high leaves 60.
    if (t.height > b->ContentSize.height - 15) size.height = t.height + 40;
    button->setScale9Enabled(true);
    button->setContentSize(size);
    GAMEENGINEHELPER::Debugprint("Scale9GUIbutton width", size.width);
    button->addChild(b->title, 2);
    b->placeTitle();
    auto bg = eng::ui::ImageView::create("CUI/emailNUM.png");
    bg->setPosition(size.width - 10, size.height - 10);
    auto label = eng::Label::createWithSystemFont("", "宋体", 20);
    label->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
    bg->addChild(label);
    bg->setVisible(false);
    button->addChild(bg, 3);
    b->numBg = bg;
    b->num = label;
    button->setPressedActionEnabled(true);
    b->languageID = languages::current();
    // Without a click no handler is attached here, so the press action and the sound also wait for
    // a later setTouchClickFun.
    if (click) b->setTouchClickFun(std::move(click));
    if (press) b->setTouchClickEffectAction(std::move(press));
    if (show) b->setShowEffcectAction(std::move(show));
    return b;
}

Scale9GUIbutton::~Scale9GUIbutton() {
    // The layout may keep the button longer than this object, so the handler and the click it
    // holds are released here.
    if (button) button->addTouchEventListener(nullptr);
}

void Scale9GUIbutton::placeTitle() {
    eng::Size s = button->getContentSize();
    title->setPosition(s.width / 2, s.height / 2 + 5);
}

void Scale9GUIbutton::setTouchClickFun(std::function<void()> click) {
    std::weak_ptr<Scale9GUIbutton> self = weak_from_this();
    button->addTouchEventListener([self, click](Widget*, Widget::TouchEventType e) {
        auto b = self.lock();
        if (!b) return;
        if (e == Widget::TouchEventType::BEGAN) {
            if (b->Action) {
                // The same Action object runs at each press, so an unfinished run is stopped
                // before it is started again.
                b->button->stopAllActions();
                b->button->runAction(b->Action);
            }
            if (GameManager::instance().getEffSongState() && b->sound)
                AudioManager::instance().playEffect("sounds/" + *b->sound);
        } else if (e == Widget::TouchEventType::ENDED) {
            if (click) click();
        }
    });
}

// Null is refused with a log line and the earlier action stays in place.
void Scale9GUIbutton::setShowEffcectAction(eng::ActionPtr a) {
    if (!a) {
        logf("Scale9GUIbutton:setShowEffcectAction >> Action=nil !");
        return;
    }
    onEnterAction = std::move(a);
}

// The badge shows at most 99, so 150 reads as 99, and it is hidden for zero or less.
void Scale9GUIbutton::setNUM(long long n) {
    GAMEENGINEHELPER::SetString_Engine(num.get(), std::to_string(std::min<long long>(n, 99)));
    numBg->setVisible(n > 0);
}

void Scale9GUIbutton::setButtonSize(eng::Size s) {
    ButtonSize = s;
    button->setContentSize(s);
    placeTitle();
}

void Scale9GUIbutton::setTouchEnabled(bool on) {
    button->setTouchEnabled(on);
    button->setColor(on ? eng::Color3B(255, 255, 255) : eng::Color3B(80, 80, 70));
}

// Looks the title up by languageID and titileID; if there is no entry the old title stays and
// false is returned. The new title is placed last because placeTitle centres it on the final
// button size.
bool Scale9GUIbutton::resetlanguage() {
    const LanguageText* t = languages::find(languageID, titileID);
    if (!t) {
        eng::notice("languages: no title " + std::to_string(titileID) + " in language " + std::to_string(languageID));
        return false;
    }
    title->removeFromParent();
    title = eng::ui::TextBMFont::create(t->string, fnt);
    // A size given through setButtonSize is kept; otherwise the width follows the new text, so a
    // title 180 wide gives a button of 280.
    if (!ButtonSize) {
        eng::Size ts = title->getContentSize();
        eng::Size size(ts.width + 100, ContentSize.height);
        if (ts.height > button->getContentSize().height) size.height = ts.height + 40;
        button->setContentSize(size);
    }
    button->addChild(title, 2);
    placeTitle();
    return true;
}

void Scale9GUIbutton::onEnter() {
    if (onEnterAction) {
        button->stopAllActions();
        button->runAction(onEnterAction);
    }
    int lang = languages::current();
    if (lang != languageID) {
        // Stored before the call because resetlanguage searches with languageID.
        languageID = lang;
        resetlanguage();
    }
}

void Scale9GUIbutton::onExit() {
    if (!onExitAction) return;
    button->stopAllActions();
    button->runAction(onExitAction);
}
