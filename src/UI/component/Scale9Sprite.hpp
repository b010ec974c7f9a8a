#pragma once
// A nine-slice sprite cut from a frame of a UI atlas.
#include <memory>
#include <string>

#include "UI/component/AbstractBase.hpp"
#include "engine/ui/scale9_sprite.hpp"

class ExtScale9Sprite : public AbstractNode {
public:
    static std::shared_ptr<ExtScale9Sprite> create(const std::string& atlas, const std::string& key, eng::Rect capInsets);
    void setContentSize(eng::Size s) {
        if (view) view->setContentSize(s);
    }
};
