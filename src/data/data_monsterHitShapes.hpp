#pragma once
// Where a monster can be shot, frame by frame: for each monster armature
// model a body outline and a head circle per animation frame. Points are in
// the armature's own unscaled units from the monster's feet, x right, y up.
// Frame numbers count from 1. The tables are built once and shared by every
// record of their model; nothing copies or changes them.
#include <string_view>
#include <vector>

struct HitPoint {
    int x = 0;
    int y = 0;
};
using HitOutline = std::vector<HitPoint>;  // the last point joins the first

struct HeadCircle {
    HitPoint centre;
    int radius = 0;
};

struct BodyHitShape {
    const char* name = "";           // "monster2_hurt"
    std::vector<HitOutline> frames;  // frames[0] is frame 1
    // Frame n (from 1), or null outside the table.
    const HitOutline* frame(int n) const {
        return n >= 1 && static_cast<std::size_t>(n) <= frames.size() ? &frames[static_cast<std::size_t>(n - 1)] : nullptr;
    }
};

struct HeadHitShape {
    const char* name = "";           // "monster2_head"
    std::vector<HeadCircle> frames;  // frames[0] is frame 1
    const HeadCircle* frame(int n) const {
        return n >= 1 && static_cast<std::size_t>(n) <= frames.size() ? &frames[static_cast<std::size_t>(n - 1)] : nullptr;
    }
};

namespace monsterHitShapes {

struct Model {
    const char* name;  // "monster2": the armature name without "gunwake_"
    const BodyHitShape* body;
    const HeadHitShape* head;
};

// The twelve models in the order their tables are defined: monster1 to
// monster4, dog1, boss1, boss2, monster10 to monster14.
const std::vector<Model>& models();
// By model name without the "gunwake_" prefix; null for a model without tables.
const BodyHitShape* body(std::string_view model);
const HeadHitShape* head(std::string_view model);

}  // namespace monsterHitShapes
