// Shows the armature art in a window and writes screenshots of it: every
// monster model walking (three moments of the walk), every monster model
// striking, falling and jumping, and the ten gun pictures at each level.
//
//   armature_gallery OUT_FOLDER
//
// Exit 0 with the pictures written, 77 when no display is available.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/TotalData.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_monsterHitShapes.hpp"
#include "engine/armature.hpp"
#include "engine/desktop.hpp"
#include "engine/engine.hpp"
#include "engine/node.hpp"
#include "engine/ui/label.hpp"

namespace fs = std::filesystem;

namespace {

constexpr float kW = 1136, kH = 640;

std::shared_ptr<eng::Scene> freshScene(eng::Engine& engine, eng::Color4B bg) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(bg, kW, kH));
    engine.director().runWithScene(scene);
    return scene;
}

// A caption centred on (x, y).
void caption(eng::Node& parent, const std::string& text, float x, float y, float size = 14) {
    auto l = eng::Label::createWithSystemFont(text, "Arial", size);
    l->setTextColor({255, 255, 255, 255});
    l->setPosition(x, y);
    parent.addChild(l, 5);
}

// The twelve models in a grid of six by two, each playing `animation`.
std::vector<eng::ArmatureNodePtr> monsterGrid(eng::Scene& scene, const std::string& animation, const std::string& title) {
    std::vector<eng::ArmatureNodePtr> nodes;
    const auto& models = monsterHitShapes::models();
    caption(scene, title, kW / 2, kH - 12, 16);
    for (size_t i = 0; i < models.size(); ++i) {
        float cx = (float(i % 6) + 0.5f) * (kW / 6), base = i < 6 ? kH / 2 + 40 : 40;
        auto a = eng::ArmatureNode::create(std::string("gunwake_") + models[i].name);
        a->setScale(0.95f);
        a->setPosition(cx, base);
        a->play(animation);
        scene.addChild(a, 1);
        caption(scene, models[i].name, cx, base - 14);
        nodes.push_back(a);
    }
    return nodes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: armature_gallery OUT_FOLDER\n";
        return 2;
    }
    fs::path out = argv[1];
    fs::create_directories(out);
    eng::Engine::Options opts;
    opts.assetDirs = {DORI_ASSET_DIR};
    eng::Engine engine(opts);
    eng::DesktopOptions d;
    d.width = int(kW);
    d.height = int(kH);
    d.title = "armature gallery";
    auto host = eng::createDesktopHost(engine, d);
    if (!host) {
        std::cout << "skipped: no display\n";
        return 77;
    }
    TotalData::load();
    std::vector<std::string> written;
    auto shot = [&](const std::string& name) {
        fs::path f = out / name;
        if (!host->saveScreenshot(f.string())) {
            std::cerr << "could not write " << f << "\n";
            std::exit(1);
        }
        written.push_back(f.string());
    };

    // Walking: three moments a third of a second apart.
    {
        auto scene = freshScene(engine, {62, 78, 64, 255});
        auto nodes = monsterGrid(*scene, "Walk_action", "Walk_action");
        host->runFor(0.25);
        for (int k = 1; k <= 3; ++k) {
            host->runFor(0.33);
            shot("monsters_walk_" + std::to_string(k) + ".png");
        }
    }
    // Striking, falling and jumping, each caught half-way.
    for (const char* a : {"Attack_action", "Death_action", "Jump_action"}) {
        auto scene = freshScene(engine, {62, 64, 78, 255});
        auto nodes = monsterGrid(*scene, a, a);
        for (auto& n : nodes) n->gotoAndPause(n->frameCount() / 2);
        host->runFor(0.1);
        shot(std::string("monsters_") + a + ".png");
    }
    // The gun pictures: one row per gun, one column per level.
    {
        auto scene = freshScene(engine, {48, 54, 64, 255});
        float rowH = (kH - 8) / 10;
        int row = 0;
        for (const GunConfig& g : data_gunConfigs()) {
            float y = kH - 4 - (row + 0.5f) * rowH;
            caption(*scene, g.name, 40, y);
            for (int level = 1; level <= g.levelMax + 1; ++level) {
                auto a = eng::ArmatureNode::create("weapons", "CUI/WQanimation/");
                a->play("Animation-" + g.name);
                a->gotoAndPause(20 * (level - 1));
                a->setScale(0.5f);
                a->setPosition(150 + (level - 1) * 200.0f, y);
                scene->addChild(a, 1);
                caption(*scene, "L" + std::to_string(level), 150 + (level - 1) * 200.0f - 80, y + 18, 11);
            }
            ++row;
        }
        host->runFor(0.1);
        shot("guns_by_level.png");
    }
    for (auto& f : written) std::cout << f << "\n";
    return 0;
}
