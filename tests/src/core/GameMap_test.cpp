/*
 * Loads small tile maps through BarrierMapManager and checks the shown map, the block table, the
 * conversion between positions and tiles, and a path search over the table. Each test calls init
 * first, as the conversions and the table depend on the loaded maps. The table is indexed by row
 * and then column with row 0 at the top, while positions have y growing upwards, so many expected
 * values rest on that flip. A second map, named with "_floor" after the first, supplies the
 * blocking.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "core/GameMap.hpp"
#include "utils/Astar.hpp"

// The test field: 10 x 10 tiles of 32 px. Blocked tiles ("Collidable" "True"):
// (9,0), (3,2), a wall (5,4)-(9,4), (5,5), (5,6) (stored flipped) and (9,9).
// (1,1) says "true" and (6,5) "False": both free; (0,5) and (1,5) have no tile.
class GameMapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
        scene = runScene();
    }
    void TearDown() override {
        resetGameSingletons();
        scene.reset();
        EngineFixture::TearDown();
    }
    BarrierMapManager& bm() { return BarrierMapManager::instance(); }
    std::shared_ptr<eng::Scene> scene;
};

TEST_F(GameMapTest, ShowsTheMapAndReadsTheBlockTableRowByRow) {
    bm().init(scene.get(), "maps/barrier");
    ASSERT_NE(bm().map_worldMap, nullptr);
    EXPECT_EQ(bm().map_worldMap->getParent(), scene.get());
    ASSERT_NE(bm().get_map_model(), nullptr);
    EXPECT_NE(bm().get_map_model(), bm().map_worldMap) << "a second copy";
    ASSERT_NE(bm().get_map_barrier(), nullptr);
    EXPECT_EQ(bm().get_map_barrier()->getLayerName(), "Mata");
    EXPECT_EQ(bm().getHomePoint(), std::nullopt);

    const auto& t = bm().get_blockmap();
    // These sizes are asserted, not just expected, because the loops below index ten rows and
    // columns without a check.
    ASSERT_EQ(t.size(), 10u);
    ASSERT_EQ(t[0].size(), 10u);
    std::vector<std::pair<int, int>> blocked;
    // The scan goes row by row but stores (column, row), so the expected list reads as tile
    // coordinates in table order.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (t[size_t(r)][size_t(c)] == 1) blocked.emplace_back(c, r);
    EXPECT_EQ(blocked, (std::vector<std::pair<int, int>>{
                           {9, 0}, {3, 2}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}, {5, 5}, {5, 6}, {9, 9}}))
        << "only \"True\" blocks; \"true\", \"False\" and empty tiles are free";
}

TEST_F(GameMapTest, PositionsAndTilesConvertWithRowsFromTheTop) {
    bm().init(scene.get(), "maps/barrier");
    // Column 40 / 32 = 1, and row (320 - 300) / 32 = 0, both rounded down.
    EXPECT_EQ(bm().tileCoordForPosition(40, 300), (TileCoord{1, 0}));
    EXPECT_EQ(bm().PositionFortileCoord(1, 0), (Position{32, 320}));
    EXPECT_EQ(bm().tileCoordForPosition(0.5, 0.5), (TileCoord{0, 9}));
    // The result is the tile's top-left corner: x = 9 * 32 = 288 and y = 320 - 9 * 32 = 32.
    EXPECT_EQ(bm().PositionFortileCoord(9, 9), (Position{288, 32}));
    for (int c = 0; c < 10; ++c) {
        Position corner = bm().PositionFortileCoord(c, 3);
        // The corner lies on the border between tiles, so the test steps one pixel right and down
        // to be inside. For row 3 the corner is y = 224, and 223 gives 97 / 32 = 3.
        EXPECT_EQ(bm().tileCoordForPosition(corner.x + 1, corner.y - 1), (TileCoord{c, 3}));
    }
}

TEST_F(GameMapTest, BlockedTestReadsTheTableAndCallsEverythingOutsideBlocked) {
    bm().init(scene.get(), "maps/barrier");
    // Each position is turned into a tile first: (176,112) is column 5 and row 208 / 32 = 6. At y
    // = 0 the row is 10 and at x = 320 the column is 10, both past the table. With x = -1,
    // rounding towards zero would give the free tile (0,9), so this case catches a wrong rounding.
    struct Case {
        double x, y;
        bool blocked;
        const char* why;
    } cases[] = {
        {300, 300, true, "tile (9,0)"},
        {40, 280, false, "tile (1,1) says 'true'"},
        {110, 240, true, "tile (3,2)"},
        {176, 112, true, "tile (5,6), stored with a flip bit"},
        {208, 150, false, "tile (6,5) says 'False'"},
        {10, 150, false, "tile (0,5) has no tile"},
        {50, 400, true, "above the map"},
        {-1, 10, true, "left of the map"},
        {100, 0, true, "the bottom edge lies one row past the table"},
        {320, 100, true, "the right edge lies one column past the table"},
        {0, 320, false, "the top-left corner is tile (0,0)"},
        {319.9, 0.1, true, "tile (9,9)"},
        {0.1, 0.1, false, "tile (0,9)"},
    };
    for (const Case& c : cases) EXPECT_EQ(bm().isInTheBarrier(c.x, c.y), c.blocked) << c.why;
}

TEST_F(GameMapTest, WithoutABarrierMapEverythingIsFreeAndDestroyForgetsAll) {
    bm().init(scene.get(), "maps/flipped");  // there is no flipped_floor.tmx
    EXPECT_EQ(bm().map_barrier, nullptr);
    EXPECT_TRUE(bm().get_blockmap().empty());
    // Without a table the rule for outside positions does not apply either, so even a point far
    // off the map is free.
    EXPECT_FALSE(bm().isInTheBarrier(-50, 99999));
    EXPECT_EQ(bm().get_map_barrier(), nullptr);
    EXPECT_TRUE(logs->contains("maps/flipped_floor.tmx"));

    bm().destroy_map(scene.get());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(bm().map_worldMap, nullptr);
    EXPECT_EQ(bm().get_map_model(), nullptr);
    // A missing floor map is only logged, but a missing shown map throws, since there would be
    // nothing to display.
    EXPECT_THROW(bm().init(scene.get(), "maps/nowhere"), eng::TileMapError) << "the shown map must load";
}

TEST_F(GameMapTest, TheBlockTableFeedsThePathSearchAroundTheWall) {
    bm().init(scene.get(), "maps/barrier");
    Astar a;
    // Astar asks for column first, so the rows have to be swapped on the way in. The blocked tile
    // (3,2) and the free tile (2,3) tell the two orders apart.
    a.set_map(Astar::grid_from_rows(bm().get_blockmap()));
    EXPECT_EQ(a.width(), 10);
    EXPECT_TRUE(a.is_blocked(3, 2)) << "column first after the swap";
    EXPECT_FALSE(a.is_blocked(2, 3));
    // The wall in row 4 reaches the right edge and (5,5) and (5,6) close the left side, so the
    // path must pass through column 4 or less and come back below row 6.
    auto path = a.findWay(7, 3, 7, 6);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (MarkPoint{7, 3}));
    EXPECT_EQ(path.back(), (MarkPoint{7, 6}));
    for (const MarkPoint& p : path) EXPECT_EQ(bm().get_blockmap()[size_t(p.y)][size_t(p.x)], 0);
}
