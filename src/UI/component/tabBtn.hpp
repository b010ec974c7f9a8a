#pragma once
// A strip of image tabs with a marker on the chosen one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/component/ExMenuItemImage.hpp"
#include "engine/sprite.hpp"

class tabBtn : public AbstractNode {
public:
    // At least one title.
    static std::shared_ptr<tabBtn> create(const std::string& normal, const std::string& marker,
                                          const std::vector<std::string>& titles);
    void tabFunCall(int index);
    int getMaker() const { return maker; }
    void setMaker(int index);
    // Every tab i: tabFunCall(i), then the callback with i.
    void setClickFun(std::function<void(int)> callback);

    std::vector<std::shared_ptr<ExtMenuItemImage>> BtnData;
    int maker = 1;
    eng::SpritePtr MakerBtn;
};
