#pragma once
// Tile maps in the TMX format (orthogonal maps; layer data as XML tiles, CSV or
// base64, plain or compressed with zlib, gzip or zstd; tilesets inline or in
// .tsx files, with per-tile properties), and the node that shows one.
//
// Tile coordinates count columns from 0 at the left and rows from 0 at the top.
// Node space has y upward, so row r is drawn at y = (rows - 1 - r) * tileHeight.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/sprite.hpp"

namespace eng {

// The high bits of a stored GID say how the tile is flipped; the rest is the GID.
constexpr uint32_t kTileFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTileFlippedVertically = 0x40000000u;
constexpr uint32_t kTileFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTileRotatedHexagonal = 0x10000000u;
constexpr uint32_t kTileFlagsMask = 0xF0000000u;
constexpr uint32_t kTileGidMask = ~kTileFlagsMask;

// How deeply a map's XML elements may nest (a map needs five levels).
inline constexpr int kMaxTileMapDepth = 32;

// A map that cannot be read. what() names the file and the fault.
class TileMapError : public std::runtime_error {
public:
    TileMapError(const std::string& file, const std::string& why);
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

using TileProperties = std::map<std::string, std::string>;

struct TMXTileset {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int columns = 0;
    int tileCount = 0;
    Vec2 tileOffset;            // drawing offset, y down as in the file
    std::string imagePath;      // asset path, resolved against the map's folder
    Size imageSize;
    std::map<uint32_t, TileProperties> tileProperties;  // by local tile id

    bool containsGid(uint32_t gid) const {
        return gid >= firstGid && (tileCount <= 0 || gid < firstGid + uint32_t(tileCount));
    }
    // The tile's rectangle in the tileset image (pixels, y down).
    Rect rectForGid(uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> gids;   // row by row from the top, flip bits removed
    std::vector<uint8_t> flips;   // the removed flip bits, shifted down by 28
    bool visible = true;
    float opacity = 1;
    Vec2 offset;                  // pixels, y down as in the file
    TileProperties properties;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // 0 (no tile) outside the layer.
    uint32_t gidAt(int x, int y) const { return contains(x, y) ? gids[size_t(y) * width + x] : 0; }
    uint32_t flipsAt(int x, int y) const {
        return contains(x, y) ? uint32_t(flips[size_t(y) * width + x]) << 28 : 0;
    }
};

class TMXMapInfo {
public:
    // Reads an asset (through the engine's file search); throws TileMapError.
    static std::shared_ptr<const TMXMapInfo> loadFile(const std::string& path);
    // Reads TMX text; `path` names it in errors and anchors relative file
    // names. External tilesets are read through the engine's file search.
    static std::shared_ptr<const TMXMapInfo> parse(const std::string& xml, const std::string& path);

    const std::string& path() const { return path_; }
    Size mapSize() const { return mapSize_; }    // in tiles
    Size tileSize() const { return tileSize_; }  // in pixels
    Size pixelSize() const { return {mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height}; }
    const TileProperties& properties() const { return properties_; }
    const std::vector<TMXTileset>& tilesets() const { return tilesets_; }
    const std::vector<TMXLayerInfo>& layers() const { return layers_; }
    const TMXLayerInfo* layer(const std::string& name) const;
    // The tileset that holds a GID, or null.
    const TMXTileset* tilesetForGid(uint32_t gid) const;
    // The tile's own properties, or null when it has none.
    const TileProperties* propertiesForGid(uint32_t gid) const;

private:
    std::string path_;
    Size mapSize_, tileSize_;
    TileProperties properties_;
    std::vector<TMXTileset> tilesets_;  // by ascending first GID
    std::vector<TMXLayerInfo> layers_;
    friend struct TMXParser;
};
using TMXMapInfoPtr = std::shared_ptr<const TMXMapInfo>;

// One tile layer of a shown map.
class TMXLayer : public Node {
public:
    static std::shared_ptr<TMXLayer> create(const TMXMapInfoPtr& map, size_t layerIndex);
    const char* typeName() const override { return "TMXLayer"; }

    const std::string& getLayerName() const { return info().name; }
    Size getLayerSize() const { return {float(info().width), float(info().height)}; }
    Size getMapTileSize() const { return map_->tileSize(); }
    uint32_t getTileGIDAt(int x, int y) const { return info().gidAt(x, y); }
    uint32_t getTileFlagsAt(int x, int y) const { return info().flipsAt(x, y); }
    const TileProperties& getProperties() const { return info().properties; }
    const TMXLayerInfo& info() const { return map_->layers()[index_]; }

    void draw(Renderer& r, const Affine& toWorld) override;

private:
    TMXMapInfoPtr map_;
    size_t index_ = 0;
    std::vector<TexturePtr> textures_;  // one per tileset of the map
};

// A map shown as a node: one child per tile layer, in file order.
class TMXTiledMap : public Node {
public:
    // Throws TileMapError for a missing or broken file.
    static std::shared_ptr<TMXTiledMap> create(const std::string& path);
    static std::shared_ptr<TMXTiledMap> createWithInfo(const TMXMapInfoPtr& info);
    const char* typeName() const override { return "TMXTiledMap"; }

    const TMXMapInfo& getMapInfo() const { return *info_; }
    Size getMapSize() const { return info_->mapSize(); }
    Size getTileSize() const { return info_->tileSize(); }
    const TileProperties& getProperties() const { return info_->properties(); }
    // The layer of that name, or null.
    std::shared_ptr<TMXLayer> getLayer(const std::string& name) const;
    const TileProperties* getPropertiesForGID(uint32_t gid) const { return info_->propertiesForGid(gid); }

private:
    TMXMapInfoPtr info_;
    std::vector<std::shared_ptr<TMXLayer>> layers_;
};
using TMXTiledMapPtr = std::shared_ptr<TMXTiledMap>;

}  // namespace eng
