/*
 * Fills the bar's labels from UserManager: find() looks the widgets up once, and the refresh
 * methods read the saved values anew at each call.
 */
#include "UI/Dlg/TopBar.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "data/data_levelConfig.hpp"
#include "manager/UserManager.hpp"

TopBar TopBar::find(Dlgbase& dlg, eng::Node* bar) {
    TopBar t;
    // Both counters are called Label_01, so each is searched under its own parent image.
    t.money = dlg.widget<eng::ui::Text>("Label_01", dlg.widget("ImageView_02", bar).get());
    t.gold = dlg.widget<eng::ui::Text>("Label_01", dlg.widget("ImageView_03", bar).get());
    t.level = dlg.widget<eng::ui::TextBMFont>("LabelBMFont_01", bar);
    t.exp = dlg.widget<eng::ui::LoadingBar>("LoadingBar_01", bar);
    return t;
}

double TopBar::experiencePercent(int64_t level, int64_t experience) {
    const LevelConfig* record = data_levelConfigs().find(int(level));
    // With levelExp 200, 50 experience gives 25 and 260 is clamped to 100; a record whose levelExp
    // is 0 also reads 100, which avoids a division by zero.
    double percent = record && record->levelExp > 0 ? double(experience) / record->levelExp * 100 : 100;
    return std::clamp(percent, 0.0, 100.0);
}

void TopBar::refreshMoney() const {
    GAMEENGINEHELPER::SetString_Engine(money.get(), std::to_string(UserManager::instance().getMoney()));
}

void TopBar::refreshGold() const {
    GAMEENGINEHELPER::SetString_Engine(gold.get(), std::to_string(UserManager::instance().getGold()));
}

void TopBar::refresh() const {
    auto& user = UserManager::instance();
    refreshMoney();
    refreshGold();
    int64_t lv = user.getlevel();
    GAMEENGINEHELPER::SetString_Engine(level.get(), "LV." + std::to_string(lv));
    if (exp) exp->setPercent(float(experiencePercent(lv, user.getExperience())));
}
