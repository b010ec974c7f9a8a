/*
 * Carries a battle from the request to its first frame in stages. start() queues the exports,
 * arrived() counts their reports, readPictures() queues the first pictures when a decoder exists,
 * picturesArrived() waits for those, and enterBattle() ends the load. The load number load_ ties
 * the callbacks to the load that made them, and loading_ stays true through every stage up to
 * enterBattle().
 */
#include "UI/Dlg/BattleLoader.hpp"

#include "UI/GameUIManager.hpp"

#include <algorithm>

#include "data/data_gunConfig.hpp"
#include "data/data_raidConfig.hpp"
#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/sprite.hpp"
#include "engine/log.hpp"
#include "manager/BattleEntry.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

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
    // The flag also covers the picture stage, so a start made after the last export but before the
    // battle is refused as well.
    if (loading_) {
        eng::log("battle loading is already under way; this start is dropped");
        return false;
    }
    kind_ = kind;
    loading_ = true;
    if (poller_ >= 0) eng::director().removeFramePoller(poller_);
    poller_ = -1;
    progress_ = 0;
    // The callback keeps its own copy of the new number, so a late report of an earlier load no
    // longer matches load_ and is dropped in arrived().
    const unsigned load = ++load_;
    eng::armatureCache().loadAsync(exports(), [load](const eng::ArmatureCache::Progress& p) {
        // A report for a game that has been torn down since goes nowhere.
        if (BattleLoader::exists()) BattleLoader::instance().arrived(load, p);
    });
    return true;
}

void BattleLoader::arrived(unsigned load, const eng::ArmatureCache::Progress& p) {
    // Reports are taken only while a load is under way and only for the current one.
    if (!loading_ || load != load_) return;
    if (!p.ok)
        eng::notice("battle export " + p.path + " did not load (" + p.error +
                 "); counted as loaded so that the battle starts");
    progress_ = p.fraction();
    eng::log(eng::strfmt("battle loading progress %.1f", progress_));
    // Failed exports are part of the count, so this point is reached even when some did not load.
    if (p.done == p.total) readPictures();
}

// The battle's first pictures, where a renderer can take them decoded.
static std::vector<std::string> battlePictures() {
    std::vector<std::string> out;
    auto& textures = eng::director().getTextureCache();
    auto want = [&](const std::string& path) {
        auto t = textures.getTextureForKey(path);
        // A texture that already has its backend data, or is a placeholder, needs no reading.
        if (t && (t->backendData || t->isPlaceholder())) return;
        if (!eng::engine().files().fullPath(path)) return;  // reported where it is drawn
        // The search keeps the order of first mention and lists a picture shared by several sheets
        // once.
        if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
    };
    auto sheets = [&](const eng::ArmatureDataPtr& d) {
        if (!d) return;
        for (const auto& t : d->textures)
            if (t) want(t->path());
    };
    for (const std::string& e : BattleLoader::exports()) sheets(eng::armatureCache().find(e));
    if (const RaidConfig* r = GameDataManager::instance().getGameConfigDate().first; r && !r->mapName.empty())
        want("CUI/sence/" + r->mapName + ".jpg");
    for (int id : UserManager::instance().getScendGunLock())
        if (const GunConfig* g = findGun(id); g && !g->model.empty())
            sheets(eng::armatureCache().load("CUI/Armature/" + g->model));
    sheets(eng::armatureCache().load("CUI/WQanimation/weapons"));
    // The HUD's own pictures, as its layout names them.
    if (auto text = eng::engine().files().readText("CUI/game/PlayUI.json")) {
        try {
            std::vector<const eng::Json*> todo{};
            const eng::Json layout = eng::parseJson(*text, "CUI/game/PlayUI.json");
            todo.push_back(&layout);
            // Walks the layout with a list of its own instead of recursion. The pointers lead into
            // the parsed document, which must stay unchanged and alive until the list is empty.
            while (!todo.empty()) {
                const eng::Json* j = todo.back();
                todo.pop_back();
                if (j->is_structured()) {
                    for (const auto& v : *j) todo.push_back(&v);
                } else if (j->is_string()) {
                    const std::string& v = j->get_ref<const std::string&>();
                    // A length above 4 means that something stands before the extension: ".png"
                    // alone has 4 characters and is passed over.
                    if (v.size() > 4 && (v.ends_with(".png") || v.ends_with(".jpg"))) want(v);
                }
            }
        } catch (const eng::JsonError&) {
            // The HUD reports its own layout's faults when it is made.
        }
    }
    return out;
}

void BattleLoader::readPictures() {
    const std::vector<std::string> paths = eng::pictureDecoder() ? battlePictures() : std::vector<std::string>{};
    // With no decoder or nothing left to read, the battle is entered within this same call,
    // without waiting for a frame.
    if (paths.empty()) {
        enterBattle();
        return;
    }
    if (!pictures_) pictures_ = std::make_unique<eng::ResourceThreadHelper>();
    for (const std::string& p : paths) pictures_->addLoadingQueue(0, eng::ResourceThreadHelper::kTexture, p);
    const unsigned load = load_;
    poller_ = eng::director().addFramePoller([load] {
        if (BattleLoader::exists() && BattleLoader::instance().load_ == load) BattleLoader::instance().picturesArrived();
    });
}

void BattleLoader::picturesArrived() {
    if (!pictures_) return;
    // Takes every finished picture off the helper's queue. While some are still outstanding the
    // poller stays and tries again later.
    while (pictures_->getLoadedQueue()) {
    }
    if (pictures_->outstanding() != 0) return;
    // The poller goes before the battle is entered, so that it cannot enter it a second time.
    eng::director().removeFramePoller(poller_);
    poller_ = -1;
    if (loading_) enterBattle();
}

void BattleLoader::enterBattle() {
    // Cleared first, so a start() made while the battle or its HUD is being set up is not refused.
    loading_ = false;
    BattleEntry::instance().enter_sence(GameDataManager::instance().getCurrentCheckpoint(), kind_);
    GameUIManager::instance().show_window("CGame");
}
