#pragma once
// The small pieces of show that battle objects leave on the battlefield: frame
// effects played once, floating cash labels and headshot marks, dropped item
// pictures, the flash of a hit-point bar, and the battle's chance rolls.
#include <memory>
#include <string>

#include "engine/action.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"
#include "engine/ui/widgets.hpp"

class Armature;

namespace battleMarks {

// A roll for a chance: a whole number from 0 to 100, divided by 100.
double roll();
// A whole number from lo to hi, both included.
int randomInt(int lo, int hi);

// A frame effect of models/ played once on the node, then gone.
void playOnce(const std::string& effect, eng::Node* parent, int z, eng::Vec2 at, float scale, double secondsPerFrame);

// " +amount" on the cash picture, floating from `from` to `to` in `seconds`, then removed.
void floatCash(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, float scale, int amount, double seconds = 0.5);
// The headshot mark floating up.
void floatHeadshot(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, float scale);
// A dropped item's battle picture with its name, floating up for a second.
void floatDrop(eng::Node* parent, int item, eng::Vec2 from, eng::Vec2 to, float scale);

// A hit-point bar: a loading bar 50 x 5 at 100 percent.
std::shared_ptr<eng::ui::LoadingBar> makeBar();
// The bar shows, fades in over 0.01 s and out over 0.8 s, then hides.
void flashBar(eng::ui::LoadingBar& bar);

// The object's armature fades out, then the object leaves the registry,
// unless the registry holds another object under its id by then.
std::shared_ptr<eng::FiniteTimeAction> fadeThenLeave(const Armature& self, double seconds);

// "sounds/" + name, nothing for an empty name.
void playSound(const std::string& name);

}  // namespace battleMarks
