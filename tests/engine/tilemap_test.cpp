/*
 * Checks reading TMX maps into map data, the errors given for bad ones, and the node that draws
 * them. Some tests load files below the test data folder; others build the XML in memory, with
 * small helpers that write the same tiles as XML, CSV, plain base64 or compressed base64. Parsed
 * maps are asked for GIDs, flip flags and tile properties, and refused ones are judged by the text
 * of their TileMapError. The last test records draw calls and compares the corners of the tiles.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/render.hpp"
#include "engine/tilemap.hpp"

using namespace eng;

// Puts the test data folder on the engine's search path after the base set-up, so maps are named
// relative to it, such as maps/flipped.tmx.
class TileMapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->files().addSearchPath(DORI_TEST_DATA_DIR);
    }
    // The error text of parsing a map, or "" when it parses.
    static std::string parseError(const std::string& xml) {
        try {
            // The name needs no file behind it: it labels the error, and relative tileset sources
            // resolve against its folder, so gone.tsx is reported as maps/gone.tsx. Another type
            // of exception is not caught here and fails the test.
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
    // Compares addresses: the lookup hands out a pointer to the stored layer, not to a copy.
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
    // Flags are dropped before the lookup, so a raw stored value finds the same property set as
    // its clean GID.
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
    // The expected tiles of a 4 x 2 layer, row by row from the top; the fifth entry carries all
    // three flags at once, and the empty tile must have neither GID nor flags.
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
    // Opens a 2 x 1 map with one tileset of two tiles, GIDs 1 and 2, and leaves the map element
    // open: each case that uses it appends its own content and closing tag. GID 7 below is
    // therefore one that no tileset covers.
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
    // The map is level 1, so 40 nested elements would reach level 41. The error expected below
    // says 33, because reading stops at the first level past the limit instead of measuring the
    // whole depth.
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
    // Two tiles and an empty third field: the field after the last comma must not count as a tile,
    // or the layer would hold three where 2 x 1 are expected.
    EXPECT_EQ(parseError(head + R"(<layer name="a"><data encoding="csv">1,2,</data></layer></map>)"), "")
        << "a trailing comma is harmless";
}

// --- layer data as the map editor saves it -------------------------------------

namespace {

using Bytes = std::vector<unsigned char>;

// Encodes three bytes at a time as four characters of 6 bits each. A last group that is short is
// filled with zero bits and padded with '=': the single byte 1 gives v = 65536, whose top groups
// are 0 and 16, hence AQ==.
std::string base64(const Bytes& b) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < b.size(); i += 3) {
        uint32_t v = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? uint32_t(b[i + 1]) << 8 : 0) |
                     (i + 2 < b.size() ? uint32_t(b[i + 2]) : 0);
        out += abc[v >> 18 & 63];
        out += abc[v >> 12 & 63];
        out += i + 1 < b.size() ? abc[v >> 6 & 63] : '=';
        out += i + 2 < b.size() ? abc[v & 63] : '=';
    }
    return out;
}

// Writes each tile as four bytes, lowest first, the layout of TMX base64 data: 2 becomes 2, 0, 0,
// 0. The 15 tiles of kTiles thus make 60 bytes, the size the errors below speak of.
Bytes littleEndian(const std::vector<uint32_t>& tiles) {
    Bytes b;
    for (uint32_t t : tiles)
        for (int k = 0; k < 4; ++k) b.push_back((unsigned char)(t >> (8 * k)));
    return b;
}

// windowBits 15 writes a zlib stream, 31 a gzip one.
Bytes deflated(const Bytes& in, int windowBits) {
    // Zeroed, because deflateInit2 reads the allocator fields, and null there selects zlib's own
    // allocation.
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound holds for a single call that finishes the stream, so one deflate with Z_FINISH
    // does the work without a loop. It has to come after the initialisation.
    Bytes out(deflateBound(&z, uLong(in.size())) + 32);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes written; zeros left behind the stream would be refused as bytes
    // following its end.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes zstdFrame(const Bytes& in) {
    Bytes out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

// Takes zlib, gzip or zstd; every other name falls through to zstd, so the unknown-compression
// case passes raw bytes instead of calling this.
Bytes compressed(const std::string& how, const Bytes& in) {
    if (how == "zlib") return deflated(in, 15);
    if (how == "gzip") return deflated(in, 31);
    return zstdFrame(in);
}

// A 5 x 3 barrier layer: floor, sky, open ground (no properties) and empty
// tiles, two of them flipped.
const std::vector<uint32_t> kTiles = {
    2, 2, 2 | kTileFlippedHorizontally, 2, 2,  //
    3, 0, 0, 3, 3,                             //
    1, 1, 1, 1 | kTileFlippedVertically, 1,
};

// The map the editor writes, around the layer's <data> element.
std::string editorMap(const std::string& data, int width = 5, int height = 3) {
    // Tile ids count from 0 within the tileset and firstgid is 1, so id 0 is GID 1 with floor, id
    // 1 is GID 2 with sky, and GID 3 has no properties. The width and height given change the
    // layer alone, which lets a test claim a layer size its data does not have.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="5" height="3" tilewidth="32" tileheight="32" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="barrier" tilewidth="32" tileheight="32" tilecount="3" columns="3">
  <image source="tiles.png" width="96" height="32"/>
  <tile id="0">
   <properties>
    <property name="floor" value="TRUE"/>
   </properties>
  </tile>
  <tile id="1">
   <properties>
    <property name="sky" value="TRUE"/>
   </properties>
  </tile>
 </tileset>
 <layer id="1" name="floorLayer" width=")" +
           std::to_string(width) + R"(" height=")" + std::to_string(height) + R"(">
  )" + data + R"(
 </layer>
</map>
)";
}

// An empty encoding or compression leaves its attribute out, as the plain XML form needs. The two
// are independent, so a test can ask for the refused pair of CSV and zlib. The line breaks and
// spaces around the text are for the reader to ignore.
std::string dataElement(const std::string& encoding, const std::string& compression, const std::string& text) {
    std::string attrs = encoding.empty() ? "" : " encoding=\"" + encoding + "\"";
    if (!compression.empty()) attrs += " compression=\"" + compression + "\"";
    return "<data" + attrs + ">\n   " + text + "\n  </data>";
}

}  // namespace

TEST_F(TileMapTest, EveryLayerFormatOfTheEditorGivesTheSameTilesAndProperties) {
    std::string xmlTiles, csv;
    for (size_t i = 0; i < kTiles.size(); ++i) {
        // An empty tile is an element without a gid. In CSV the separator follows every value but
        // the last, with a line break after each row of five: indexes 4 and 9.
        xmlTiles += kTiles[i] ? "<tile gid=\"" + std::to_string(kTiles[i]) + "\"/>" : "<tile/>";
        csv += std::to_string(kTiles[i]) + (i + 1 < kTiles.size() ? (i % 5 == 4 ? ",\n" : ",") : "");
    }
    const Bytes raw = littleEndian(kTiles);
    struct Case {
        const char* format;
        std::string data;
    } cases[] = {
        {"XML", dataElement("", "", xmlTiles)},
        {"CSV", dataElement("csv", "", csv)},
        {"base64", dataElement("base64", "", base64(raw))},
        {"base64 zlib", dataElement("base64", "zlib", base64(compressed("zlib", raw)))},
        {"base64 gzip", dataElement("base64", "gzip", base64(compressed("gzip", raw)))},
        {"base64 zstd", dataElement("base64", "zstd", base64(compressed("zstd", raw)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto map = TMXMapInfo::parse(editorMap(c.data), "maps/case.tmx");
        const TMXLayerInfo* layer = map->layer("floorLayer");
        ASSERT_NE(layer, nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t stored = kTiles[size_t(y * 5 + x)];
                EXPECT_EQ(layer->gidAt(x, y), stored & kTileGidMask) << x << "," << y;
                EXPECT_EQ(layer->flipsAt(x, y), stored & kTileFlagsMask) << x << "," << y;
            }
        // (2, 0) is GID 2 stored with a flip, (3, 2) is GID 1 stored with one and (0, 1) is GID 3,
        // so the first two show that properties are found by the clean GID.
        ASSERT_NE(map->propertiesForGid(layer->gidAt(2, 0)), nullptr);
        EXPECT_EQ(map->propertiesForGid(layer->gidAt(2, 0))->at("sky"), "TRUE");
        EXPECT_EQ(map->propertiesForGid(layer->gidAt(3, 2))->at("floor"), "TRUE");
        EXPECT_EQ(map->propertiesForGid(layer->gidAt(0, 1)), nullptr) << "open ground carries no property";
    }
}

TEST_F(TileMapTest, CompressedDataThatDoesNotHoldTheLayerIsRefusedNamingIt) {
    const Bytes raw = littleEndian(kTiles);
    Bytes longer = raw, shorter = raw;
    longer.insert(longer.end(), {1, 0, 0, 0});
    shorter.resize(shorter.size() - 4);
    struct Case {
        std::string what, compression;
        Bytes data;  // as stored, before base64
        const char* reason;
        int width = 5, height = 3;
    };
    std::vector<Case> cases;
    for (std::string how : {"zlib", "gzip", "zstd"}) {
        Bytes cut = compressed(how, raw);
        // A zlib stream ends in a 4-byte checksum, so losing 5 bytes also reaches the compressed
        // data; gzip ends in 8 bytes, so there only the trailer is cut. Both count as ending
        // early.
        cut.resize(cut.size() - 5);
        cases.push_back({how + " cut short", how, cut, "data ends before its"});
        cases.push_back({how + " one tile too many", how, compressed(how, longer), "inflates to more than the 60 bytes"});
        cases.push_back({how + " one tile too few", how, compressed(how, shorter), "inflates to 56 bytes, 5 x 3 tiles need 60"});
        // The raw tiles begin with 2, 0, 0, 0, which starts none of the three formats.
        cases.push_back({how + " not compressed at all", how, raw, "data is corrupt"});
        // A layer that claims far more tiles than its few bytes hold.
        cases.push_back({how + " of a huge claimed layer", how, compressed(how, raw), "inflates to 60 bytes, 40000 x 40000 tiles need",
                         40000, 40000});
    }
    Bytes trailing = compressed("zlib", raw);
    trailing.push_back(0);
    cases.push_back({"bytes after a zlib stream", "zlib", trailing, "bytes follow the end of the zlib stream"});
    cases.push_back({"an unknown compression", "lz4", raw, "unknown layer data compression 'lz4'"});
    for (const Case& c : cases) {
        std::string err = parseError(editorMap(dataElement("base64", c.compression, base64(c.data)), c.width, c.height));
        EXPECT_NE(err.find("maps/case.tmx"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("layer 'floorLayer'"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
    // Three values are also too few for 15 tiles, but the mismatch of CSV and compression must be
    // what is reported.
    EXPECT_NE(parseError(editorMap(dataElement("csv", "zlib", "1,1,1"))).find("must be base64 text"),
              std::string::npos);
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
    // Calls come row by row from the top left, so the first four are row 0, in the order of x.
    ASSERT_EQ(r.calls.size(), 7u) << "every tile but the empty one";
    // Row 0 is the top row: drawn from y 32 to 64; the first tile is unflipped.
    const Quad& q0 = r.calls[0].quad;
    // Corners run from the texture's bottom left through bottom right and top right to top left,
    // with y pointing up; the map is 64 high, so row 0 starts at 64 - 32 = 32.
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
