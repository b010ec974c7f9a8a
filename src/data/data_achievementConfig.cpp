/*
 * Fills the achievement table from literal rows: load() hands each row to add(), which packs it
 * into a record and passes it to achievementConfig(), the one place that writes to the table.
 * Readers get the same table as a const reference.
 */
#include "data/data_achievementConfig.hpp"

namespace {
// Built at the first call, so it exists whichever function reaches it first.
DataTable<AchievementConfig>& table() {
    static DataTable<AchievementConfig> t;
    return t;
}

void add(int id, const char* name, const char* info, const char* icon, int type, int value, int rewardType,
         int rewardValue) {
    // The values are matched by position, so their order must stay that of the fields in
    // AchievementConfig.
    achievementConfig({id, name, info, icon, type, value, rewardType, rewardValue});
}
}  // namespace

const DataTable<AchievementConfig>& data_achievementConfigs() { return table(); }
void achievementConfig(AchievementConfig record) { table().put(std::move(record)); }

void data_achievementConfig::unload() { table().clear(); }

void data_achievementConfig::load() {
    // For type 1 the value equals the gun's id in the gun table: 1 is M92F, 10 is M32.
    add(1, "M92F", "M92F升级到满级", "M92F", 1, 1, 1, 1000);
    add(2, "MP5", "MP5升级到满级", "MP5", 1, 2, 1, 2500);
    add(3, "DE", "DE升级到满级", "DE", 1, 3, 1, 3000);
    add(4, "UMP", "UMP升级到满级", "UMP", 1, 4, 1, 4500);
    add(5, "M4", "M4升级到满级", "M4", 1, 5, 1, 10000);
    add(6, "M16", "M16升级到满级", "M16", 1, 6, 1, 13000);
    add(7, "FN", "FN升级到满级", "FN", 1, 7, 1, 30000);
    add(8, "M249", "M249升级到满级", "M249", 1, 8, 1, 25000);
    add(9, "AK47", "SCAR升级到满级", "AK47", 1, 9, 1, 28000);
    add(10, "M32", "KAM40升级到满级", "M32", 1, 10, 1, 35000);
    add(11, "新兵", "杀死1个僵尸", "1.png", 2, 1, 1, 500);
    // Type 2, target 50, reward type 1: fifty career kills pay 1000 dollars.
    add(12, "列兵", "杀死50个僵尸", "2.png", 2, 50, 1, 1000);
    add(13, "上士", "杀死200个僵尸", "3.png", 2, 200, 1, 3000);
    add(14, "上尉", "杀死500个僵尸", "4.png", 2, 500, 1, 5000);
    add(15, "上校", "杀死2000个僵尸", "5.png", 2, 2000, 1, 10000);
    add(16, "上将", "杀死5000个僵尸", "12.png", 2, 5000, 1, 20000);
    add(17, "第一滴血", "杀死1个BOSS", "17.png", 3, 1, 1, 2000);
    add(18, "不可阻挡", "杀死5个BOSS", "6.png", 3, 5, 1, 5000);
    add(19, "杀人如麻", "杀死20个BOSS", "8.png", 3, 20, 1, 10000);
    add(20, "超神之战", "杀死50个BOSS", "10.png", 3, 50, 1, 50000);
    // Reward type 2 pays gold bricks, here 100.
    add(21, "无穷子弹", "解锁无限子弹勋章", "7.png", 4, 3, 2, 100);
    add(22, "战争之王", "解锁无需装弹勋章", "14.png", 4, 1, 2, 30);
    add(23, "无懈可击", "解锁穿甲攻击勋章", "18.png", 4, 2, 2, 50);
    add(24, "火力全开", "解锁火力提升勋章", "13.png", 4, 4, 2, 2);
    add(25, "极速之王", "解锁射速提升勋章", "15.png", 4, 5, 2, 2);
    add(26, "嗜钱如命", "解锁双倍钞票勋章", "16.png", 4, 6, 2, 2);
    add(27, "经验之书", "解锁双倍经验勋章", "9.png", 4, 7, 2, 2);
    add(28, "致命一击", "解锁双倍暴击勋章", "11.png", 4, 8, 2, 2);
}
