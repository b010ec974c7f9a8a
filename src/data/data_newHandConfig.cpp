/*
 * Fills the table of tutorial steps with what each one highlights and says. load() passes each
 * step's list of sub-steps to step(), which splits it into parallel lists in one record and hands
 * that to newHandConfig() for storing. The same position in those lists belongs to the same
 * sub-step, except that missing bubble positions leave no gap.
 */
#include "data/data_newHandConfig.hpp"

#include <optional>

namespace {
DataTable<NewHandConfig>& table() {
    static DataTable<NewHandConfig> t;
    return t;
}

struct SubStep {
    eng::Rect area;
    int arrow;
    std::optional<eng::Vec2> frame;  // a sub-step without a hint has no bubble position
    const char* info;
};

// Turns rows into columns: sub-step i of the argument becomes element i of area, info and arrow.
// Step 7, with two sub-steps, gives lists of two elements each.
void step(int id, std::initializer_list<SubStep> subSteps) {
    NewHandConfig c;
    c.id = id;
    for (const SubStep& s : subSteps) {
        c.area.push_back(s.area);
        c.info.emplace_back(s.info);
        c.arrow.push_back(s.arrow);
        // Nothing is stored for a missing position, so frame can be shorter than area. Step 2 has
        // six areas and five frames, and the indexes still agree because the sub-step without one
        // comes last; placed earlier, it would shift every later bubble by one.
        if (s.frame) c.frame.push_back(*s.frame);
    }
    newHandConfig(std::move(c));
}
}  // namespace

const DataTable<NewHandConfig>& data_newHandConfigs() { return table(); }
void newHandConfig(NewHandConfig record) { table().put(std::move(record)); }

void data_newHandConfig::unload() { table().clear(); }

void data_newHandConfig::load() {
    step(1, {{{35, 45, 130, 130}, 2, eng::Vec2{250, 230}, "点击这里，赶紧解锁并获得您的第一把枪械吧！"}});
    step(2, {{{20, 385, 307, 135}, 2, eng::Vec2{420, 510}, "点击这里，选择您的第一把枪械。"},
             {{757, 15, 343, 99}, 1, eng::Vec2{300, 220}, "点击这里，消耗美金解锁枪械。"},
             {{765, 160, 335, 112}, 1, eng::Vec2{300, 260}, "点击这里，升级枪支将全面提高伤害、精准等属性。"},
             {{760, 83, 348, 80}, 1, eng::Vec2{300, 250}, "点击这里，枪械升级后不要忘记了装备！"},
             {{320, 134, 172, 75}, 1, eng::Vec2{600, 240}, "点击这里，选择武器栏装备枪械！"},
             {{5, 542, 130, 100}, 2, std::nullopt, ""}});
    step(3, {{{815, 379, 100, 100}, 2, eng::Vec2{500, 280}, "点击这里，收复被僵尸占领的国土吧。"}});
    step(4, {{{690, 85, 190, 90}, 2, eng::Vec2{200, 260}, "接受任务，准备迎接挑战。"}});
    step(5, {{{755, 2, 355, 95}, 1, eng::Vec2{310, 210}, "点击这里，进入战斗区域，人类的反击正式开始。"}});
    step(6, {{{5, 5, 380, 380}, 2, eng::Vec2{470, 220}, "点击 并 滑动，移动准星丧尸怪物。"},
             {{891, 75, 160, 160}, 1, eng::Vec2{300, 220}, "点击这里，开枪射击怪物。瞄准后再开枪喔。"}});
    step(7, {{{870, 470, 261, 164}, 4, eng::Vec2{700, 410}, "点击这里，购买更多的子弹。"},
             {{1037, 227, 80, 80}, 1, eng::Vec2{630, 230}, "点击这里，手动更换弹夹，补充子弹。"}});
    step(8, {{{715, 65, 80, 80}, 3, eng::Vec2{300, 220}, "点击这里，投掷手雷对所有怪物造成巨大伤害。"}});
    step(9, {{{612, 67, 80, 80}, 3, eng::Vec2{100, 220}, "看这里，使用医疗包可 立即补满 血量。"}});
    // Steps 10, 15, 16 and 17 share one rectangle and hint, so a change to that button goes into
    // each. Steps 1, 12 and 18 use the same rectangle with other hints.
    step(10, {{{35, 45, 130, 130}, 1, eng::Vec2{250, 230}, "您的枪械需要改装升级啦，请点击左侧武器按钮。"}});
    step(11, {{{750, 160, 365, 112}, 1, eng::Vec2{300, 260}, "点击这里，升级枪支将全面提高伤害、精准等属性。"}});
    step(12, {{{35, 45, 130, 130}, 1, eng::Vec2{250, 230}, "点击这里，更换一把新的枪械！"}});
    step(13, {{{21, 261, 300, 123}, 1, eng::Vec2{420, 410}, "点击这里，选择您的第二把枪械。"},
              {{757, 5, 343, 109}, 1, eng::Vec2{300, 220}, "点击这里，消耗美金解锁枪械。"},
              {{759, 83, 358, 80}, 1, eng::Vec2{300, 250}, "点击这里，枪械升级后不要忘记了装备！"}});
    step(14, {{{968, 398, 130, 130}, 1, eng::Vec2{420, 540}, "人品就是用来拼的，每天免费 3 次喔！"}});
    step(15, {{{35, 45, 130, 130}, 1, eng::Vec2{250, 230}, "您的枪械需要改装升级啦，请点击左侧武器按钮。"}});
    step(16, {{{35, 45, 130, 130}, 1, eng::Vec2{250, 230}, "您的枪械需要改装升级啦，请点击左侧武器按钮。"}});
    step(17, {{{35, 45, 130, 130}, 1, eng::Vec2{250, 230}, "您的枪械需要改装升级啦，请点击左侧武器按钮。"}});
    step(18, {{{35, 45, 130, 130}, 1, eng::Vec2{250, 230}, "点击这里，更换一把新的枪械！"}});
    step(19, {{{25, 222, 130, 130}, 2, eng::Vec2{270, 350}, "佣兵功能开启了，招募伙伴一起战斗吧！"}});
    step(20, {{{90, 2, 340, 95}, 3, eng::Vec2{540, 210}, "使用美金解锁佣兵，招募新伙伴一起战斗。"}});
    step(21, {{{735, 120, 181, 80}, 3, eng::Vec2{430, 400}, "升级护甲能加长生存能力。"}});
}
