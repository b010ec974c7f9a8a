/*
 * Wraps a menu's image item as a button. Both factories go through wrap, which builds the menu and
 * installs a callback that leads to tap. The touch methods keep a separate pressed flag, which tap
 * does not consult.
 */
#include "UI/component/ExMenuItemImage.hpp"

#include "core/AudioManager.hpp"
#include "core/GameManager.hpp"

std::shared_ptr<ExtMenuItemImage> ExtMenuItemImage::wrap(std::shared_ptr<eng::MenuItemSprite> item) {
    auto w = std::make_shared<ExtMenuItemImage>();
    w->image = std::move(item);
    w->view = eng::Menu::createWithItems({w->image});
    w->registerScriptTapHandler();
    return w;
}

std::shared_ptr<ExtMenuItemImage> ExtMenuItemImage::create(const std::string& n, const std::string& s,
                                                           const std::string& d) {
    return wrap(eng::MenuItemImage::create(n, s, d));
}

std::shared_ptr<ExtMenuItemImage> ExtMenuItemImage::createWithFrame(eng::NodePtr n, eng::NodePtr s, eng::NodePtr d) {
    return wrap(eng::MenuItemSprite::create(std::move(n), std::move(s), std::move(d)));
}

bool ExtMenuItemImage::touch_began(float x, float y) {
    touchBeginPoint = {x, y};
    isdown = true;
    return true;
}

void ExtMenuItemImage::touch_moved(float x, float y) {
    // Measures the straight distance from the start point: from (100, 100), a move to (106, 108)
    // is exactly 10 and keeps the press, while (107, 108) clears it. Moving back does not restore
    // the flag; only touch_began does.
    if (touchBeginPoint.distance({x, y}) > 10) isdown = false;
}

bool ExtMenuItemImage::tap() {
    if (GameManager::instance().getEffSongState()) AudioManager::instance().playEffect("sounds/key.wav");
    if (touch_click_fun) touch_click_fun(this);
    return touch_click_return;
}

void ExtMenuItemImage::registerScriptTapHandler() {
    if (!image) return;
    std::weak_ptr<AbstractNode> self = weak_from_this();
    image->setCallback([self](eng::MenuItem*) {
        if (auto s = self.lock()) static_cast<ExtMenuItemImage&>(*s).tap();
    });
}

void ExtMenuItemImage::unregisterScriptTapHandler() {
    if (image) image->setCallback({});
}
