/*
 * Builds the table of items from short rows. load() sends each row through item() or clip(), which
 * fill in the fields their rows have in common and pass an ItemConfig to itemConfig(), and that
 * moves it into the one table behind table(). Readers reach the same table through
 * data_itemConfigs() or findItem(). load() only adds rows; emptying them is left to unload().
 */
#include "data/data_itemConfig.hpp"

namespace {
DataTable<ItemConfig>& table() {
    // Built on the first call, so start-up code elsewhere can register or look up items whatever
    // order the files are initialised in.
    static DataTable<ItemConfig> t;
    return t;
}

void item(int id, const char* name, const char* info, const char* icon, double effectValue, int openPackage,
          int unLockLevel, int effect) {
    // Designated initialisers have to follow the member order of ItemConfig, so moving a member
    // there means moving it here too.
    itemConfig({.fightPng = icon, .iconPng = icon, .id = id, .itemEffect = effect, .itemEffectValue = effectValue,
                .itemInfo = info, .itemName = name, .openPackage = openPackage, .unLockLevel = unLockLevel});
}
// Short form for items whose effect number is their own id and which open without the popup: item
// 8 gets itemEffect 8, openPackage 1 and unlock level 2.
void item(int id, const char* name, const char* info, const char* icon, double effectValue, int unLockLevel = 1) {
    item(id, name, info, icon, effectValue, 1, unLockLevel, id);
}
// A clip carries its gun word in both texts.
void clip(int id, const std::string& gunWord, double effectValue) {
    // clip(52, "MP5", 35) gives the name "MP5弹夹" and the info "获得MP5弹药". The word is a std::string
    // because two plain literals could not be joined with +.
    itemConfig({.fightPng = "bullet.png", .iconPng = "Clip.png", .id = id, .itemEffect = id,
                .itemEffectValue = effectValue, .itemInfo = "获得" + gunWord + "弹药", .itemName = gunWord + "弹夹",
                .openPackage = 1, .unLockLevel = 1});
}
}  // namespace

const DataTable<ItemConfig>& data_itemConfigs() { return table(); }
void itemConfig(ItemConfig record) { table().put(std::move(record)); }

void data_itemConfig::unload() { table().clear(); }

void data_itemConfig::load() {
    item(1, "美金", "基础货币", "cash.png", 0);
    item(2, "金砖", "重要货币", "gold.png", 0);
    item(3, "医疗包", "回满生命值", "box.png", 1);
    item(4, "手雷", "清理大群僵尸", "grenade_1.png", 0.1);
    item(5, "无限子弹", "子弹无限-永久", "Arrow_7.png", 9999999);
    item(6, "无需换弹", "不需要换弹-永久", "Arrow_4.png", 0);
    item(7, "穿甲弹药", "穿透多个怪物-永久", "Arrow_5.png", 1);
    // The values follow no common scale: here 1.5 is the whole factor for 50% more damage, while
    // item 9 holds just the added share, 0.3 for 30%.
    item(8, "增强伤害", "伤害增加50%", "Arrow_6.png", 1.5, 2);
    item(9, "提高射速", "射速提高30%", "Arrow.png", 0.3, 3);
    item(10, "双倍金币", "通关获得双倍金币", "Arrow_1.png", 2, 4);
    item(11, "双倍经验", "通关获得双倍经验", "Arrow_2.png", 2, 5);
    item(12, "双倍暴击", "暴击概率提高100%", "Arrow_3.png", 2, 6);
    item(13, "每日登录-2倍金币", "通关获得2倍金币", "", 2);
    item(14, "每日登录-3倍金币", "通关获得3倍金币", "", 3);
    item(15, "每日登录-4倍金币", "通关获得4倍金币", "", 4);
    item(16, "每日登录-2倍经验", "通关获得2倍经验", "", 2);
    item(17, "每日登录-3倍经验", "通关获得3倍经验", "", 3);
    item(18, "每日登录-4倍经验", "通关获得4倍经验", "", 4);
    clip(51, "M92F", 20);
    clip(52, "MP5", 35);
    clip(53, "DE", 22);
    clip(54, "UMP", 36);
    clip(55, "M4", 38);
    clip(56, "M16", 30);
    clip(57, "FN", 8);
    clip(58, "M249", 50);
    clip(59, "SCAR", 32);
    clip(60, "KAM40", 3);
    // Clips 61 to 65 belong to guns 11 to 15, for which findGun gives null, so code going from a
    // clip to its gun must check the result.
    clip(61, "AAT", 32);
    clip(62, "AK47", 32);
    clip(63, "AUG", 55);
    clip(64, "M32", 5);
    clip(65, "AAX", 20);
    // Gift packs need the long form because their effect is the currency and not their own id: 101
    // and 102 carry effect 1, 103 and 104 effect 2, and all four have openPackage 0.
    item(101, "美金", "普通礼包", "cash.png", 1, 0, 1, 1);
    item(102, "美金", "豪华礼包", "cash.png", 1, 0, 1, 1);
    item(103, "金砖", "普通礼包", "gold.png", 1, 0, 1, 2);
    item(104, "金砖", "豪华礼包", "gold.png", 1, 0, 1, 2);
}
