#pragma once
// Pieces the screens share: for the reward screens (prize machine, missions,
// achievements, login reward) the top bar, lookups by a path of direct
// children and the claim of a row's reward with its burst of icons; for the
// settings panels the music and effects boxes.
#include <functional>
#include <memory>
#include <string>

#include "Actions/JumpAction.hpp"
#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/TopBar.hpp"
#include "UI/component/MyScrollView.hpp"
#include "engine/ui/widgets.hpp"

// The widget at a path of direct children below `from` ("ImageView_02/Label_01").
// Layouts repeat names at several depths ("Image" inside "Image"), so each step
// takes a child, never a deeper namesake. A missing one is logged and stood in
// for, as Dlgbase::widget does.
template <class T = eng::ui::Widget>
std::shared_ptr<T> childAt(Dlgbase& d, eng::Node* from, const std::string& path) {
    eng::NodePtr at = from ? from->shared_from_this() : nullptr;
    for (size_t start = 0; at && start <= path.size();) {
        size_t slash = path.find('/', start);
        at = at->getChildByName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (auto p = std::dynamic_pointer_cast<T>(at)) return p;
    return d.widget<T>(path, from);
}

// Shows the screen a reward screen leaves to; one this build lacks leaves to
// the hub instead, so the player is never left without a window.
void showScreenOrHub(const std::string& window, const std::string& from);

// A settings panel's music box or effects box changed: a ticked box turns its
// sound off, saved at once; music turned on starts `track` again.
void soundBoxChanged(bool musicBox, bool ticked, const char* track);

// A vertical list paged by whole rows, with its slider: a drag over `area`
// marks the drag at its start and on every move, counts the rows the first one
// has moved against `base` and sets the slider to the list's place; after the
// release the list snaps to whole rows; moving the slider scrolls the list
// to its percent in 0.5 s.
void pageByRows(const std::shared_ptr<MyScrollView>& pager, eng::Node* area, const eng::ui::SliderPtr& slider,
                double base);


// One row's reward. Claiming it writes the credit and every saved change that
// belongs to the claim in one committed write at the tap, so a run cut off
// while the icons fly keeps all of it or none; then seven icons of the reward
// pop round the row one every 0.2 s and fly to the counter. While they fly
// the row takes no second claim: a double tap credits once.
class RewardBurst {
public:
    static constexpr int kSteps = 8;  // seven icons
    static std::shared_ptr<RewardBurst> create(eng::NodePtr host);

    // Where a currency's icons land on the hub's top bar: dollars (180, 585),
    // gold bricks (375, 590).
    static eng::Vec2 counterOf(int currency);
    // A node's centre in world space, where its row's icons start.
    static eng::Vec2 centreOf(const eng::Node& n);

    bool flying() const { return icons && icons->ifRun; }
    // Nothing, and false, while flying. `landed` runs when the last icon has
    // landed, `spawned` when the last has appeared.
    bool claim(const std::function<void()>& creditAndSave, int item, eng::Vec2 from, eng::Vec2 to,
               std::function<void()> landed, std::function<void()> spawned = {});
    // Removes the icons in flight, without the landing call-back.
    void stop();

    std::shared_ptr<jumpAcrio> icons;
};
using RewardBurstPtr = std::shared_ptr<RewardBurst>;
