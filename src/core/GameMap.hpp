#pragma once
// A tile map shown in a scene, with a companion barrier map whose "floor"
// layer says which tiles block, and the conversions between world positions
// (pixels, y up) and tile coordinates (column, row from the top).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Position.hpp"
#include "core/Singleton.hpp"
#include "engine/node.hpp"
#include "engine/tilemap.hpp"

struct TileCoord {
    int x = 0, y = 0;  // column, row
    bool operator==(const TileCoord&) const = default;
};

class BarrierMapManager : public Singleton<BarrierMapManager> {
public:
    // Shows name + ".tmx" on the scene node and reads the blocked tiles of
    // name + "_floor.tmx"; without that file every position is free. Throws
    // eng::TileMapError when the shown map does not load.
    void init(eng::Node* scene, const std::string& name);
    void _initBlockMap();
    void SetBlockMap(const eng::TMXTiledMapPtr& barrier);
    TileCoord tileCoordForPosition(double x, double y) const;
    Position PositionFortileCoord(int column, int row) const;
    // Everything outside the barrier map is blocked.
    bool isInTheBarrier(double x, double y) const;
    // The barrier map's "Mata" layer, or null.
    std::shared_ptr<eng::TMXLayer> get_map_barrier() const;
    const eng::TMXTiledMapPtr& get_map_model() const { return map_model; }
    const std::optional<Position>& getHomePoint() const { return homePoint; }
    // Row by row from the top, one entry per column: 1 blocked, 0 free.
    const std::vector<std::vector<int>>& get_blockmap() const { return m_blockmap; }
    void destroy_map(eng::Node* scene);

    eng::TMXTiledMapPtr map_worldMap;
    eng::TMXTiledMapPtr map_barrier;
    eng::TMXTiledMapPtr map_model;
    std::vector<std::vector<int>> m_blockmap;
    std::optional<Position> homePoint;

private:
    // The map the conversions measure: the barrier map, else the shown one.
    const eng::TMXTiledMap* measure() const;
};
