#pragma once
// The stat bars of the weapons and mercenary screens. A row has two loading
// bars, the current level's over the next level's: the current bar fills
// from 0 one percentage point a frame up to its value, fading in from
// opacity 120 meanwhile; then the next bar fills from where it stands up to
// its value. A bar runs one fill at a time (a new fill replaces it). A fill
// is an action on its bar, so a hidden screen's fills wait for its next show
// and a hide with clean-up ends them.
#include <functional>

#include "engine/ui/widgets.hpp"

namespace StatBar {

using Step = std::function<void(float percent)>;
using Done = std::function<void()>;

// Fills `bar` from its percent now: each frame it grows by one point while it
// stays at or below `to` (then `step` gets the percent); when the next point
// would pass `to`, the bar is set to `to` exactly and `done` runs.
void fill(eng::ui::LoadingBar& bar, float to, Step step = {}, Done done = {});
// Ends a running fill where it stands, without its `done`.
void stop(eng::ui::LoadingBar& bar);
bool isFilling(const eng::ui::LoadingBar& bar);

struct Row {
    eng::ui::LoadingBarPtr current, next;
    float value = 0, nextValue = 0;
    Step onCurrent;       // each frame of the current bar's fill
    Done currentDone;     // the current bar reached its value; the next bar starts
    Done nextDone;        // the next bar reached its value
};
// The current bar to 0 and filling (opacity 120 fading in over value / 60
// seconds), then the next bar from its own percent.
void fillRow(const Row& row);

}  // namespace StatBar
