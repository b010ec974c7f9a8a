/*
 * Builds the mission table from rows that describe one stage each. mission() splits its stages
 * into the parallel lists of MissionConfig, and missionConfig() counts them and moves the record
 * into the table. A stage is thus one index used across all five lists, and the order of the rows
 * in load() is the order of the stages.
 */
#include "data/data_missionConfig.hpp"

namespace {
DataTable<MissionConfig>& table() {
    static DataTable<MissionConfig> t;
    return t;
}

// The same numbers as the item ids of the two currencies.
constexpr int kDollars = 1;
constexpr int kGold = 2;

// The order of a written row. The reward amount comes before its currency, and since both are int
// a swapped pair would still compile.
struct Stage {
    const char* info;
    int value;
    int rewardValue;
    int rewardType;
    int opening;
};

void mission(int id, int repeat, int type, std::initializer_list<Stage> stages) {
    MissionConfig m;
    m.id = id;
    m.Repeat = repeat;
    m.type = type;
    // Each pass adds one entry to all five lists, which keeps them equally long; a new stage field
    // needs its own push here.
    for (const Stage& s : stages) {
        m.info.emplace_back(s.info);
        m.value.push_back(s.value);
        m.rewardType.push_back(s.rewardType);
        m.rewardValue.push_back(s.rewardValue);
        m.opening.push_back(s.opening);
    }
    missionConfig(std::move(m));
}
}  // namespace

const DataTable<MissionConfig>& data_missionConfigs() { return table(); }

void missionConfig(MissionConfig record) {
    // Has to come before the move, which may leave the lists empty. Only info is counted, so a
    // record built without mission() must keep its other lists just as long. A value the caller
    // put in longs is overwritten.
    record.longs = static_cast<int>(record.info.size());
    table().put(std::move(record));
}

void data_missionConfig::unload() { table().clear(); }

void data_missionConfig::load() {
    mission(1, 1, 1,
            {{"杀死10只僵尸", 10, 500, kDollars, 1},
             {"杀死300只僵尸", 300, 2000, kDollars, 1},
             {"杀死600只僵尸", 600, 3000, kDollars, 1}});
    mission(2, 1, 1,
            {{"累计获得500点经\n验值", 500, 500, kDollars, 2},
             {"累计获得1000点经\n验值", 1000, 1000, kDollars, 2},
             {"累计获得2000点经\n验值", 2000, 2000, kDollars, 2},
             {"累计获得4000点经\n验值", 4000, 4000, kDollars, 2},
             {"累计获得6000点经\n验值", 6000, 5000, kDollars, 2}});
    mission(3, 1, 1,
            {{"升级任意枪械2次", 2, 500, kDollars, 4},
             {"升级任意枪械4次", 4, 3000, kDollars, 4},
             {"升级任意枪械6次", 6, 5000, kDollars, 4}});
    mission(4, 1, 1,
            {{"分享成就或者战绩\n1次", 1, 2, kGold, 5},
             {"分享成就或者战绩\n3次", 3, 2, kGold, 5},
             {"分享成就或者战绩\n5次", 5, 2, kGold, 5}});
    mission(5, 1, 1,
            {{"使用手雷清理僵尸2次", 2, 1000, kDollars, 6},
             {"使用手雷轰炸僵尸4次", 4, 3000, kDollars, 9},
             {"使用手雷轰炸僵尸6次", 6, 5000, kDollars, 12}});
    // Currency and opening level can change between stages: 1000 dollars from level 8, 2 gold
    // bricks also from level 8, then 5 gold bricks from level 15.
    mission(6, 1, 1,
            {{"幸运中拼人品4次", 4, 1000, kDollars, 8},
             {"幸运中拼人品6次", 6, 2, kGold, 8},
             {"幸运中拼人品8次", 8, 5, kGold, 15}});
    mission(7, 1, 1,
            {{"解锁任意枪械2次", 2, 2000, kDollars, 12},
             {"解锁任意枪械3次", 3, 3000, kDollars, 17},
             {"解锁任意枪械4次", 4, 2, kGold, 22}});
    // The targets are percentages written as whole numbers, so 18 stands for 18% and not for a
    // count.
    mission(8, 1, 1,
            {{"爆头率达到指定10%", 10, 1000, kDollars, 15},
             {"爆头率达到指定18%", 18, 3000, kDollars, 20},
             {"爆头率达到指定30%", 30, 5000, kDollars, 25}});
    mission(9, 1, 1,
            {{"进入无尽关卡1次", 1, 3000, kDollars, 25},
             {"进入无尽关卡3次", 3, 5, kGold, 30},
             {"进入无尽关卡5次", 5, 5, kGold, 35}});
    mission(10, 1, 1,
            {{"击杀1只黄金僵尸", 1, 3000, kDollars, 30},
             {"击杀3只黄金僵尸", 3, 2, kGold, 35},
             {"击杀5只黄金僵尸", 5, 5, kGold, 40}});
    mission(11, 0, 1,
            {{"完成晋级上尉成就", 500, 3000, kDollars, 150},
             {"完成晋级上校成就", 2000, 5000, kDollars, 150},
             {"完成晋级上将成就", 5000, 8000, kDollars, 150}});
    // Type 2 puts gun ids where other missions have a target: 2, 5 and 8 are the MP5, M4 and M249,
    // whose clips are items 52, 55 and 58.
    mission(12, 0, 2,
            {{"完成MP5满级成就", 2, 3000, kDollars, 150},
             {"完成M4满级成就", 5, 5000, kDollars, 150},
             {"完成M249满级成就", 8, 8000, kDollars, 150}});
    mission(13, 0, 1,
            {{"完成不可阻挡成就", 5, 3000, kDollars, 150},
             {"完成杀人如麻成就", 20, 5000, kDollars, 150},
             {"完成超神之战成就", 50, 10000, kDollars, 150}});
    // For type 3 the value is the item to own: 11 is double experience, and the next two missions
    // ask for 12, double crit, and 5, endless bullets. Each has a single stage, so longs becomes
    // 1.
    mission(14, 0, 3, {{"完成解锁双倍经验\n勋章成就", 11, 2000, kDollars, 150}});
    mission(15, 0, 3, {{"完成解锁双倍暴击\n勋章成就", 12, 5, kGold, 150}});
    mission(16, 0, 3, {{"完成解锁无限子弹\n勋章成就", 5, 20, kGold, 150}});
}
