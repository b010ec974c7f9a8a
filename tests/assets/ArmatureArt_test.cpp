// The armature art against what the game asks of it: every export the code
// and the design tables name loads through the engine's reader; monsters send
// hit frames their tables hold and show, at every frame, the picture those
// hit shapes outline; guns, partners, gun pictures, the reload effect and the
// level markers play the animations and events their screens rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "PngPixels.hpp"
#include "data/TotalData.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_monsterConfig.hpp"
#include "HitShapeTests.hpp"
#include "data/data_monsterHitShapes.hpp"
#include "data/data_partnerConfig.hpp"
#include "engine/armature.hpp"

namespace {

const std::string kArmature = "CUI/Armature/";
const std::string kScreens = "CUI/WQanimation/";

bool isHitFrameEvent(const std::string& name) {
    return name != "Attack_action_callback" && name != "Attack_end" && name != "Jump_action_callback" &&
           name != "Jump_end";
}

class ArmatureArt : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!TotalData::loaded()) TotalData::load();
    }

    eng::ArmatureDataPtr load(const std::string& path) {
        auto d = eng::armatureCache().load(path);
        EXPECT_NE(d, nullptr) << path << ": " << eng::armatureCache().errorFor(path);
        return d;
    }

    // Sheet pixels, read once per test.
    const PngPixels& sheet(const eng::ArmatureData& d, int index) {
        std::string folder = d.path.substr(0, d.path.rfind('/') + 1);
        std::string file = std::string(DORI_ASSET_DIR) + "/" + folder + d.sheets[size_t(index)];
        auto it = sheets_.find(file);
        if (it == sheets_.end()) {
            it = sheets_.emplace(file, readPng(file)).first;
            EXPECT_TRUE(it->second.error.empty()) << it->second.error;
        }
        return it->second;
    }

    // Whether the node shows an opaque pixel at point p of its own space.
    bool opaqueAt(const eng::ArmatureNode& node, eng::Vec2 p) {
        const eng::ArmatureData& d = *node.data();
        for (const auto& bone : d.bones) {
            const auto* s = node.boneState(bone.name);
            if (!s || s->display < 0 || s->opacity <= 0) continue;
            const eng::ArmatureImage& im = d.images[size_t(s->display)];
            eng::Vec2 local = s->transform.inverse().apply(p);
            int u = int(std::floor(local.x + im.pivot.x)), v = int(std::floor(im.pivot.y - local.y));
            if (u < 0 || v < 0 || u >= int(im.rect.size.width) || v >= int(im.rect.size.height)) continue;
            const PngPixels& px = sheet(d, im.sheet);
            if (px.error.empty() && px.alpha(int(im.rect.origin.x) + u, int(im.rect.origin.y) + v) >= 128) return true;
        }
        return false;
    }

    // The box of the opaque pixels the node shows, in its own space.
    eng::Rect opaqueBox(const eng::ArmatureNode& node) {
        const eng::ArmatureData& d = *node.data();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& bone : d.bones) {
            const auto* s = node.boneState(bone.name);
            if (!s || s->display < 0 || s->opacity <= 0) continue;
            const eng::ArmatureImage& im = d.images[size_t(s->display)];
            const PngPixels& px = sheet(d, im.sheet);
            if (!px.error.empty()) continue;
            int ox = int(im.rect.origin.x), oy = int(im.rect.origin.y);
            int w = int(im.rect.size.width), h = int(im.rect.size.height);
            for (int v = 0; v < h; ++v)
                for (int u = 0; u < w; ++u) {
                    if (px.alpha(ox + u, oy + v) < 128) continue;
                    for (auto corner : {eng::Vec2{float(u), float(v)}, eng::Vec2{float(u + 1), float(v + 1)}}) {
                        eng::Vec2 q = s->transform.apply({corner.x - im.pivot.x, im.pivot.y - corner.y});
                        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
                    }
                }
        }
        return eng::Rect(x0, y0, x1 - x0, y1 - y0);
    }

    std::map<std::string, PngPixels> sheets_;
};

// Everything the code and the design tables name as an armature export.
std::set<std::string> namedExports() {
    std::set<std::string> out;
    for (const auto& m : monsterHitShapes::models()) out.insert(kArmature + "gunwake_" + m.name);
    for (const MonsterConfig& m : monsterConfigs()) out.insert(kArmature + m.model);
    for (const GunConfig& g : data_gunConfigs()) out.insert(kArmature + g.model);
    for (const PartnerConfig& p : data_partnerConfigs()) out.insert(kArmature + "gunwake_" + p.model);
    // The screens' own: gun pictures, the HUD's reload, the chapter map's markers.
    for (const char* s : {"weapons", "gunwake_effect", "wvlorn"}) out.insert(kScreens + s);
    return out;
}

TEST_F(ArmatureArt, EveryExportTheGameNamesLoads) {
    std::set<std::string> named = namedExports();
    EXPECT_GE(named.size(), 12u + 10u + 5u + 3u);
    for (const std::string& path : named) {
        SCOPED_TRACE(path);
        auto d = load(path);
        if (!d) continue;
        EXPECT_FALSE(d->animations.empty());
        for (size_t s = 0; s < d->sheets.size(); ++s) EXPECT_TRUE(sheet(*d, int(s)).error.empty());
    }
}

