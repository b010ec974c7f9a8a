#include "UI/Dlg/BattleLoader.hpp"

#include "UI/GameUIManager.hpp"
#include "engine/log.hpp"
#include "manager/BattleEntry.hpp"
#include "manager/GameDataManager.hpp"

const std::vector<std::string>& BattleLoader::exports() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const char* n : {"gunwake_monster1", "gunwake_monster10", "gunwake_monster11", "gunwake_monster13",
                              "gunwake_monster14", "gunwake_monster2", "gunwake_monster3", "gunwake_monster4",
                              "gunwake_boss1", "gunwake_dog1"})
            out.push_back(std::string("CUI/Armature/") + n);
        return out;
    }();
    return paths;
}

bool BattleLoader::isLoaded(const std::string& path) { return eng::armatureCache().find(path) != nullptr; }

bool BattleLoader::start(int kind) {
    if (loading_) {
        eng::log("battle loading is already under way; this start is dropped");
        return false;
    }
    kind_ = kind;
    loading_ = true;
    progress_ = 0;
    const unsigned load = ++load_;
    eng::armatureCache().loadAsync(exports(), [load](const eng::ArmatureCache::Progress& p) {
        // A report for a game that has been torn down since goes nowhere.
        if (BattleLoader::exists()) BattleLoader::instance().arrived(load, p);
    });
    return true;
}

void BattleLoader::arrived(unsigned load, const eng::ArmatureCache::Progress& p) {
    if (!loading_ || load != load_) return;
    if (!p.ok)
        eng::notice("battle export " + p.path + " did not load (" + p.error +
                 "); counted as loaded so that the battle starts");
    progress_ = p.fraction();
    eng::log(eng::strfmt("battle loading progress %.1f", progress_));
    if (p.done == p.total) enterBattle();
}

void BattleLoader::enterBattle() {
    loading_ = false;
    BattleEntry::instance().enter_sence(GameDataManager::instance().getCurrentCheckpoint(), kind_);
    GameUIManager::instance().show_window("CGame");
}
