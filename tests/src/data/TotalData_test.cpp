/*
 * Checks that the design tables load as a fixed list of named modules, each of them once until the
 * next unload. A full load walks the list in order, while require asks for a single module by
 * name. The tables are shared by the whole test process, so every case here restores them when it
 * ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "DesignTables.hpp"
#include "config/Settings.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_missionConfig.hpp"
#include "data/data_overseasConfig.hpp"

namespace {

class TotalDataTest : public ::testing::Test {
protected:
    // Every case leaves the tables loaded as the other tests expect them.
    void TearDown() override {
        // The settings go back first, because the language is read from them during the load. The
        // unload is needed too, since load passes over modules that are already there.
        Settings::resetToDefaults();
        TotalData::unload();
        TotalData::load();
    }
};

TEST_F(TotalDataTest, LoadsTheModulesInTheFixedOrder) {
    const std::vector<std::string_view> expected = {
        "data/Language",           "data/data_achievementConfig", "data/data_armorConfig",
        "data/data_globalConfig",  "data/data_gunConfig",         "data/data_itemConfig",
        "data/data_levelConfig",   "data/data_luckConfig",        "data/data_missionConfig",
        "data/data_monsterConfig", "data/data_partnerConfig",     "data/data_raidConfig",
        "data/data_raid_WConfig",  "data/data_raid_JConfig",      "data/data_shopEquipConfig",
        "data/data_shopRaidConfig", "data/data_everydayConfig",   "data/data_newHandConfig",
        "data/data_newHandStepConfig", "data/data_mapConfig",     "data/data_tipsConfig",
        "data/data_luckWinConfig", "data/data_overseasConfig",    "sdk/SdkMgr",
        "data/Countries",          "data/data_logConfigs",        "data/data_logUIConfigs",
        "data/data_logPlayerConfigs"};
    EXPECT_EQ(TotalData::loadOrder(), expected);
    loadDesignTables();
    for (auto name : expected) EXPECT_TRUE(TotalData::isLoaded(name)) << name;
    // An unknown name is answered with false and does not throw.
    EXPECT_FALSE(TotalData::require("data/data_nothing"));
}

TEST_F(TotalDataTest, AModuleAlreadyLoadedIsNotLoadedAgain) {
    loadDesignTables();
    GunConfig changed = *findGun(1);
    changed.name = "changed";
    // The changed copy goes back under id 1. A repeated load would bring back the old name, and
    // the count of ten shows that the row was replaced, not added.
    gunConfig(changed);
    TotalData::load();
    EXPECT_TRUE(TotalData::require("data/data_gunConfig"));
    EXPECT_EQ(findGun(1)->name, "changed");
    EXPECT_EQ(data_gunConfigs().size(), 10u);
}

TEST_F(TotalDataTest, TheSocialRewardsFailLoudlyBeforeTheMissions) {
    TotalData::unload();
    EXPECT_THROW(TotalData::require("data/data_overseasConfig"), std::logic_error);
    // The failed attempt must leave neither a loaded mark nor any rows, so that the same call can
    // succeed below once the missions are in.
    EXPECT_FALSE(TotalData::isLoaded("data/data_overseasConfig"));
    EXPECT_TRUE(data_overseasConfigs().empty());

    ASSERT_TRUE(TotalData::require("data/data_missionConfig"));
    ASSERT_TRUE(TotalData::require("data/data_overseasConfig"));
    EXPECT_EQ(data_overseasConfigs().size(), 6u);
}

TEST_F(TotalDataTest, TheLanguageComesFromTheSetting) {
    TotalData::unload();
    TotalData::load();
    EXPECT_TRUE(TotalData::boolChina());

    // The new value shows only after a fresh unload and load; TearDown puts the default back.
    Settings::current().set("boolChina", "false");
    TotalData::unload();
    TotalData::load();
    EXPECT_FALSE(TotalData::boolChina());
}

}  // namespace
