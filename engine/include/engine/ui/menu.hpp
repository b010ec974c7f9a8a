/*
 * Splits the work between items, which hold a callback and their own selected and enabled state,
 * and a Menu, which finds the item under a touch and remembers the current one. State changes on
 * an item are virtual, so a subclass alters its look by overriding them, as MenuItemSprite does by
 * switching nodes. Menu and item each have an enabled flag of their own.
 */
#pragma once
// Menus: a layer of items that a tap activates. The item under a touch is
// selected while the finger stays on it; releasing on it calls its callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/sprite.hpp"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    static std::shared_ptr<MenuItem> create(Callback cb = {});
    MenuItem();
    const char* typeName() const override { return "MenuItem"; }
    void setCallback(Callback cb) { cb_ = std::move(cb); }
    // False while no callback is set. Calling an empty std::function throws
    // std::bad_function_call, so cb_ needs this test before it is invoked.
    bool hasCallback() const { return bool(cb_); }
    virtual void activate();
    // The base only records the state. isSelected() is not virtual and reads that flag, so an
    // override has to call this version or set selected_ itself; the same goes for unselected()
    // and setEnabled().
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The item's area in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback cb_;
    bool selected_ = false;
    bool enabled_ = true;
};
using MenuItemPtr = std::shared_ptr<MenuItem>;

// An item showing one of three nodes: normal, selected, disabled.
class MenuItemSprite : public MenuItem {
public:
    // The selected and disabled nodes default to null, so code that shows or hides them has to
    // allow for an absent one.
    static std::shared_ptr<MenuItemSprite> create(NodePtr normal, NodePtr selected = nullptr,
                                                  NodePtr disabled = nullptr, Callback cb = {});
    MenuItemSprite();
    const char* typeName() const override { return "MenuItemSprite"; }
    void setNormalImage(NodePtr n);
    void setSelectedImage(NodePtr n);
    void setDisabledImage(NodePtr n);
    const NodePtr& getNormalImage() const { return normal_; }
    const NodePtr& getSelectedImage() const { return selectedImg_; }
    const NodePtr& getDisabledImage() const { return disabled_; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

protected:
    // Which node shows depends on the inherited selected_ and enabled_ flags and on the nodes
    // present, so it needs refreshing after a change to any of these.
    void updateImagesVisibility();
    NodePtr normal_, selectedImg_, disabled_;
};

class MenuItemImage : public MenuItemSprite {
public:
    static std::shared_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected = "",
                                                 const std::string& disabled = "", Callback cb = {});
    const char* typeName() const override { return "MenuItemImage"; }
};

class Menu : public Layer {
public:
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> createWithItems(const std::vector<MenuItemPtr>& items);
    Menu();
    ~Menu() override;
    const char* typeName() const override { return "Menu"; }
    void addItem(const MenuItemPtr& item, int z = 0);
    // Sets the menu's flag alone: the items keep their own enabled state, and selected_ stays as
    // it was.
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The enabled, visible item under a design-space point (the top one).
    MenuItem* itemForTouch(Vec2 world) const;
    MenuItem* getSelectedItem() const { return selected_; }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);
    void onExit() override;

private:
    bool touchBegan(Touch& t);
    void touchMoved(Touch& t);
    void touchEnded(Touch& t);
    void touchCancelled(Touch& t);
    TouchListenerPtr listener_;
    // A plain pointer that does not keep the item alive; it is valid only as long as something
    // else owns the item. Null means no item is selected.
    MenuItem* selected_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};
using MenuPtr = std::shared_ptr<Menu>;

}  // namespace eng
