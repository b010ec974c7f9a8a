/*
 * Holds the tip texts: load() puts nine records into one static table, readers get it as const,
 * and unload() empties it.
 */
#include "data/data_tipsConfig.hpp"

namespace {
DataTable<TipsConfig>& table() {
    static DataTable<TipsConfig> t;
    return t;
}
}  // namespace

const DataTable<TipsConfig>& data_tipsConfigs() { return table(); }
void tipsConfig(TipsConfig record) { table().put(std::move(record)); }

void data_tipsConfig::unload() { table().clear(); }

// Fields are given by position as id, text and time, so reordering the members of TipsConfig would
// break these lines.
void data_tipsConfig::load() {
    tipsConfig({1, "战斗提示：出现 警告 时，说明即将出现大量僵尸。", 3});
    tipsConfig({2, "赚钱提示：每日登录、通关关卡、成就、礼包都可以获得大量美金，甚至是 金砖 ！", 3});
    tipsConfig({3, "战斗提示：出现 新僵尸 时，一定要看看它有什么新特征。", 3});
    tipsConfig({4, "战斗提示：买子弹很麻烦？装备 无限子弹 道具就能彻底解决！", 3});
    tipsConfig({5, "枪支提示：FN、KAM40、M32都是大范围杀伤性武器。", 3});
    tipsConfig({6, "战斗提示：丧尸血厚、打不死？说明你需要 更换 或者 升级 枪支了。", 3});
    tipsConfig({7, "战斗提示：丧尸太多，打不过来？！赶紧使用 手雷 道具吧！", 3});
    tipsConfig({8, "功能提示：等级达到5级后，就可以招募雇佣兵啦。", 3});
    tipsConfig({9, "赚钱提示：无尽关卡中，你可以获得大量的美金、金砖。", 3});
}
