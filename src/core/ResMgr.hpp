#pragma once
// Sprite frames cut out of UI atlas pages. An atlas "A" is described by the
// asset "ui/A.json": an object from frame key to [page, x, y, width, height,
// offset x, offset y]; page p is the image "ui/A_p.png".
#include <map>
#include <memory>
#include <string>

#include "core/Singleton.hpp"
#include "engine/json.hpp"
#include "engine/sprite.hpp"

inline constexpr const char* UI_PATH = "ui/";

class ResMgr : public Singleton<ResMgr> {
public:
    void init() {}
    // The frame, or null when the atlas has no such key. Throws
    // std::runtime_error naming the file when the atlas cannot be read.
    eng::SpriteFramePtr GetUIFrame(const std::string& atlas, const std::string& key);
    eng::SpriteFramePtr GetUIFrame(const std::string& atlas, int key) {
        return GetUIFrame(atlas, std::to_string(key));
    }

private:
    const eng::Json& atlas_module(const std::string& atlas);
    std::map<std::string, eng::Json> modules_;  // loaded once and kept
};
