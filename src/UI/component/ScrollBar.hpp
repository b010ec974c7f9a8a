#pragma once
// A thin bar with a thumb beside a scroll view: it follows the view's
// scrolling, shows while the view is touched and fades out after.
#include <memory>

#include "UI/component/AbstractBase.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/scroll_view.hpp"

class ScrollBar : public AbstractNode {
public:
    static std::shared_ptr<ScrollBar> create(const eng::ui::ScrollViewPtr& view);
    ~ScrollBar() override;
    void setSize(eng::Size s);
    void setProportion(float p);
    // The first call only marks the bar made.
    void setRange(float r);
    void showin();
    void showout();

    eng::SpritePtr ScrollBarbg, ScrollBarpoint;
    eng::ui::ScrollViewPtr scrollview;
    bool iscreate = false;

private:
    eng::TouchListenerPtr listener_;
};
