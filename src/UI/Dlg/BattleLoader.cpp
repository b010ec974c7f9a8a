#include "UI/Dlg/BattleLoader.hpp"

#include "UI/GameUIManager.hpp"
#include "core/ResourceMgr.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "manager/BattleEntry.hpp"
#include "manager/GameDataManager.hpp"

const std::vector<std::string>& BattleLoader::exports() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const char* n :
             {"gunwake_monster1", "gunwake_monster10", "gunwake_monster11", "gunwake_monster13", "gunwake_monster14",
              "gunwake_monster2", "gunwake_monster3", "gunwake_monster4", "gunwake_boss1", "gunwake_dog1"})
            out.push_back(std::string("CUI/Armature/") + n + ".json");
        return out;
    }();
    return files;
}

void BattleLoader::install() {
    auto& res = ResourceMgr::instance();
    res.init();
    if (!res.helper()->knowsType(kType)) {
        // The worker only reads and parses; a missing or unreadable file gives nothing.
        res.helper()->registerType(
            kType,
            [](const std::optional<std::vector<unsigned char>>& bytes) -> std::any {
                if (!bytes) return {};
                auto doc = eng::Json::parse(bytes->begin(), bytes->end(), nullptr, false);
                if (doc.is_discarded() || !doc.is_object()) return {};
                return doc;
            },
            [](const std::string&, std::any fromWorker) { return fromWorker; });
    }
    if (installed_) return;
    installed_ = true;
    res.setCbFun(kKind, [](int, const std::string&, const std::string& name, const std::any& r) {
        BattleLoader::instance().arrived(name, r.has_value());
    });
}

bool BattleLoader::start(int kind) {
    if (loading_) {
        eng::log("battle loading is already under way; this start is dropped");
        return false;
    }
    kind_ = kind;
    waiting_.clear();
    for (auto& f : exports())
        if (!loaded_.count(f)) waiting_.insert(f);
    loading_ = true;
    if (waiting_.empty()) {
        report();
        return true;
    }
    install();
    for (auto& f : exports())
        if (waiting_.count(f)) ResourceMgr::instance().load(kKind, kType, f);
    return true;
}

double BattleLoader::progress() const {
    if (!loading_) return 0;
    const double n = double(exports().size());
    return (n - double(waiting_.size())) / n;
}

void BattleLoader::arrived(const std::string& file, bool ok) {
    // An arrival no load waits for (a file asked for twice) changes nothing.
    if (!loading_ || !waiting_.erase(file)) return;
    if (ok)
        loaded_.insert(file);
    else
        eng::log("battle export " + file + " did not load; counted as loaded so that the battle starts");
    report();
}

void BattleLoader::report() {
    eng::log(eng::strfmt("battle loading progress %.1f", progress()));
    if (waiting_.empty()) enterBattle();
}

void BattleLoader::enterBattle() {
    loading_ = false;
    BattleEntry::instance().enter_sence(GameDataManager::instance().getCurrentCheckpoint(), kind_);
    GameUIManager::instance().show_window("CGame");
}
