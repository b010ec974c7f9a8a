/*
 * Lays out a row of image tabs under one container and moves a single marker sprite onto the
 * chosen tab. A tap reaches tabFunCall, which records the index and moves the marker; setClickFun
 * adds a callback after that step. Tab numbers start at 1, while BtnData is indexed from 0.
 */
#include "UI/component/tabBtn.hpp"

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/ui/label.hpp"

std::shared_ptr<tabBtn> tabBtn::create(const std::string& normal, const std::string& marker,
                                       const std::vector<std::string>& titles) {
    auto t = std::make_shared<tabBtn>();
    auto container = eng::Sprite::create();
    float w = float(eng::director().getTextureCache().addImage(normal)->width());
    // The tabs are owned by the strip, so their handlers hold it weakly to avoid a cycle.
    std::weak_ptr<AbstractNode> self = t;
    for (size_t k = 0; k < titles.size(); ++k) {
        int i = int(k) + 1;
        auto b = ExtMenuItemImage::create(normal, marker, "");
        b->setTouchClickFun([self, i](AbstractNode*) {
            if (auto s = self.lock()) static_cast<tabBtn&>(*s).tabFunCall(i);
        });
        b->setID(i);
        // Tabs stand one image width plus 10 apart: a width of 100 puts them at 0, 110 and 220.
        eng::Vec2 pos{(w + 10) * float(i - 1), 0};
        b->image->setPosition(pos);
        auto label = eng::Label::createWithSystemFont(titles[k], "宋体", 25);
        label->setPosition(pos);
        container->addChild(b->view);
        container->addChild(label, 10);
        t->BtnData.push_back(b);
    }
    t->MakerBtn = eng::Sprite::create(marker);
    t->MakerBtn->setPosition(t->BtnData.empty() ? eng::Vec2() : t->BtnData[0]->image->getPosition());
    container->addChild(t->MakerBtn);
    t->view = container;
    return t;
}

void tabBtn::tabFunCall(int i) {
    // An index outside 1 to the tab count changes nothing here.
    if (i < 1 || size_t(i) > BtnData.size()) return;
    maker = i;
    MakerBtn->setPosition(BtnData[size_t(i - 1)]->image->getPosition());
    eng::log("tab btn test this tab is :" + std::to_string(i));
}

void tabBtn::setMaker(int i) {
    maker = i;
    tabFunCall(i);
}

void tabBtn::setClickFun(std::function<void(int)> callback) {
    std::weak_ptr<AbstractNode> self = weak_from_this();
    for (size_t k = 0; k < BtnData.size(); ++k) {
        int i = int(k) + 1;
        BtnData[k]->setTouchClickFun([self, i, callback](AbstractNode*) {
            auto s = self.lock();
            if (!s) return;
            // The marker moves first, so the callback already sees i from getMaker; s keeps the
            // strip alive until the callback returns.
            static_cast<tabBtn&>(*s).tabFunCall(i);
            if (callback) callback(i);
        });
    }
}
