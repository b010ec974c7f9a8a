#pragma once
// A gun as the screens outside the battlefield draw it: the armature
// "weapons" of "CUI/WQanimation/weapons" playing "Animation-" + the gun
// record's name, held at the frame of the gun's look.
#include <memory>
#include <string>
#include <vector>

#include "engine/armature.hpp"

namespace GunPicture {

std::shared_ptr<eng::ArmatureNode> create();
// The look of an owned level (the saved "Lock" entry): frame 0 for level 0
// or 1, 20 frames per level above.
int levelFrame(int level);
// The gun's saved level in "Lock"; 0 for a gun the list does not reach.
int savedLevel(const std::vector<int>& lock, int gunId);
// Plays the gun's animation on the picture and holds it at the frame.
void hold(eng::ArmatureNode& picture, const std::string& gunName, int frame);
// Plays the gun's animation on the picture from the frame on.
void playFrom(eng::ArmatureNode& picture, const std::string& gunName, int frame);

}  // namespace GunPicture
