#pragma once
// The battle's loading step: the ten monster and missile exports load on the
// resource thread, one arrival taken per frame; when the last has arrived
// the battle is entered (BattleEntry) and the HUD "CGame" shown, once per
// load. An export that fails to load counts as arrived, with a debug line,
// so the battle always starts; exports loaded by an earlier battle of this
// run count at once.
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.hpp"

class BattleLoader : public Singleton<BattleLoader> {
public:
    // The resource thread's type for armature exports, and the loads' kind.
    static constexpr const char* kType = "armature";
    static constexpr int kKind = 10;

    // The export files, in loading order.
    static const std::vector<std::string>& exports();

    // Starts the load for a battle of the raid kind. While one is under way
    // a second start is refused (false): the first one starts the battle.
    bool start(int kind);
    bool isLoading() const { return loading_; }
    // Arrived exports of the current load over all ten.
    double progress() const;
    bool isLoaded(const std::string& file) const { return loaded_.count(file) != 0; }

private:
    void install();
    void arrived(const std::string& file, bool ok);
    void report();
    void enterBattle();
    std::set<std::string> loaded_;
    std::set<std::string> waiting_;
    bool loading_ = false;
    bool installed_ = false;
    int kind_ = 0;
};
