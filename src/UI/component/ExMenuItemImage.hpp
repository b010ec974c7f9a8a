#pragma once
// An image button: a menu holding one image item, with a tap sound (gated by
// the shell's effects flag) and a click function.
#include <memory>
#include <string>

#include "UI/component/AbstractBase.hpp"
#include "engine/ui/menu.hpp"

class ExtMenuItemImage : public AbstractNode {
public:
    static std::shared_ptr<ExtMenuItemImage> create(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled);
    static std::shared_ptr<ExtMenuItemImage> createWithFrame(eng::NodePtr normal, eng::NodePtr selected,
                                                             eng::NodePtr disabled);
    void setID(int id) { ID = id; }
    int getID() const { return ID; }
    bool touch_began(float x, float y);
    void touch_moved(float x, float y);
    void touch_ended(float, float) {}
    bool getisdown() const { return isdown; }
    void registerScriptTapHandler() override;
    void unregisterScriptTapHandler() override;
    // What a tap of the item does; answers touch_click_return.
    bool tap();

    std::shared_ptr<eng::MenuItemSprite> image;
    int ID = 0;
    bool isdown = false;
    eng::Vec2 touchBeginPoint;

private:
    static std::shared_ptr<ExtMenuItemImage> wrap(std::shared_ptr<eng::MenuItemSprite> item);
};
