/*
 * Holds the hit-shape tables of twelve monster models and looks them up by model name. One static
 * object owns the body and head records, and the model list points into it, so pointers handed out
 * stay valid until the program ends. Both lookups walk that list.
 */
#include "data/data_monsterHitShapes.hpp"

// NOTE: a seam until the monster art lands: the tables are empty; the art
// generator writes this file with every frame of every model.
namespace {
// The model list holds addresses of this object's own body and head arrays. A copy would still
// point into the original, so the one object has to stay where it was built.
struct Tables {
    BodyHitShape body[12];
    HeadHitShape head[12];
    std::vector<monsterHitShapes::Model> models;
    Tables() {
        static const char* const names[12] = {"monster1",  "monster2",  "monster3",  "monster4",
                                              "dog1",      "boss1",     "boss2",     "monster10",
                                              "monster11", "monster12", "monster13", "monster14"};
        static const char* const bodyNames[12] = {"monster1_hurt",  "monster2_hurt",  "monster3_hurt",  "monster4_hurt",
                                                  "dog1_hurt",      "boss1_hurt",     "boss2_hurt",     "monster10_hurt",
                                                  "monster11_hurt", "monster12_hurt", "monster13_hurt", "monster14_hurt"};
        static const char* const headNames[12] = {"monster1_head",  "monster2_head",  "monster3_head",  "monster4_head",
                                                  "dog1_head",      "boss1_head",     "boss2_head",     "monster10_head",
                                                  "monster11_head", "monster12_head", "monster13_head", "monster14_head"};
        for (int i = 0; i < 12; ++i) {
            // One index ties the three name arrays together, so a new model goes in at the same
            // place in each.
            body[i].name = bodyNames[i];
            head[i].name = headNames[i];
            models.push_back({names[i], &body[i], &head[i]});
        }
    }
};
const Tables& tables() {
    static const Tables t;
    return t;
}
}  // namespace

const std::vector<monsterHitShapes::Model>& monsterHitShapes::models() { return tables().models; }

const BodyHitShape* monsterHitShapes::body(std::string_view model) {
    for (auto& m : models())
        if (model == m.name) return m.body;
    return nullptr;
}

const HeadHitShape* monsterHitShapes::head(std::string_view model) {
    for (auto& m : models())
        if (model == m.name) return m.head;
    return nullptr;
}
