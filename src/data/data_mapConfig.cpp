/*
 * Builds the eight chapters of the campaign map. chapter() takes what differs, which is number,
 * caption, background and flip, works out the level numbers and adds the layout common to all
 * chapters, then mapConfig() moves the record into the table. A change to the layout here
 * therefore reaches every chapter.
 */
#include "data/data_mapConfig.hpp"

namespace {
DataTable<MapConfig>& table() {
    static DataTable<MapConfig> t;
    return t;
}

// Every chapter has the same overlays, flags and scroll targets; its levels
// follow from its number.
void chapter(int id, const char* name, const char* bgPng, std::vector<int> flip) {
    MapConfig m;
    m.bgPng = bgPng;
    m.id = id;
    m.name = name;
    m.areaPng = {"0.png", "1.png", "1-2.png", "1-2-3.png", "1-2-3-4.png", "00.png"};
    for (int r = 1; r <= 5; ++r) {
        int first = 15 * (id - 1) + 3 * r;
        // first is the highest level of the row. Chapter 2, region 1 gives 15 + 3 = 18 and the row
        // {16, 17, 18}; chapter 8, region 5 gives 105 + 15 = 120 and ends the campaign.
        m.raidType.push_back({first - 2, first - 1, first});
    }
    // One row per region, in the order of raidType and camera, so the same region index works in
    // all of them. The extra pair of braces in each row is for the array inside std::array.
    m.point = {{{{1132, 470}, {1050, 420}, {950, 500}}},
               {{{1210, 286}, {1080, 180}, {946, 336}}},
               {{{745, 296}, {690, 180}, {544, 293}}},
               {{{240, 180}, {351, 241}, {400, 133}}},
               {{{319, 480}, {505, 500}, {660, 490}}}};
    m.flip = std::move(flip);
    m.pointWin = {{1026, 497}, {1050, 273}, {327, 268}, {307, 200}, {390, 584}};
    m.camera = {{100, 0}, {100, 100}, {50, 50}, {0, 100}, {0, 0}};
    mapConfig(std::move(m));
}
}  // namespace

const DataTable<MapConfig>& data_mapConfigs() { return table(); }
void mapConfig(MapConfig record) { table().put(std::move(record)); }

void data_mapConfig::unload() { table().clear(); }

void data_mapConfig::load() {
    chapter(1, "收复失地一:", "ditu0.jpg", {1, 1});
    chapter(2, "收复失地二:", "ditu1.jpg", {1, 1});
    chapter(3, "收复失地三:", "ditu2.jpg", {1, 1});
    chapter(4, "收复失地四:", "ditu0.jpg", {-1, 1});
    chapter(5, "收复失地五:", "ditu1.jpg", {-1, 1});
    chapter(6, "收复失地六:", "ditu2.jpg", {-1, 1});
    chapter(7, "收复失地七:", "ditu0.jpg", {-1, -1});
    chapter(8, "收复失地八:", "ditu1.jpg", {-1, -1});
}
