#pragma once
// The battle scene: the battlefield backdrop (drawn at 1.5 times, dragged
// under the crosshair at the window centre to aim), the tile barrier map of
// the battlefield, the player's hit points and armour, the one-second battle
// clock that spawns the waves and decides win and loss, and the end sequence
// that leads to the result screen. Built with the first battle and kept; each
// battle runs from enter_sence to the battle manager's gameOut.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.hpp"
#include "data/data_itemConfig.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/tilemap.hpp"
#include "engine/ui/widgets.hpp"
#include "utils/timer.hpp"

class Hero;
class Mercenary;
struct RaidConfig;

class GameFireSence : public Singleton<GameFireSence> {
public:
    static constexpr float kBackdropScale = 1.5f;
    // Barrier values of a backdrop point.
    static constexpr int kOpen = 0, kFloor = 1, kSky = 2;

    GameFireSence();
    ~GameFireSence();

    void init();
    // Starts a battle on the level of that id and raid kind; a level no
    // table holds starts nothing (with a debug line).
    void enter_sence(int levelId, int kind);
    void change_hero(int gunId);
    // The backdrop shakes for 0.32 s and ends where it started.
    void BoomEff();

    void _initBlockMap();
    void SetBlockMap();
    // {column, row} from 0, the row counted from the top.
    std::pair<int, int> tileCoordForPosition(double x, double y) const;
    eng::Vec2 PositionFortileCoord(int column, int row) const;
    // 0 open ground, 1 floor (also outside the map and on its right and bottom edges), 2 sky.
    int isInTheBarrier(double x, double y) const;

    void gameUpdata();
    void setFubenHP(double n) { fubenHp = n; }
    void setRawer(const RewardList& list) { propTable = list; }
    const RewardList& getRawer() const { return propTable; }
    // "win" or "lost": the battle ends; once it is ending, nothing starts a second end.
    void gameResult(const std::string& outcome);
    void gamePuse();
    void gameContinue();
    void gameOut();

    bool inBattle() const { return inBattle_; }
    bool isEnding() const { return ending_; }
    // The aiming factor for a saved sensitivity (0 to 100).
    static double sensitivityFactor(int64_t saved) { return double(saved) / 20 + 1; }

    std::shared_ptr<eng::LayerColor> layer;
    std::shared_ptr<eng::ui::ImageView> sence;
    eng::Size sence_size;
    bool on_touch = false;
    double Sensitivity = 4;
    std::unique_ptr<::timer> timer;
    int fubenID = 0;
    int fuben_Type = 1;
    const RaidConfig* m_fuben = nullptr;
    int m_fubenTime = 0;
    double fubenHp = 100;
    double armor = 0;
    RewardList propTable;
    eng::TMXMapInfoPtr map_barrier;
    std::vector<std::vector<int>> m_blockmap;  // row by row from the top
    std::shared_ptr<Hero> m_hero;
    std::shared_ptr<::Mercenary> Mercenary;

private:
    int chooseGun() const;
    void choosePartner();
    void dragTo(eng::Vec2 to);
    eng::TouchListenerPtr listener_;
    eng::Vec2 touchAt_;
    bool inBattle_ = false;
    bool ending_ = false;
};
