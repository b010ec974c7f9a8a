#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.hpp"
#include "engine/render.hpp"
#include "engine/tilemap.hpp"

using namespace eng;

class TileMapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
    }
    // The error text of parsing a map, or "" when it parses.
    static std::string parseError(const std::string& xml) {
        try {
            TMXMapInfo::parse(xml, "maps/case.tmx");
        } catch (const TileMapError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TileMapTest, ReadsSizesLayersGidsAndTileProperties) {
    auto map = TMXMapInfo::loadFile("maps/barrier_floor.tmx");
    EXPECT_EQ(map->mapSize(), Size(10, 10));
    EXPECT_EQ(map->tileSize(), Size(32, 32));
    EXPECT_EQ(map->pixelSize(), Size(320, 320));
    ASSERT_EQ(map->layers().size(), 2u);
    const TMXLayerInfo* floor = map->layer("floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(map->layer("Mata"), &map->layers()[1]);
    EXPECT_EQ(map->layer("nothing"), nullptr);
    EXPECT_FALSE(map->layers()[1].visible);

    // Rows count from the top: (9, 0) is the top-right tile.
    EXPECT_EQ(floor->gidAt(9, 0), 2u);
    EXPECT_EQ(floor->gidAt(0, 0), 1u);
    EXPECT_EQ(floor->gidAt(0, 5), 0u) << "no tile";
    EXPECT_EQ(floor->gidAt(10, 0), 0u) << "outside the layer";
    EXPECT_EQ(floor->gidAt(-1, 3), 0u);
    // Stored with the horizontal flip bit: the GID comes back clean, the flip kept apart.
    EXPECT_EQ(floor->gidAt(5, 6), 2u);
    EXPECT_EQ(floor->flipsAt(5, 6), kTileFlippedHorizontally);

    ASSERT_NE(map->propertiesForGid(2), nullptr);
    EXPECT_EQ(map->propertiesForGid(2)->at("Collidable"), "True");
    EXPECT_EQ(map->propertiesForGid(3)->at("Collidable"), "true");
    EXPECT_EQ(map->propertiesForGid(4)->at("note"), "wet");
    EXPECT_EQ(map->propertiesForGid(1), nullptr) << "a tile without properties";
    EXPECT_EQ(map->propertiesForGid(2 | kTileFlippedVertically), map->propertiesForGid(2));
    EXPECT_EQ(map->propertiesForGid(99), nullptr);

    ASSERT_EQ(map->tilesets().size(), 1u);
    EXPECT_EQ(map->tilesets()[0].imagePath, "maps/tiles.png") << "relative to the map's folder";
    EXPECT_EQ(map->tilesets()[0].rectForGid(3), Rect(64, 0, 32, 32));
}

TEST_F(TileMapTest, Base64DataAndEveryFlipBitAreMaskedOffTheGids) {
    auto map = TMXMapInfo::loadFile("maps/flipped.tmx");
    const TMXLayerInfo* top = map->layer("top");
    ASSERT_NE(top, nullptr);
    struct Case {
        int x, y;
        uint32_t gid, flips;
    } cases[] = {
        {0, 0, 1, 0},
        {1, 0, 2, kTileFlippedHorizontally},
        {2, 0, 3, kTileFlippedVertically},
        {3, 0, 4, kTileFlippedDiagonally},
        {0, 1, 2, kTileFlippedHorizontally | kTileFlippedVertically | kTileFlippedDiagonally},
        {1, 1, 0, 0},
        {2, 1, 5, 0},
        {3, 1, 6, kTileFlippedHorizontally},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tile " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(top->gidAt(c.x, c.y), c.gid);
        EXPECT_EQ(top->flipsAt(c.x, c.y), c.flips);
    }
    // GIDs 5 and 6 come from the external tileset, whose properties are read too.
    ASSERT_EQ(map->tilesets().size(), 2u);
    EXPECT_EQ(map->tilesets()[1].name, "extra");
    EXPECT_EQ(map->tilesetForGid(6), &map->tilesets()[1]);
    ASSERT_NE(map->propertiesForGid(6 | kTileFlippedHorizontally), nullptr);
    EXPECT_EQ(map->propertiesForGid(6)->at("kind"), "rock");
    EXPECT_EQ(map->propertiesForGid(5), nullptr);
    // Plain XML tile data, with a flipped GID as well.
    const TMXLayerInfo* plain = map->layer("plain");
    EXPECT_EQ(plain->gidAt(0, 0), 4u);
    EXPECT_EQ(plain->gidAt(1, 0), 0u);
    EXPECT_EQ(plain->gidAt(3, 0), 1u);
    EXPECT_EQ(plain->flipsAt(3, 0), kTileFlippedHorizontally);
}

TEST_F(TileMapTest, BrokenAndMissingFilesNameTheFile) {
    try {
        TMXMapInfo::loadFile("maps/broken.tmx");
        FAIL() << "a truncated file must not load";
    } catch (const TileMapError& e) {
        EXPECT_EQ(e.file(), "maps/broken.tmx");
        EXPECT_NE(std::string(e.what()).find("maps/broken.tmx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("XML error"), std::string::npos) << e.what();
    }
    try {
        TMXTiledMap::create("maps/nowhere.tmx");
        FAIL() << "a missing file must not load";
    } catch (const TileMapError& e) {
        EXPECT_NE(std::string(e.what()).find("maps/nowhere.tmx"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
    }
}

TEST_F(TileMapTest, MalformedContentIsRefusedWithTheReason) {
    const std::string head =
        R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">)"
        R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="2" columns="2"/>)";
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"too few tiles", head + R"(<layer name="a"><data encoding="csv">1</data></layer></map>)",
         "holds 1 tiles, expected 2 x 1"},
        {"not a number", head + R"(<layer name="a"><data encoding="csv">1,x</data></layer></map>)",
         "bad tile number 'x'"},
        {"compressed", head + R"(<layer name="a"><data encoding="base64" compression="zlib">AAAA</data></layer></map>)",
         "compressed layer data ('zlib')"},
        {"bad base64", head + R"(<layer name="a"><data encoding="base64">AQAA*AAA</data></layer></map>)",
         "bad base64"},
        {"unknown GID", head + R"(<layer name="a"><data encoding="csv">1,7</data></layer></map>)",
         "GID 7, which no tileset holds"},
        {"isometric", R"(<map orientation="isometric" width="1" height="1" tilewidth="8" tileheight="8"/>)",
         "only orthogonal"},
        {"no width", R"(<map orientation="orthogonal" height="1" tilewidth="8" tileheight="8"/>)",
         "lacks the attribute 'width'"},
        {"not a map", "<tileset/>", "not a TMX map"},
        {"missing tileset file",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" source="gone.tsx"/></map>)",
         "tileset file 'maps/gone.tsx' not found"},
    };
    std::string deep = head;
    for (int i = 0; i < 40; ++i) deep += "<properties>";
    for (int i = 0; i < 40; ++i) deep += "</properties>";
    const Case more[] = {
        {"nested deeply", deep + "</map>", "nests elements 33 levels deep, more than the 32 allowed"},
        {"a tileset outside the assets",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" source="../../../etc/passwd"/></map>)",
         "'../../../etc/passwd' lies outside the asset folders"},
        {"an absolute tileset",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" source="/etc/passwd"/></map>)",
         "'/etc/passwd' lies outside the asset folders"},
        {"an image outside the assets",
         R"(<map width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><image source="../../x.png"/></tileset></map>)",
         "'../../x.png' lies outside the asset folders"},
    };
    for (const Case& c : more) {
        std::string err = parseError(c.xml);
        EXPECT_NE(err.find("maps/case.tmx"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
    for (const Case& c : cases) {
        std::string err = parseError(c.xml);
        EXPECT_NE(err.find("maps/case.tmx"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
    EXPECT_EQ(parseError(head + R"(<layer name="a"><data encoding="csv">1,2,</data></layer></map>)"), "")
        << "a trailing comma is harmless";
}

TEST_F(TileMapTest, MapNodeHoldsItsLayersAndDrawsTheirTiles) {
    auto map = TMXTiledMap::create("maps/flipped.tmx");
    EXPECT_EQ(map->getMapSize(), Size(4, 2));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    EXPECT_EQ(map->getContentSize(), Size(128, 64));
    ASSERT_EQ(map->getChildrenCount(), 2u);
    auto top = map->getLayer("top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(map->getChildren()[0], top);
    EXPECT_EQ(top->getTileGIDAt(2, 1), 5u);
    EXPECT_EQ(top->getTileFlagsAt(1, 0), kTileFlippedHorizontally);
    EXPECT_EQ(map->getLayer("none"), nullptr);
    EXPECT_EQ(map->getPropertiesForGID(6)->at("kind"), "rock");

    RecordingRenderer r;
    top->draw(r, Affine::identity());
    ASSERT_EQ(r.calls.size(), 7u) << "every tile but the empty one";
    // Row 0 is the top row: drawn from y 32 to 64; the first tile is unflipped.
    const Quad& q0 = r.calls[0].quad;
    EXPECT_EQ(q0.corners[0], Vec2(0, 32));
    EXPECT_EQ(q0.corners[2], Vec2(32, 64));
    EXPECT_EQ(r.calls[0].what, "maps/tiles.png");
    // The horizontally flipped tile has its texture's left edge on the right.
    const Quad& q1 = r.calls[1].quad;
    EXPECT_EQ(q1.corners[0], Vec2(64, 32));
    EXPECT_EQ(q1.corners[1], Vec2(32, 32));
    // The vertically flipped one has its texture's bottom at the top.
    const Quad& q2 = r.calls[2].quad;
    EXPECT_EQ(q2.corners[0], Vec2(64, 64));
    EXPECT_EQ(q2.corners[3], Vec2(64, 32));
    // The diagonal flip swaps the texture's top-right and bottom-left corners.
    const Quad& q3 = r.calls[3].quad;
    EXPECT_EQ(q3.corners[0], Vec2(128, 64));
    EXPECT_EQ(q3.corners[2], Vec2(96, 32));
    EXPECT_EQ(q3.corners[3], Vec2(96, 64));
}
