#include "UI/UiSeams.hpp"

#include <map>

#include "UI/Dlg/DlgGuide.hpp"
#include "core/ResMgr.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "manager/UserManager.hpp"
#include "UI/LogServerManager.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

UiSeams::UiSeams() {
    logIds = [](const std::string& name) -> std::optional<UiLogIds> {
        static const std::map<std::string, UiLogIds> rows{
            {"mainloading", {1, 2}}, {"Menu", {31, 32}}, {"Lottery", {161, 162}}, {"CDLPrompt", {21, 22}}};
        auto it = rows.find(name);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    };
    addLog = [](int id, const std::string& value) { LogServerManager::instance().addLog(id, value); };
    panduan = [](const std::string& window) { DlgGuide::panduan(window); };
    item = [](int id) -> std::optional<UiItemInfo> {
        const ItemConfig* r = findItem(id);
        if (!r) return std::nullopt;
        return UiItemInfo{r->iconPng, r->fightPng, r->itemName};
    };
    level = [](int lv) -> std::optional<UiLevelInfo> {
        const LevelConfig* r = data_levelConfigs().find(lv);
        if (!r) return std::nullopt;
        UiLevelInfo out;
        for (size_t i = 0; i < 3 && i < r->levelReward.size(); ++i)
            out.levelReward[i] = {r->levelReward[i].item, r->levelReward[i].count};
        out.unlockItem = r->unlockItem;
        out.unlockGun = r->unlockGun;
        return out;
    };
    gun = [](int id) -> std::optional<UiGunInfo> {
        const GunConfig* g = findGun(id);
        if (!g) return std::nullopt;
        return UiGunInfo{g->name, g->levelMax};
    };
    playerLevel = [] { return int(UserManager::instance().getlevel()); };
    setDiaFirst = [](bool on) { UserManager::instance().setDiaFirst(on); };
    Goldmode = [](int kind, long long amount) {
        eng::log(eng::strfmt("wallet not available: spend of %lld of item %d refused", amount, kind));
        return false;
    };
    addProp = [](int id, long long count) {
        eng::log(eng::strfmt("wallet not available: %lld of item %d not credited", count, id));
    };
    menuSetFont = [] {};
    uiFrame = [](const std::string& atlas, const std::string& key) -> eng::SpriteFramePtr {
        try {
            return ResMgr::instance().GetUIFrame(atlas, key);
        } catch (const std::exception& e) {
            eng::log(e.what());
            return nullptr;
        }
    };
}