TEST_F(ArmatureArt, MonsterAnimationsSendHitFramesTheirTablesHold) {
    struct Needs {
        const char* animation;
        std::vector<std::string> events;
    };
    const Needs needs[] = {{"Walk_action", {}},
                           {"Attack_action", {"Attack_action_callback", "Attack_end"}},
                           {"Death_action", {}},
                           {"Jump_action", {"Jump_action_callback", "Jump_end"}}};
    for (const auto& m : monsterHitShapes::models()) {
        auto d = load(kArmature + "gunwake_" + m.name);
        if (!d) continue;
        // Frames the body table holds (the longer head lists of the canister
        // and the crow do not widen it).
        int frames = int(m.body->frames.size());
        for (const Needs& n : needs) {
            SCOPED_TRACE(std::string(m.name) + " " + n.animation);
            const eng::ArmatureAnimation* a = d->animation(n.animation);
            ASSERT_NE(a, nullptr);
            std::set<std::string> names;
            bool startsWithHitFrame = false;
            for (const eng::ArmatureEvent& e : a->events) {
                names.insert(e.name);
                if (!isHitFrameEvent(e.name)) continue;
                int k = std::atoi(e.name.c_str());
                EXPECT_EQ(std::to_string(k), e.name) << "a hit frame is named by a whole number";
                EXPECT_GE(k, 1);
                EXPECT_LE(k, frames);
                if (e.frame == 0) startsWithHitFrame = true;
            }
            EXPECT_TRUE(startsWithHitFrame) << "the first frame names the hit frame it shows";
            for (const std::string& e : n.events) EXPECT_TRUE(names.count(e)) << e;
        }
    }
}

TEST_F(ArmatureArt, EveryMonsterFrameShowsWhatItsOutlineHolds) {
    auto scene = runScene();
    for (const auto& m : monsterHitShapes::models()) {
        auto d = load(kArmature + "gunwake_" + m.name);
        if (!d) continue;
        auto node = eng::ArmatureNode::createWithData(d);
        scene->addChild(node);
        std::set<std::pair<int, int>> compared;  // (hit frame, picture) looked at closely
        for (const eng::ArmatureAnimation& a : d->animations) {
            ASSERT_TRUE(node->play(a.name));
            int hit = 0;
            for (int f = 0; f < a.frames; ++f) {
                for (const eng::ArmatureEvent& e : a.events)
                    if (e.frame == f && isHitFrameEvent(e.name)) hit = std::atoi(e.name.c_str());
                node->gotoAndPause(f);
                SCOPED_TRACE(std::string(m.name) + " " + a.name + " frame " + std::to_string(f) + ", hit frame " +
                             std::to_string(hit));
                const HitOutline* outline = m.body->frame(hit);
                ASSERT_NE(outline, nullptr);
                int ox0 = 1 << 20, oy0 = 1 << 20, ox1 = -(1 << 20), oy1 = -(1 << 20);
                for (const HitPoint& p : *outline)
                    ox0 = std::min(ox0, p.x), oy0 = std::min(oy0, p.y), ox1 = std::max(ox1, p.x), oy1 = std::max(oy1, p.y);
                eng::Rect shown = opaqueBox(*node);
                // The outline's box and the picture's opaque box agree within a few units.
                EXPECT_NEAR(shown.origin.x, ox0, 3);
                EXPECT_NEAR(shown.origin.y, oy0, 3);
                EXPECT_NEAR(shown.origin.x + shown.size.width, ox1, 3);
                EXPECT_NEAR(shown.origin.y + shown.size.height, oy1, 3);
                const auto* body = node->boneState("body");
                ASSERT_NE(body, nullptr);
                if (!compared.insert({hit, body->display}).second) continue;
                // And inside the box, the outline covers what is drawn.
                int both = 0, either = 0;
                for (int y = std::min(oy0, int(shown.origin.y)); y < std::max(oy1, int(shown.origin.y + shown.size.height)); ++y)
                    for (int x = std::min(ox0, int(shown.origin.x)); x < std::max(ox1, int(shown.origin.x + shown.size.width)); ++x) {
                        bool drawn = opaqueAt(*node, {x + 0.5f, y + 0.5f});
                        bool in = insideEvenOdd(*outline, x + 0.5, y + 0.5);
                        both += drawn && in;
                        either += drawn || in;
                    }
                EXPECT_GE(double(both) / std::max(1, either), 0.84);
            }
        }
        node->removeFromParent();
    }
}

