/*
 * Turns a gun's name and saved level into an animation and a frame of the weapons armature.
 */
#include "UI/GunPicture.hpp"

namespace GunPicture {

std::shared_ptr<eng::ArmatureNode> create() { return eng::ArmatureNode::create("weapons", "CUI/WQanimation/"); }

// Level 3 gives frame 40.
int levelFrame(int level) { return level > 1 ? 20 * (level - 1) : 0; }

int savedLevel(const std::vector<int>& lock, int gunId) {
    // Gun ids start at 1, so gun 1 reads entry 0.
    return gunId >= 1 && size_t(gunId) <= lock.size() ? lock[size_t(gunId - 1)] : 0;
}

void hold(eng::ArmatureNode& picture, const std::string& gunName, int frame) {
    if (picture.play("Animation-" + gunName)) picture.gotoAndPause(frame);
}

void playFrom(eng::ArmatureNode& picture, const std::string& gunName, int frame) {
    if (picture.play("Animation-" + gunName)) picture.gotoAndPlay(frame);
}

}  // namespace GunPicture
