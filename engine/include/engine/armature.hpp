#pragma once
// Skeletal armature node. The editor exports are our own JSON under the asset
// folders; until armature art exists a node stands in with the animation
// names, so game logic can play, pause and resume by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/node.hpp"

namespace eng {

class ArmatureNode : public Node {
public:
    // Reads `folder` + name + ".json" when it exists ({"animations": [names], "size": [w, h]}).
    static std::shared_ptr<ArmatureNode> create(const std::string& name, const std::string& folder = "CUI/Armature/");
    const char* typeName() const override { return "Armature"; }
    const std::string& getArmatureName() const { return name_; }
    // Plays an animation by name; an unknown name is logged and ignored.
    void play(const std::string& animation, int loop = -1);
    const std::string& currentAnimation() const { return current_; }
    bool hasAnimation(const std::string& a) const;
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    bool isStandIn() const { return standIn_; }
    const std::vector<std::string>& animations() const { return animations_; }
    void draw(Renderer& r, const Affine& toWorld) override;

private:
    std::string name_, current_;
    std::vector<std::string> animations_;
    bool paused_ = false;
    bool standIn_ = true;
};

}  // namespace eng
