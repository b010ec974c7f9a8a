/*
 * Turns a UI atlas name and a frame key into a sprite frame. The atlas's JSON file is parsed on
 * first use and kept in modules_; the record under the key then names the page image and the
 * rectangle to cut from it. An unknown key gives null, while a missing file or a malformed file or
 * record throws std::runtime_error.
 */
#include "core/ResMgr.hpp"

#include <stdexcept>

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

const eng::Json& ResMgr::atlas_module(const std::string& atlas) {
    auto it = modules_.find(atlas);
    if (it != modules_.end()) return it->second;
    std::string file = std::string(UI_PATH) + atlas + ".json";
    auto text = eng::engine().files().readText(file);
    if (!text) throw std::runtime_error("atlas module '" + file + "' not found");
    eng::Json j;
    try {
        j = eng::parseJson(*text, file);
    } catch (const std::exception& e) {
        // Parse errors are rethrown as the same type as the other failures, with the file named.
        throw std::runtime_error("atlas module '" + file + "' is not a JSON object: " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error("atlas module '" + file + "' is not a JSON object");
    // Stored only after the checks have passed, so an atlas that failed is read again on the next
    // request.
    return modules_.emplace(atlas, std::move(j)).first->second;
}

eng::SpriteFramePtr ResMgr::GetUIFrame(const std::string& atlas, const std::string& key) {
    const eng::Json& module = atlas_module(atlas);
    auto it = module.find(key);
    if (it == module.end()) return nullptr;
    const eng::Json& rec = *it;
    bool ok = rec.is_array() && rec.size() >= 7;
    // The ok in the loop condition stops rec[i] from being read on a record that is too short or
    // not an array.
    for (size_t i = 0; ok && i < 7; ++i) ok = rec[i].is_number();
    if (!ok)
        throw std::runtime_error("atlas module '" + std::string(UI_PATH) + atlas + ".json': frame '" + key +
                                 "' is not [page, x, y, width, height, offset x, offset y]");
    int page = rec[0].get<int>();
    float x = rec[1].get<float>(), y = rec[2].get<float>(), w = rec[3].get<float>(), h = rec[4].get<float>();
    float ox = rec[5].get<float>(), oy = rec[6].get<float>();
    // For an atlas "main", a record [2, 10, 20, 64, 32, 0, 0] selects "main_2.png" under UI_PATH
    // and cuts 64 by 32 pixels at (10, 20).
    std::string image = std::string(UI_PATH) + atlas + "_" + std::to_string(page) + ".png";
    eng::TexturePtr tex = eng::director().getTextureCache().addImage(image);
    eng::log(eng::strfmt("%s %s %p", std::string(32, ':').c_str(), image.c_str(), static_cast<void*>(tex.get())));
    return eng::SpriteFrame::create(tex, eng::Rect(x, y, w, h), false, eng::Vec2(ox, oy), eng::Size(w, h));
}
