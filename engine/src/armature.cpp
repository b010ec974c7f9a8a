#include "engine/armature.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/render.hpp"

namespace eng {

std::shared_ptr<ArmatureNode> ArmatureNode::create(const std::string& name, const std::string& folder) {
    auto a = std::make_shared<ArmatureNode>();
    a->name_ = name;
    a->anchor_ = {0.5f, 0.5f};
    a->size_ = Size(100, 150);
    std::string file = folder + name + ".json";
    if (auto text = engine().files().readText(file)) {
        try {
            auto j = Json::parse(*text);
            for (auto& n : j.value("animations", Json::array())) a->animations_.push_back(n.get<std::string>());
            if (j.contains("size")) a->size_ = Size(j["size"][0].get<float>(), j["size"][1].get<float>());
            a->standIn_ = false;
        } catch (const std::exception& e) {
            log("armature " + file + ": malformed: " + e.what());
        }
    }
    return a;
}

bool ArmatureNode::hasAnimation(const std::string& n) const {
    return std::find(animations_.begin(), animations_.end(), n) != animations_.end();
}

void ArmatureNode::play(const std::string& animation, int) {
    if (!standIn_ && !hasAnimation(animation)) {
        log("armature " + name_ + ": no animation " + animation);
        return;
    }
    current_ = animation;
}

void ArmatureNode::draw(Renderer& r, const Affine& toWorld) {
    // A visible stand-in until the armature art exists.
    std::vector<Vec2> pts = {toWorld.apply({0, 0}), toWorld.apply({size_.width, 0}),
                             toWorld.apply({size_.width, size_.height}), toWorld.apply({0, size_.height})};
    r.drawPolygon(pts, Color4B(120, 160, 90, getDisplayedOpacity()), 1, Color4B(0, 0, 0, 255));
}

}  // namespace eng
