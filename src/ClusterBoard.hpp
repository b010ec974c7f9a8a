#pragma once
// The star-elimination board: a 10 x 10 grid of stars in five colours. Tapping
// a star with a same-colour neighbour removes its whole cluster of n stars for
// 5·n² points; the stars above fall, empty columns close to the left. A level
// ends when no two neighbours share a colour; a nearly cleared board earns an
// end bonus; reaching the HUD's target deals the next level, missing it opens
// the continue prompt "mbad". Three skills (bomb, paint, rainbow) cost board
// currency; an idle board shows its largest cluster breathing.
//
// The board draws on a layer of its own under the parent node its starter
// gives, reports to the HUD window "Game" and keeps its player state through
// UserManager. Timed steps are actions on the layer and on the star views, so
// detaching the layer with its children ends every pending one.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "entity/Star.hpp"
#include "manager/UserManager.hpp"
#include "utils/timer.hpp"

// What the board tells its HUD, the window "Game" (reached by find_window).
class ClusterBoardHud {
public:
    struct Show {
        int level = 1;
        long long score = 0;  // the score before this step
        int num = 0;          // stars removed by this step; 0 at a start
    };
    virtual ~ClusterBoardHud() = default;
    virtual void updataShow(const Show& record) = 0;
    // The k-th of n popped stars: 10·k − 5 points, after (k − 1)/(4·n)
    // seconds, at the star's place in the board layer.
    virtual void showScoreEff(int points, double delay, float x, float y) = 0;
    virtual void showTips() = 0;
    // A level ended with this many stars left (before its end bonus).
    virtual void Reward(int starsLeft) = 0;
    // The level intro; calls `go` once, later.
    virtual void ready_go1(int level, std::function<void()> go) = 0;
    // The target score of the level being played (the board never writes it).
    virtual long long levelscore() const = 0;
    // The paint touched a cell: offer a colour there (board-layer point); the
    // answer is the board's changeStarType.
    virtual void UingSkillTpye2(float x, float y) = 0;
    // A skill step may have changed the board currency.
    virtual void updataDiamonds() = 0;
};

class ClusterBoard : public Singleton<ClusterBoard> {
public:
    static constexpr int kSize = 10;
    using Grid = Star::Grid;
    using Cells = std::array<std::array<Star*, kSize>, kSize>;

    ClusterBoard();
    ~ClusterBoard();

    // The set-up, once, when the module loads.
    void init();
    // A new board for the current level under the parent, sliding in. The
    // layer must be detached (a second start while it stands is refused).
    void gamestart(const eng::NodePtr& parent);
    // The saved board under the parent. A saved board that is missing or
    // fails its check is not used: a new board is dealt instead.
    void lastGamestart(const eng::NodePtr& parent);
    // Points in the parent's space (the screen when the parent does not move).
    void touch_began(float x, float y);
    void touch_moved(float, float) {}
    void touch_ended(float, float) {}
    void resetStar();
    void finderSameStar();
    void updataStarDown();
    void updataStarLeft();
    bool isOver() const;
    void gameOver();
    void gameOut();

    // Skills: 1 arms the bomb, 2 the paint, 3 applies the rainbow, 0 disarms.
    void setSkillType(int skill);
    void UsingSkill(int column, int row);
    void changeAllStarType();
    // The paint's colour, 1 to 5, or 6 to cancel.
    void changeStarType(int colour);
    void findAnswer();

    // The fall and the column closing themselves, without their waits (each
    // wait's end runs them; the fall then schedules the closing).
    void fallNow();
    void closeNow();

    // The points of a removal of n stars (5·n²) and the end bonus for the
    // stars left (2000 less 5 a star, for ten or fewer).
    static long long points(long long n) { return 5 * n * n; }
    static long long endBonus(long long left) { return left <= 10 ? std::max(0LL, 2000 - 5 * left) : 0; }

    // The grid a saved record describes, or nothing with the reason: 10
    // columns of 10 colours "0" to "5", settled (no gap under a star, no
    // empty column left of a full one), a level from 1 and a score that
    // points can make.
    static std::optional<Grid> checkRecord(const UserManager::StarBoardRecord& record, std::string* why = nullptr);
    // Whether a usable saved board exists (what the starter offers).
    static bool hasSavedBoard();

    // --- fields ([column - 1][row - 1]) ---------------------------------------------
    Grid gridlist{};
    Cells starlist{};
    std::array<std::array<eng::Vec2, kSize>, kSize> POSITIONLIST{};
    int level = 1;
    long long score = 0;
    long long levelscore = 0;  // the score at the start of the current level
    int UsingSkillType = 0;
    std::pair<int, int> change_i_j{0, 0};
    std::vector<StarPtr> tipsStarlist;
    int tipstime = 0;
    bool TouchEnabled = true;
    std::shared_ptr<eng::Layer> layer;
    ::timer timer;
    std::function<void()> timerfun;
    std::weak_ptr<eng::Node> root;
    std::pair<int, int> lastTouched{0, 0};

private:
    ClusterBoardHud* hud() const;
    void attach(const eng::NodePtr& parent);
    void place(int column, int row, int colour);
    void dropCells();
    void startHintTimer();
    void tipsIfDue();
    void popCluster(const std::vector<Star*>& stars);
    void playSound(const char* path);
    void afterLevel();

    eng::TouchListenerPtr listener_;
    std::vector<StarPtr> cells_;  // every cell of the board being played
    bool restoredOver_ = false;   // the grid is a restored, finished board, untouched
    bool tipsDone_ = false;       // the tips were shown their three times
};
