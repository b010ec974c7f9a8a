/*
 * Loads a tile map and turns the "floor" layer of its barrier map into a table of zeros and ones
 * that answers whether a position is blocked. init has to run first, and destroy_map empties the
 * maps and the table again. The conversions flip the vertical axis, because world y grows upward
 * while rows are counted downward from the top.
 */
#include "core/GameMap.hpp"

#include <cmath>

#include "engine/log.hpp"

void BarrierMapManager::init(eng::Node* scene, const std::string& name) {
    map_worldMap = eng::TMXTiledMap::create(name + ".tmx");
    // Only the barrier map is optional. The other two loads stand outside the try, so their errors
    // reach the caller.
    try {
        map_barrier = eng::TMXTiledMap::create(name + "_floor.tmx");
    } catch (const eng::TileMapError& e) {
        eng::log(std::string("BarrierMapManager: no barrier map: ") + e.what());
        map_barrier.reset();
    }
    map_model = eng::TMXTiledMap::create(name + ".tmx");
    m_blockmap.clear();
    _initBlockMap();
    SetBlockMap(map_barrier);
    if (scene) scene->addChild(map_worldMap);
}

void BarrierMapManager::_initBlockMap() {
    if (!map_barrier) return;
    eng::Size s = map_barrier->getMapSize();
    m_blockmap.assign(size_t(s.height), std::vector<int>(size_t(s.width), 0));
}

void BarrierMapManager::SetBlockMap(const eng::TMXTiledMapPtr& barrier) {
    if (!barrier) return;
    eng::Size s = barrier->getMapSize();
    int w = int(s.width), h = int(s.height);
    // The table is resized when the given map differs in size from the one measured before;
    // otherwise the writes below could run past its end.
    if (m_blockmap.size() != size_t(h) || (h > 0 && m_blockmap[0].size() != size_t(w)))
        m_blockmap.assign(size_t(h), std::vector<int>(size_t(w), 0));
    auto floor = barrier->getLayer("floor");
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // A gid of 0 is an empty cell and counts as free, and without a "floor" layer the
            // whole table becomes 0.
            uint32_t gid = floor ? floor->getTileGIDAt(c, r) : 0;
            int blocked = 0;
            if (gid != 0) {
                const eng::TileProperties* props = barrier->getPropertiesForGID(gid);
                if (props) {
                    auto it = props->find("Collidable");
                    // The match is exact, so a value of "true" or a missing property leaves the
                    // tile free.
                    blocked = it != props->end() && it->second == "True" ? 1 : 0;
                }
            }
            m_blockmap[size_t(r)][size_t(c)] = blocked;
        }
    }
}

const eng::TMXTiledMap* BarrierMapManager::measure() const {
    if (map_barrier) return map_barrier.get();
    return map_worldMap.get();
}

TileCoord BarrierMapManager::tileCoordForPosition(double x, double y) const {
    const eng::TMXTiledMap* m = measure();
    if (!m) return {};
    double tw = m->getTileSize().width, th = m->getTileSize().height, mh = m->getMapSize().height;
    // With 32-pixel tiles and 10 rows the map is 320 high: the point (70, 300) gives column 2 and
    // row floor(20 / 32) = 0. At y = 0 the row is 10, one past the last, so callers must check the
    // range before indexing.
    return {int(std::floor(x / tw)), int(std::floor((th * mh - y) / th))};
}

Position BarrierMapManager::PositionFortileCoord(int column, int row) const {
    const eng::TMXTiledMap* m = measure();
    if (!m) return {};
    double tw = m->getTileSize().width, th = m->getTileSize().height, mh = m->getMapSize().height;
    // Gives the tile's upper left corner, not its centre. With the same 32-pixel tiles and 10
    // rows, column 2 and row 1 give (64, 288), which tileCoordForPosition turns back into (2, 1).
    return {std::floor(column * tw), std::floor(th * mh - row * th)};
}

bool BarrierMapManager::isInTheBarrier(double x, double y) const {
    if (!map_barrier) return false;
    eng::Size ms = map_barrier->getMapSize(), ts = map_barrier->getTileSize();
    if (x < 0 || y < 0 || x > ms.width * ts.width || y > ms.height * ts.height) return true;
    TileCoord t = tileCoordForPosition(x, y);
    // The bottom and right edges fall one tile past the table: outside, so blocked.
    if (t.y < 0 || size_t(t.y) >= m_blockmap.size()) return true;
    const auto& row = m_blockmap[size_t(t.y)];
    if (t.x < 0 || size_t(t.x) >= row.size()) return true;
    return row[size_t(t.x)] == 1;
}

std::shared_ptr<eng::TMXLayer> BarrierMapManager::get_map_barrier() const {
    return map_barrier ? map_barrier->getLayer("Mata") : nullptr;
}

void BarrierMapManager::destroy_map(eng::Node* scene) {
    if (map_worldMap) {
        // The node is taken out of its parent before the pointer is reset, since a reset alone
        // would leave it among the scene's children. Without a scene it detaches itself from
        // whatever parent it has.
        if (scene) scene->removeChild(map_worldMap, true);
        else map_worldMap->removeFromParentAndCleanup(true);
    }
    map_worldMap.reset();
    map_barrier.reset();
    map_model.reset();
    m_blockmap.clear();
    homePoint.reset();
}
