#include "UI/UiSeams.hpp"

#include <map>

#include "UI/Dlg/DlgGuide.hpp"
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
    item = [](int) -> std::optional<UiItemInfo> { return std::nullopt; };
    level = [](int) -> std::optional<UiLevelInfo> { return std::nullopt; };
    gun = [](int) -> std::optional<UiGunInfo> { return std::nullopt; };
    playerLevel = [] { return int(eng::engine().prefs().getInteger("level", 1)); };
    setDiaFirst = [](bool on) { eng::engine().prefs().setBool("DiaFirst", on); };
    Goldmode = [](int kind, long long amount) {
        eng::log(eng::strfmt("wallet not available: spend of %lld of item %d refused", amount, kind));
        return false;
    };
    addProp = [](int id, long long count) {
        eng::log(eng::strfmt("wallet not available: %lld of item %d not credited", count, id));
    };
    menuSetFont = [] {};
    uiFrame = [](const std::string& atlas, const std::string& key) {
        return eng::director().getSpriteFrameCache().getSpriteFrameByName(atlas + "_" + key);
    };
}
