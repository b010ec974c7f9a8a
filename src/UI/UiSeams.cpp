/*
 * Fills every hook with its default when the object is built. The lambdas capture nothing and
 * reach their singleton or table only when called, so construction itself touches none of them.
 * The table hooks copy the needed fields of a row into a small struct and answer nullopt for an
 * unknown key; the others forward to the managers. Assigning another function to a hook replaces
 * its default.
 */
#include "UI/UiSeams.hpp"

#include "manager/GameCom.hpp"

#include "UI/Dlg/DlgGuide.hpp"
#include "UI/Dlg/DlgMenu.hpp"
#include "UI/GameUIManager.hpp"
#include "core/ResMgr.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "data/data_logUIConfigs.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"
#include "UI/LogServerManager.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

UiSeams::UiSeams() {
    logIds = [](const std::string& name) -> std::optional<UiLogIds> {
        const LogUIConfig* r = data_logUIConfigs::find(name);
        if (!r) return std::nullopt;
        return UiLogIds{r->logID_o, r->logID_c};
    };
    addLog = [](const std::string& id, long long value) { LogServerManager::instance().addLog(id, value); };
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
        // The result has three slots: a row with five rewards gives its first three, and a row
        // with two leaves the third as {0, 0}.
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
    Goldmode = [](int kind, long long amount) { return GameCom::instance().Goldmode(kind, amount); };
    addProp = [](int id, long long count) { GameCom::instance().addProp(id, count); };
    levelUpClaimed = [] { UserManager::instance().setLevelUpPending(0); };
    menuSetFont = [] {
        // The window is looked up at each call, so no pointer to a closed menu is kept.
        if (auto menu = GameUIManager::instance().find_window_as<DlgMenu>("Menu")) menu->setFont();
    };
    battle = [] { return GameSenceManager::running(); };
    uiFrame = [](const std::string& atlas, const std::string& key) -> eng::SpriteFramePtr {
        try {
            return ResMgr::instance().GetUIFrame(atlas, key);
        } catch (const std::exception& e) {
            // A failed lookup that throws a std::exception is logged and becomes a null frame, so
            // callers must test the result before using it.
            eng::notice(e.what());
            return nullptr;
        }
    };
}
