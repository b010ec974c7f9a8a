// Tile maps: a TileMapError or a map whose layers draw.
#include "FuzzDriver.hpp"
#include "FuzzSupport.hpp"
#include "engine/render.hpp"
#include "engine/tilemap.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine({DORI_TEST_DATA_DIR});  // the test maps' external tileset and image
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto info = eng::TMXMapInfo::parse(fuzz::text(data, size), "maps/fuzz.tmx");
        auto map = eng::TMXTiledMap::createWithInfo(info);
        eng::RecordingRenderer r;
        map->visit(r, eng::Affine());
        for (auto& l : info->layers())
            for (int row = 0; row < l.height && row < 4; ++row)
                for (int col = 0; col < l.width && col < 4; ++col) info->propertiesForGid(l.gidAt(col, row));
    } catch (const eng::TileMapError&) {
    }
    return 0;
}
