/*
 * Holds the list's state in public fields that the touch code and the scroll handler share.
 * Dragging sets longs, the layout sets starItemy, and their product is the percentage the view
 * settles at. A caller builds the list with IniterScroll, attaches the handler with listViewEvent,
 * then raises bMouse while a finger drags and lowers it to let the list snap.
 */
#pragma once
// A paged list of equal items in a layout's scroll view: it fills the view
// with clones of a template, counts the items the finger has dragged the list
// by, and on release lets the list settle on an item boundary with a 0.5 s
// eased scroll. Modes: 1 horizontal, 2 vertical, 3 both.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/scroll_view.hpp"

// listViewEvent calls weak_from_this, so the object must be owned by a shared_ptr, as Createl
// provides; otherwise its handler finds no object and does nothing.
class MyScrollView : public std::enable_shared_from_this<MyScrollView> {
public:
    static std::shared_ptr<MyScrollView> Createl();

    eng::ui::ScrollViewPtr ScrollView;
    std::vector<eng::ui::WidgetPtr> ListScroll;
    float width = 0, height = 0;
    int mode = 0;
    // While true, scrolling events do not pull the list to an item boundary.
    bool bMouse = false;
    // Whole items scrolled past the start, counted from 0: showing item 3 first means 2.
    int longs = 0;
    double starItemy = 0;
    // World coordinate of the first item at rest, x in mode 1 and y otherwise; 0 stands for not
    // recorded.
    double START = 0;
    bool bAgain = true;
    bool bBegin = false, bend = false;
    eng::ui::SliderPtr Slider;
    std::function<void(const std::string& side, bool on)> funcVisi;
    bool BClick = false;

    eng::ui::ScrollViewPtr SetMode(const eng::ui::ScrollViewPtr& view, int mode, int count, bool setSize);
    void setClick(bool b) { BClick = b; }
    void setListScroll(const std::function<void(const eng::ui::WidgetPtr&, int)>& fn);
    const std::vector<eng::ui::WidgetPtr>& GetListScroll() const { return ListScroll; }
    const eng::ui::ScrollViewPtr& GetScrollView() const { return ScrollView; }
    double getPercent() const { return starItemy * longs; }
    void scrollToPercentVertical(double percent);
    void scrollToPercentHorizontal(double percent);
    void Percent(double coordinate);
    static eng::NodePtr MouseListener(eng::Node* node, std::function<bool(eng::Touch&)> began,
                                      std::function<void(eng::Touch&)> moved, std::function<void(eng::Touch&)> ended);
    using PointFn = std::function<void(float x, float y)>;
    static void MouseGame(eng::Node* node, PointFn began, PointFn moved, PointFn ended);
    double setPercent(float itemSize, float ratio);
    int GetBeginPositionY(double base);
    bool setScrollVPosition(std::optional<int> item);
    void jumpToPercent(int item);
    void listViewEvent();
    void Initer(const eng::ui::ScrollViewPtr& view, const eng::ui::WidgetPtr& templ, int mode);
    using FillFn = std::function<void(const eng::ui::WidgetPtr& item, int index, int count)>;
    eng::ui::ScrollViewPtr IniterScroll(const eng::ui::ScrollViewPtr& view, const eng::ui::WidgetPtr& templ, int count,
                                        int mode, FillFn fill = {});
    void setSlider(eng::ui::SliderPtr s) { Slider = std::move(s); }
    void setbMouse(bool b) { bMouse = b; }
    bool Begin() const { return bBegin; }
    bool End() const { return bend; }
    void setInnerContainerSize(float size, int count);
    void setchangInnerContainerSize(float size, int count, float ratio);
    void setCallFunc(std::function<void(const std::string&, bool)> fn) { funcVisi = std::move(fn); }
    void setTouchEnabled(bool on);
    void removeAllChildren();
    void AgainAllChildren(std::vector<eng::ui::WidgetPtr> items);

private:
    eng::Vec2 firstItemWorld() const;
    void place(const eng::ui::WidgetPtr& item, int i) const;
    void recomputePercent();
    // The last percentage snapped to, kept so that the slider has a value while bMouse is true.
    double snap_ = 0;
};
