/*
 * Checks the eight chapter maps: names, backgrounds, mirroring, the grouping of levels into raids,
 * and the map points and camera positions that all chapters share.
 */
#include <gtest/gtest.h>

#include "DesignTables.hpp"
#include "data/data_mapConfig.hpp"

namespace {

TEST(ChapterMapTable, EightChaptersOfFifteenLevels) {
    loadDesignTables();
    const auto& t = data_mapConfigs();
    ASSERT_EQ(t.size(), 8u);
    const char* names[] = {"收复失地一:", "收复失地二:", "收复失地三:", "收复失地四:",
                           "收复失地五:", "收复失地六:", "收复失地七:", "收复失地八:"};
    const char* backgrounds[] = {"ditu0.jpg", "ditu1.jpg", "ditu2.jpg", "ditu0.jpg",
                                 "ditu1.jpg", "ditu2.jpg", "ditu0.jpg", "ditu1.jpg"};
    // Three backgrounds serve eight chapters, so the flip tells repeats apart: chapters 1, 4 and 7
    // all use ditu0.jpg, with flips {1, 1}, {-1, 1} and {-1, -1}.
    const std::vector<int> flips[] = {{1, 1}, {1, 1}, {1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, -1}, {-1, -1}};
    for (const MapConfig& m : t) {
        SCOPED_TRACE(m.id);
        EXPECT_EQ(m.name, names[m.id - 1]);
        EXPECT_EQ(m.bgPng, backgrounds[m.id - 1]);
        EXPECT_EQ(m.flip, flips[m.id - 1]);
        ASSERT_EQ(m.raidType.size(), 5u);
        for (int r = 1; r <= 5; ++r) {
            // Level numbers run on across chapters, fifteen to each and three to a raid. Chapter
            // 2, raid 1 gives 15 + 3 = 18, so levels 16, 17 and 18.
            int last = 15 * (m.id - 1) + 3 * r;
            EXPECT_EQ(m.raidType[r - 1], (std::array<int, 3>{last - 2, last - 1, last}));
        }
        EXPECT_EQ(m.areaPng,
                  (std::vector<std::string>{"0.png", "1.png", "1-2.png", "1-2-3.png", "1-2-3-4.png", "00.png"}));
        // Guards the outer indexing of point just below.
        ASSERT_EQ(m.point.size(), 5u);
        EXPECT_EQ(m.point[0][0], eng::Vec2(1132, 470));
        EXPECT_EQ(m.point[4][2], eng::Vec2(660, 490));
        EXPECT_EQ(m.pointWin.size(), 5u);
        EXPECT_EQ(m.camera,
                  (std::vector<eng::Vec2>{{100, 0}, {100, 100}, {50, 50}, {0, 100}, {0, 0}}));
    }
    EXPECT_EQ(t.find(1)->raidType[0], (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(t.find(8)->raidType[4], (std::array<int, 3>{118, 119, 120}));
    EXPECT_EQ(t.find(9), nullptr);
}

}  // namespace
