/*
 * Provides clickable menu items and the menu that turns touches into clicks on them. The menu
 * follows one touch at a time: it highlights the item under the finger, moves the highlight as the
 * finger moves and fires the callback of the item highlighted at release. Items with images show
 * one of up to three pictures by state, and their touch area is their content size. The
 * highlighted item is held as a plain pointer, so it is cleared when a touch ends or is cancelled
 * and when the menu leaves the scene.
 */
#include "engine/ui/menu.hpp"

#include "engine/engine.hpp"

namespace eng {

std::shared_ptr<MenuItem> MenuItem::create(Callback cb) {
    auto m = makeNode<MenuItem>();
    m->cb_ = std::move(cb);
    return m;
}
MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_) return;
    // Calls a copy, because the callback may replace the item's own callback and would otherwise
    // destroy the function while it runs.
    auto cb = cb_;
    if (cb) cb(this);
}

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(NodePtr normal, NodePtr selected, NodePtr disabled, Callback cb) {
    auto m = makeNode<MenuItemSprite>();
    m->setNormalImage(std::move(normal));
    m->setSelectedImage(std::move(selected));
    m->setDisabledImage(std::move(disabled));
    m->setCallback(std::move(cb));
    return m;
}
MenuItemSprite::MenuItemSprite() = default;

namespace {
// Replaces the child held in one image slot. A null node just empties the slot. The new image is
// placed with its lower left corner at the item's origin, so that it covers the item's content
// area.
void swapImage(Node& item, NodePtr& slot, NodePtr n) {
    if (slot) item.removeChild(slot, true);
    slot = std::move(n);
    if (slot) {
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        item.addChild(slot);
    }
}
}  // namespace

void MenuItemSprite::setNormalImage(NodePtr n) {
    swapImage(*this, normal_, std::move(n));
    // The normal image alone sets the item's size and with it the touch area. Clearing the image
    // leaves the last size in place.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}
void MenuItemSprite::setSelectedImage(NodePtr n) {
    swapImage(*this, selectedImg_, std::move(n));
    updateImagesVisibility();
}
void MenuItemSprite::setDisabledImage(NodePtr n) {
    swapImage(*this, disabled_, std::move(n));
    updateImagesVisibility();
}
void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}
void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

// Picks one image to show and hides the others. A state without an image of its own falls back to
// the normal one, so a disabled item with no disabled image looks normal. It must run after each
// change of state or image.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_.get();
    if (!enabled_ && disabled_) shown = disabled_.get();
    else if (enabled_ && selected_ && selectedImg_) shown = selectedImg_.get();
    for (Node* n : {normal_.get(), selectedImg_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback cb) {
    auto m = makeNode<MenuItemImage>();
    m->setNormalImage(Sprite::create(normal));
    if (!selected.empty()) m->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) m->setDisabledImage(Sprite::create(disabled));
    m->setCallback(std::move(cb));
    return m;
}

std::shared_ptr<Menu> Menu::create() { return makeNode<Menu>(); }
std::shared_ptr<Menu> Menu::createWithItems(const std::vector<MenuItemPtr>& items) {
    auto m = makeNode<Menu>();
    for (auto& i : items) m->addItem(i);
    return m;
}

// The listener's handlers capture this, so the destructor has to detach them.
Menu::Menu() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch& t) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch& t) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch& t) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch& t) { touchCancelled(t); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

Menu::~Menu() {
    // The listener is shared and may outlive the menu, so its handlers are cleared first. The
    // dispatcher is reached only while an engine exists, as a menu can be destroyed after it.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
    listener_->setEnabled(false);
    if (Engine::hasCurrent()) director().getEventDispatcher().removeEventListener(listener_);
}

void Menu::addItem(const MenuItemPtr& item, int z) { addChild(item, z); }

MenuItem* Menu::itemForTouch(Vec2 world) const {
    const auto& kids = getChildren();
    // Goes from the last child to the first, so the later child wins where items overlap. The
    // point is tested in the item's own space, which takes its scale and rotation into account.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 p = item->convertToNodeSpace(world);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch& t) {
    // A second touch is refused while one is being followed.
    if (tracking_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(t.getLocation());
    if (!item) return false;
    selected_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch& t) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(t.getLocation());
    if (item == selected_) return;
    if (selected_) selected_->unselected();
    // May become null when the finger slides off the items. Tracking goes on, so sliding back or
    // onto another item highlights that one.
    selected_ = item;
    if (selected_) selected_->selected();
}

// The state is cleared before the callback runs, as that may remove the menu or start something
// new. The extra reference keeps the item alive if its callback removes it, and no member is
// touched after activate.
void Menu::touchEnded(Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    MenuItem* item = selected_;
    selected_ = nullptr;
    if (!item) return;
    auto keep = item->shared_from_this();
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch&) {
    if (!tracking_) return;
    tracking_ = false;
    if (selected_) selected_->unselected();
    selected_ = nullptr;
}

// Ends a touch in progress without firing the callback, so that the item is not still highlighted
// when the menu returns.
void Menu::onExit() {
    if (tracking_ && selected_) selected_->unselected();
    tracking_ = false;
    selected_ = nullptr;
    Layer::onExit();
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at minus one padding leaves gaps only between items. Widths 100 and 50 with padding
    // 10 give 160, so x starts at -80 and the items are centred at -30 and 55. This relies on the
    // middle anchor that MenuItem sets.
    float width = -padding;
    for (auto& c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (auto& c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

// Places the first child at the top and goes down. Heights 40 and 20 with padding 10 give 70, so y
// starts at 35 and the centres are 15 and -25.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (auto& c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (auto& c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

}  // namespace eng
