// The battlefields the levels are fought on: each backdrop and its tile map
// load through the engine, and the tile map puts every level's walking
// ground, births and stops on the ground, where a missed shot kicks up dust.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../data/DesignTables.hpp"
#include "EngineFixture.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/director.hpp"
#include "engine/sprite.hpp"
#include "engine/tilemap.hpp"

namespace {

constexpr int kOpen = 0, kFloor = 1, kSky = 2;

// What a missed shot finds at a backdrop point (x right, y up from the
// bottom), by the barrier map built from the layer "floorLayer": floor or
// sky by the tile's property, open ground otherwise; outside the map, floor.
class Barrier {
public:
    explicit Barrier(const eng::TMXMapInfo& map) : map_(map), layer_(map.layer("floorLayer")) {}
    bool hasLayer() const { return layer_ != nullptr; }
    int at(double x, double y) const {
        eng::Size px = map_.pixelSize(), tile = map_.tileSize();
        // The right and bottom edges fall one past the grid: outside too.
        if (x < 0 || y <= 0 || x >= px.width || y > px.height) return kFloor;
        int column = int(std::floor(x / tile.width));
        int row = int(std::floor((px.height - y) / tile.height));
        uint32_t gid = layer_->gidAt(column, row);
        const eng::TileProperties* props = gid ? map_.propertiesForGid(gid) : nullptr;
        if (!props) return kOpen;
        auto is = [&](const char* key) {
            auto it = props->find(key);
            return it != props->end() && it->second == "TRUE";
        };
        return is("floor") ? kFloor : is("sky") ? kSky : kOpen;
    }

private:
    const eng::TMXMapInfo& map_;
    const eng::TMXLayerInfo* layer_;
};

std::vector<const RaidConfig*> everyLevel() {
    loadDesignTables();
    std::vector<const RaidConfig*> all;
    for (int kind : {RaidKind::Campaign, RaidKind::Bonus, RaidKind::Endless})
        for (const RaidConfig& r : *raidTable(kind)) all.push_back(&r);
    return all;
}

// A campaign button of raidType 4 is never fought: its bonus level is.
bool played(const RaidConfig& r) { return !(r.raidType == 4 && r.id <= 120); }

class Battlefields : public EngineFixture {};

TEST_F(Battlefields, EveryBackdropAndTileMapTheLevelsNameLoadsThroughTheEngine) {
    std::set<std::string> maps;
    for (const RaidConfig* r : everyLevel()) maps.insert(r->mapName);
    EXPECT_EQ(maps, (std::set<std::string>{"map2", "map3", "map6"}));
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        eng::TexturePtr backdrop = engine->director().getTextureCache().addImage("CUI/sence/" + name + ".jpg");
        ASSERT_FALSE(backdrop->isPlaceholder());
        // One size for all: the battle measures the first and drags every
        // backdrop by it; at 1.5 times it covers the 1136 x 640 window.
        EXPECT_EQ(backdrop->size(), eng::Size(2048, 1024));
        auto map = eng::TMXTiledMap::create("CUI/sence/" + name + ".tmx");
        EXPECT_EQ(map->getContentSize(), backdrop->size()) << "the barrier map covers the backdrop";
        ASSERT_NE(map->getLayer("floorLayer"), nullptr);
        Barrier barrier(map->getMapInfo());
        std::set<int> kinds;
        eng::Size tiles = map->getMapSize(), tile = map->getTileSize();
        for (int row = 0; row < int(tiles.height); ++row)
            for (int col = 0; col < int(tiles.width); ++col)
                kinds.insert(barrier.at((col + 0.5) * tile.width, (tiles.height - row - 0.5) * tile.height));
        EXPECT_EQ(kinds, (std::set<int>{kOpen, kFloor, kSky})) << "walls, ground and sky";
        // The sky is above, the ground below: the top row is sky, the bottom row is not.
        EXPECT_EQ(barrier.at(1024, 1020), kSky);
        EXPECT_NE(barrier.at(1024, 4), kSky);
    }
    EXPECT_TRUE(engine->director().getTextureCache().missing().empty()) << "the tilesets' pictures are there too";
}

TEST_F(Battlefields, EveryLevelWalksOnGroundAndItsMonstersStopOnGround) {
    std::map<std::string, std::shared_ptr<const eng::TMXMapInfo>> maps;
    for (const RaidConfig* r : everyLevel()) {
        SCOPED_TRACE("level " + std::to_string(r->id) + " on " + r->mapName);
        auto& map = maps[r->mapName];
        if (!map) map = eng::TMXMapInfo::loadFile("CUI/sence/" + r->mapName + ".tmx");
        Barrier barrier(*map);
        ASSERT_TRUE(barrier.hasLayer());
        const auto& p = r->referencePoint;
        // The trapezoid, corners included, on a grid of points.
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                double t = i / 10.0, u = j / 10.0;
                double y = p[0].y + (p[2].y - p[0].y) * t;
                double left = p[0].x + (p[2].x - p[0].x) * t, right = p[1].x + (p[3].x - p[1].x) * t;
                double x = left + (right - left) * u;
                int found = barrier.at(x, y);
                EXPECT_NE(found, kSky) << "ground point (" << x << ", " << y << ")";
                // The levels that are fought walk on floor: a missed shot there kicks up dust.
                if (played(*r)) {
                    EXPECT_EQ(found, kFloor) << "ground point (" << x << ", " << y << ")";
                }
            }
        if (!played(*r)) continue;
        for (int i = 1; i <= int(r->monsterBorthPoint.size()); ++i) {
            Position b = *r->birthPosition(i);
            EXPECT_EQ(barrier.at(b.x, b.y), kFloor) << "birth " << i;
        }
        for (int j = 1; j <= int(r->firstAttackPoint.size()); ++j) {
            Position a = *r->attackPosition(j);
            EXPECT_EQ(barrier.at(a.x, a.y), kFloor) << "attack point " << j;
            // A gold runner leaves 100 pixels inside either side, 20 above its stop.
            EXPECT_EQ(barrier.at(100, a.y + 20), kFloor) << "the left way out";
            EXPECT_EQ(barrier.at(2048 - 100, a.y + 20), kFloor) << "the right way out";
            // A boss walks about the middle after each blow.
            for (double dx : {-300.0, 300.0})
                for (double up : {100.0, 200.0})
                    EXPECT_EQ(barrier.at(1024 + dx, a.y + up), kFloor) << "boss point " << dx << ", " << up;
        }
    }
}

}  // namespace
