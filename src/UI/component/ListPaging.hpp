#pragma once
// The drag paging of the menu screens' lists. A layer over a list's frame
// follows every touch while the screen is shown (it tests no bounds and
// keeps no touch from the widgets): a finger going down marks the list
// dragged, every move marks it again and counts the cells the first cell has
// moved from its place at the top, and the finger lifting clears the mark,
// so the list settles on a whole cell. With a slider, the slider shows the
// list's percent after each move and lift, and moving the slider marks the
// list dragged and scrolls it there in 0.5 seconds.
#include <functional>

#include "UI/component/MyScrollView.hpp"
#include "engine/ui/widgets.hpp"

namespace ListPaging {

// The list the gestures page now (a screen with tabs answers its tab's list);
// null pages nothing.
using CurrentList = std::function<MyScrollView*()>;

// `reference`: the first cell's world height while the list stands at its
// top, used until the list reports its top itself.
void attach(eng::Node* over, CurrentList current, double reference, const eng::ui::SliderPtr& slider = nullptr);

}  // namespace ListPaging