TEST_F(ArmatureArt, GunsInHandFireAndAreReadyWithinTheirFireRate) {
    for (const GunConfig& g : data_gunConfigs()) {
        SCOPED_TRACE(g.name);
        auto d = load(kArmature + g.model);
        if (!d) continue;
        ASSERT_NE(d->animation("Standby_action"), nullptr);
        const eng::ArmatureAnimation* fire = d->animation("Attack_action");
        ASSERT_NE(fire, nullptr);
        // The gun is ready again (the callback) before its fastest level
        // wants the next shot, counted in 1/60 s frames of the battle.
        double fastest = g.Frequency;
        for (const GunLevelRow& row : g.updatePropertyArray) fastest = std::min(fastest, row.Frequency);
        bool ready = false;
        for (const eng::ArmatureEvent& e : fire->events)
            if (e.name == "Attack_action_callback") {
                ready = true;
                EXPECT_LE(e.frame / d->frameRate, fastest / 60.0 + 1e-6);
            }
        EXPECT_TRUE(ready);
        // The battle puts the flash at the muzzle point less half the content
        // size: the content box is centred on the origin, the point inside it.
        eng::Rect box = d->setupBox;
        EXPECT_NEAR(box.origin.x + box.size.width / 2, 0, 1);
        EXPECT_NEAR(box.origin.y + box.size.height / 2, 0, 1);
        EXPECT_LT(g.muzzlePoint.x, box.size.width);
        EXPECT_LT(g.muzzlePoint.y, box.size.height);
    }
    for (const PartnerConfig& p : data_partnerConfigs()) {
        SCOPED_TRACE(p.model);
        auto d = load(kArmature + "gunwake_" + p.model);
        if (!d) continue;
        for (const char* a : {"Standby_action", "Attack_action", "Reload_action", "Death_action"})
            EXPECT_NE(d->animation(a), nullptr) << a;
        bool backToStand = false;
        if (auto* fire = d->animation("Attack_action"))
            for (const eng::ArmatureEvent& e : fire->events) backToStand |= e.name == "att_end";
        EXPECT_TRUE(backToStand);
        if (auto* fall = d->animation("Death_action")) {
            EXPECT_FALSE(fall->loop) << "a fallen partner stays down";
        }
    }
}

TEST_F(ArmatureArt, GunPicturesChangeLookAtEveryLevel) {
    auto d = load(kScreens + "weapons");
    ASSERT_NE(d, nullptr);
    auto scene = runScene();
    auto node = eng::ArmatureNode::createWithData(d);
    scene->addChild(node);
    auto look = [&](int frame) {
        node->gotoAndPause(frame);
        std::vector<int> shown;
        for (const auto& b : d->bones)
            if (auto* s = node->boneState(b.name); s && s->display >= 0 && s->opacity > 0) shown.push_back(s->display);
        return shown;
    };
    for (const GunConfig& g : data_gunConfigs()) {
        SCOPED_TRACE(g.name);
        const eng::ArmatureAnimation* a = d->animation("Animation-" + g.name);
        ASSERT_NE(a, nullptr);
        // Level L shows frame 20 x (L - 1); the top level, frame 20 x levelMax.
        EXPECT_GE(a->frames, 20 * g.levelMax + 1);
        ASSERT_TRUE(node->play(a->name));
        std::set<std::vector<int>> looks;
        for (int level = 1; level <= g.levelMax + 1; ++level) looks.insert(look(20 * (level - 1)));
        EXPECT_EQ(looks.size(), size_t(g.levelMax + 1));
        // An upgrade to level L plays up to the event "level" + L.
        for (int level = 2; level <= g.levelMax + 1; ++level) {
            bool found = false;
            for (const eng::ArmatureEvent& e : a->events)
                if (e.name == "level" + std::to_string(level)) {
                    found = true;
                    EXPECT_EQ(look(e.frame), look(20 * (level - 1)));
                }
            EXPECT_TRUE(found) << "level" << level;
        }
    }
    // The achievement list draws a gun picture for each gun achievement.
    for (const AchievementConfig& a : data_achievementConfigs())
        if (a.type == 1) {
            EXPECT_NE(d->animation("Animation-" + a.name), nullptr) << a.name;
        }
}

TEST_F(ArmatureArt, ReloadEffectAndLevelMarkersSendWhatTheirScreensWaitFor) {
    if (auto d = load(kScreens + "gunwake_effect")) {
        const eng::ArmatureAnimation* a = d->animation("reload");
        ASSERT_NE(a, nullptr);
        bool ends = false;
        for (const eng::ArmatureEvent& e : a->events) ends |= e.frame >= 30;
        EXPECT_TRUE(ends) << "the HUD ends a reload at the first event on or after frame 30";
    }
    if (auto d = load(kScreens + "wvlorn")) {
        for (const char* colour : {"greed", "yellow", "red"}) {
            SCOPED_TRACE(colour);
            const eng::ArmatureAnimation* begin = d->animation(std::string(colour) + "_01");
            const eng::ArmatureAnimation* rest = d->animation(std::string(colour) + "_02");
            ASSERT_NE(begin, nullptr);
            ASSERT_NE(rest, nullptr);
            // The map enters the level at each event from frame 20 on, and
            // starts the rest animation again: once in the tap, never at rest.
            int entering = 0;
            for (const eng::ArmatureEvent& e : begin->events) entering += e.frame >= 20;
            EXPECT_EQ(entering, 1);
            EXPECT_FALSE(begin->loop);
            for (const eng::ArmatureEvent& e : rest->events) EXPECT_LT(e.frame, 20);
            EXPECT_TRUE(rest->loop);
        }
    }
}

}  // namespace
