#pragma once
// The battle's loading step: the ten monster and missile exports load on the
// armature cache's loader thread, each reported on the main loop; when the
// last has been reported the battle is entered (BattleEntry) and the HUD
// "CGame" shown, once per load. An export that fails to load counts as
// loaded, with a debug line, so the battle always starts; exports loaded by
// an earlier battle are reported at the next frame. Where the window's
// renderer decodes pictures off the main loop, the pictures the battle shows
// first (its backdrop, the exports' sheets, the guns taken) are then read and
// decoded on a loader thread of their own before the battle is entered, so
// that its first frames read no file.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/armature.hpp"
#include "engine/resource_thread.hpp"

class BattleLoader : public Singleton<BattleLoader> {
public:
    // The exports, in loading order.
    static const std::vector<std::string>& exports();

    // Starts the load for a battle of the raid kind. While one is under way
    // a second start is refused (false): the first one starts the battle.
    bool start(int kind);
    bool isLoading() const { return loading_; }
    // Reported exports of the current load over all ten.
    double progress() const { return progress_; }
    // Whether the export is in the armature cache.
    static bool isLoaded(const std::string& path);

private:
    void arrived(unsigned load, const eng::ArmatureCache::Progress& p);
    void readPictures();
    void picturesArrived();
    void enterBattle();
    std::unique_ptr<eng::ResourceThreadHelper> pictures_;
    int poller_ = -1;
    bool loading_ = false;
    unsigned load_ = 0;
    int kind_ = 0;
    double progress_ = 0;
};
