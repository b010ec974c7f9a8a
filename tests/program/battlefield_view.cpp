// battlefield_view: shows a battlefield backdrop in a window with one level's
// walking ground drawn over it (its four reference points), the birth
// positions on the far edge, the attack positions of its arc, and optionally
// the barrier tiles (floor brown, sky blue), then writes a screenshot.
//
//   battlefield_view --level 3 [--kind 1] --out shot.png [--battle] [--tiles]
//
// Without --battle the whole backdrop is fitted into the 1136 x 640 window;
// with it the backdrop is drawn at the battle's scale of 1.5, the crosshair
// at the window centre aiming at the middle of the walking ground.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "data/TotalData.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/desktop.hpp"
#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/sprite.hpp"
#include "engine/tilemap.hpp"
#include "engine/ui/draw_node.hpp"

namespace {

using eng::Color4B;
using eng::Vec2;

void drawTiles(eng::DrawNode& d, const std::string& mapName) {
    auto map = eng::TMXMapInfo::loadFile("CUI/sence/" + mapName + ".tmx");
    const eng::TMXLayerInfo* layer = map->layer("floorLayer");
    if (!layer) return;
    eng::Size tile = map->tileSize();
    for (int row = 0; row < layer->height; ++row)
        for (int col = 0; col < layer->width; ++col) {
            uint32_t gid = layer->gidAt(col, row);
            const eng::TileProperties* p = gid ? map->propertiesForGid(gid) : nullptr;
            if (!p) continue;
            Color4B c = p->count("floor") ? Color4B(255, 140, 0, 60) : Color4B(0, 120, 255, 60);
            float x = col * tile.width, y = (layer->height - 1 - row) * tile.height;
            d.drawSolidRect({x, y}, {x + tile.width, y + tile.height}, c);
        }
}

void drawLevel(eng::DrawNode& d, const RaidConfig& r, float unit) {
    const auto& p = r.referencePoint;
    // The walking ground: near edge P1-P2, far edge P3-P4.
    d.drawPolygon({p[0], p[1], p[3], p[2]}, Color4B(255, 255, 0, 40), 2.5f * unit, Color4B(255, 240, 0, 255));
    d.drawSegment(p[0], p[1], 3 * unit, Color4B(255, 60, 40, 255));
    d.drawSegment(p[2], p[3], 3 * unit, Color4B(60, 220, 255, 255));
    for (int i = 1; i <= int(r.monsterBorthPoint.size()); ++i) {
        Position b = *r.birthPosition(i);
        d.drawDot(Vec2(float(b.x), float(b.y)), 7 * unit, Color4B(0, 255, 120, 255));
    }
    std::vector<Vec2> arc;
    for (int j = 1; j <= int(r.firstAttackPoint.size()); ++j) {
        Position a = *r.attackPosition(j);
        arc.push_back(Vec2(float(a.x), float(a.y)));
    }
    for (size_t j = 1; j < arc.size(); ++j) d.drawSegment(arc[j - 1], arc[j], 1.5f * unit, Color4B(255, 80, 200, 255));
    for (Vec2 a : arc) d.drawDot(a, 6 * unit, Color4B(255, 60, 200, 255));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"battlefield_view: a backdrop with a level's walking ground, births and attack arc"};
    int level = 1, kind = RaidKind::Campaign;
    std::string out;
    bool battle = false, tiles = false;
    double seconds = 0.5;
    app.add_option("--level", level, "level id")->required();
    app.add_option("--kind", kind, "1 campaign, 2 bonus, 3 endless");
    app.add_option("--out", out, "the screenshot to write (PNG)")->required();
    app.add_flag("--battle", battle, "draw at the battle's scale of 1.5 around the walking ground");
    app.add_flag("--tiles", tiles, "tint the barrier tiles");
    app.add_option("--seconds", seconds, "how long to show it first");
    CLI11_PARSE(app, argc, argv);

    eng::Engine::Options opts;
    opts.assetDirs = {DORI_ASSET_DIR};
    eng::Engine engine(opts);
    auto host = eng::createDesktopHost(engine, eng::DesktopOptions{});
    if (!host) {
        std::cerr << "battlefield_view: no display\n";
        return 77;
    }
    TotalData::load();
    const RaidConfig* r = findRaid(kind, level);
    if (!r) {
        std::cerr << "battlefield_view: no level " << level << " of kind " << kind << "\n";
        return 2;
    }

    auto scene = eng::Scene::create();
    engine.director().runWithScene(scene);
    eng::Size win = engine.director().getWinSize();
    auto backdrop = eng::Sprite::create("CUI/sence/" + r->mapName + ".jpg");
    eng::Size size = backdrop->getContentSize();
    float scale = battle ? 1.5f : std::min(win.width / size.width, win.height / size.height);
    backdrop->setScale(scale);
    Vec2 centre(win.width / 2, win.height / 2);
    if (battle) {
        // Aim at the middle of the walking ground, the backdrop clamped to cover the window as a drag keeps it.
        const auto& p = r->referencePoint;
        Vec2 aim((p[0].x + p[1].x + p[2].x + p[3].x) / 4, (p[0].y + p[2].y) / 2);
        float bx = win.width / 2 - (aim.x - size.width / 2) * scale;
        float by = win.height / 2 - (aim.y - size.height / 2) * scale;
        bx = std::clamp(bx, win.width - scale * size.width / 2, scale * size.width / 2);
        by = std::clamp(by, win.height - scale * size.height / 2, scale * size.height / 2);
        centre = Vec2(bx, by);
    }
    backdrop->setPosition(centre);
    scene->addChild(backdrop);
    auto overlay = eng::DrawNode::create();
    if (tiles) drawTiles(*overlay, r->mapName);
    drawLevel(*overlay, *r, battle ? 1.0f : 1.8f);
    backdrop->addChild(overlay);
    if (battle) {
        auto cross = eng::DrawNode::create();
        Vec2 c(win.width / 2, win.height / 2);
        cross->drawSegment(c + Vec2(-24, 0), c + Vec2(24, 0), 1.5f, Color4B(255, 255, 255, 230));
        cross->drawSegment(c + Vec2(0, -24), c + Vec2(0, 24), 1.5f, Color4B(255, 255, 255, 230));
        scene->addChild(cross);
    }
    host->runFor(seconds);
    if (!host->saveScreenshot(out)) {
        std::cerr << "battlefield_view: no screenshot written\n";
        return 1;
    }
    std::cout << "battlefield_view: level " << r->id << " on " << r->mapName << " -> " << out << "\n";
    return 0;
}
