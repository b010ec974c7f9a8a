/*
 * Plays a 10 x 10 star board from the deal to the level's end. A touch is turned into a cell,
 * Star::Search grows the cell into a cluster, and the removal then runs as a chain of timed layer
 * actions: pop, fall, close the columns, test for the end. gridlist holds the colours and starlist
 * the stars of the same cells; a removal zeroes gridlist first and starlist catches up in fallNow.
 * resetStar must follow a move or recolouring, because the search relies on the neighbour links.
 * init has to run before a start, and a start needs the layer detached.
 */
#include "ClusterBoard.hpp"

#include <algorithm>

#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/platform.hpp"

namespace {
constexpr int N = ClusterBoard::kSize;
// Cells are 64 units apart: centres from (70, 64) to (646, 640); the board
// covers x 38 to 678 and y 32 to 672 of its layer.
constexpr float kLeft = 70, kBottom = 64, kStep = 64, kHalf = 32;
constexpr float kRight = kLeft + kStep * (N - 1) + kHalf;
constexpr float kTop = kBottom + kStep * (N - 1) + kHalf;
constexpr long long kMaxScore = 1'000'000'000'000LL;
// Keeps a saved level well inside int, into which lastGamestart converts it.
constexpr long long kMaxLevel = 1'000'000;

// The first index whose cell edge lies beyond v; none past the last cell.
int cellIndex(float v, float first, float last) {
    // The negated test also turns NaN away. An edge belongs to the next cell: x = 102 is not below
    // 70 + 32, so it gives column 2, while 101 gives column 1.
    if (!(v < last)) return 0;
    for (int i = 1; i <= N; ++i)
        if (v < first + kStep * float(i - 1) + kHalf) return i;
    return 0;
}
}  // namespace

ClusterBoard::ClusterBoard() = default;

ClusterBoard::~ClusterBoard() {
    if (!timer.isIdle()) timer.stop();
    // Without a current engine there is no director to ask, so the listener is then left alone.
    if (listener_ && eng::Engine::hasCurrent()) {
        // The handler captures this, so it is emptied before the board goes, in case the listener
        // object outlives it.
        listener_->onTouchBegan = nullptr;
        eng::director().getEventDispatcher().removeEventListener(listener_);
    }
    dropCells();
    STAR_SAME_LIST.clear();
    if (layer && eng::Engine::hasCurrent() && layer->getParent()) layer->removeFromParent();
}

// Looked up afresh at each call, so the board holds no pointer to a window that may close. The
// result is null when there is no manager, no window "Game", or a window of another type; callers
// must test it.
ClusterBoardHud* ClusterBoard::hud() const {
    if (!GameUIManager::exists()) return nullptr;
    return dynamic_cast<ClusterBoardHud*>(GameUIManager::instance().find_window("Game").get());
}

void ClusterBoard::init() {
    // An existing layer marks the set-up as done; going on would replace the layer and register a
    // second touch listener.
    if (layer) {
        eng::log("ClusterBoard: already set up");
        return;
    }
    gridlist = {};
    starlist = {};
    tipsStarlist.clear();
    tipstime = 0;
    TouchEnabled = true;
    UsingSkillType = 0;
    change_i_j = {0, 0};
    level = 1;
    score = 0;
    levelscore = 0;
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r) POSITIONLIST[c][r] = {kLeft + kStep * float(c), kBottom + kStep * float(r)};
    eng::Size w = eng::director().getWinSize();
    layer = eng::Layer::create();
    layer->setContentSize({w.width, w.height / 2});
    // The layer waits one window height above its resting place (0, 0), from where a start slides
    // it down.
    layer->setPosition(0, w.height);
    listener_ = eng::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](eng::Touch& t) {
        eng::Vec2 p = t.getLocation();
        // The point is taken into the parent's space, not the layer's. The two agree once the
        // layer rests at (0, 0), which is where the cell positions hold.
        if (eng::Node* parent = layer->getParent()) p = parent->convertToNodeSpace(p);
        touch_began(p.x, p.y);
        return true;
    };
    listener_->onTouchMoved = [this](eng::Touch& t) { touch_moved(t.getLocation().x, t.getLocation().y); };
    listener_->onTouchEnded = [this](eng::Touch& t) { touch_ended(t.getLocation().x, t.getLocation().y); };
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, layer.get());
    timerfun = [this] { findAnswer(); };
}

// --- starting ---------------------------------------------------------------------

void ClusterBoard::attach(const eng::NodePtr& parent) {
    // The last slide left the layer at (0, 0), so it is lifted again before it is shown. root is a
    // weak pointer: the board does not keep the parent alive, and afterLevel has to lock it.
    layer->setPosition(0, eng::director().getWinSize().height);
    root = parent;
    parent->addChild(layer);
}

// tipsStarlist shares ownership of the hinted stars, so a star can outlive cells_. Its links are
// cut first so that it does not keep raw pointers to destroyed neighbours.
void ClusterBoard::dropCells() {
    // Nothing may point into cells that are about to go.
    for (auto& s : cells_) {
        s->up = s->down = s->left = s->right = nullptr;
        s->STAR_LIST.clear();
    }
    cells_.clear();
    starlist = {};
    gridlist = {};
}

// Takes indices from 0, unlike the touch code, which counts from 1. starlist gets a raw pointer
// and cells_ the ownership, so both must be emptied together, as dropCells does. Neighbour links
// are not set here; the caller runs resetStar once the grid is filled.
void ClusterBoard::place(int c, int r, int colour) {
    auto s = Star::create();
    s->setTpye(colour);
    layer->addChild(s->view, colour);
    eng::Vec2 p = POSITIONLIST[c][r];
    s->setPosition(p.x, p.y);
    gridlist[c][r] = colour;
    starlist[c][r] = s.get();
    cells_.push_back(std::move(s));
}

void ClusterBoard::startHintTimer() {
    // A timer that is already running is kept, so a new start does not set it up twice. timerfun
    // is read at the tick, not captured at the start.
    if (timer.isIdle()) timer.start(1, [this](float) {
        if (timerfun) timerfun();
    });
}

// With a stored count of 0, three calls show the tips and raise it to 3; the fourth sees 3 and
// sets tipsDone_. The count also rises when there is no HUD to show them.
void ClusterBoard::tipsIfDue() {
    // The count only grows: once it is 3, the store need not be asked again.
    if (tipsDone_) return;
    auto& user = UserManager::instance();
    int64_t shown = user.getIsShowTips();
    if (shown >= 3) {
        tipsDone_ = true;
        return;
    }
    if (auto* h = hud()) h->showTips();
    user.setIsShowTips(shown + 1);
}

// Deals a board for the current level and score without resetting either, which is how afterLevel
// carries the score into the next level. A missing layer or parent, or a board still attached,
// leaves the state untouched.
void ClusterBoard::gamestart(const eng::NodePtr& parent) {
    if (!layer || !parent) {
        eng::log("ClusterBoard: gamestart needs the set-up and a parent node");
        return;
    }
    if (layer->getParent()) {
        eng::log("ClusterBoard: gamestart while a board stands; ignored");
        return;
    }
    attach(parent);
    GameUIManager::instance().hide_window("mainUI");
    dropCells();
    restoredOver_ = false;
    auto& rnd = eng::engine().random();
    cells_.reserve(N * N);
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r) place(c, r, rnd.randomInt(1, Star::kColours));
    resetStar();
    // gameOver leaves touches off; they come back here, when the one-second slide has ended and
    // the stars are at their touch positions.
    layer->runAction(eng::Sequence::make(eng::MoveTo::create(1, {0, 0}), eng::CallFunc::create([this] {
                                             tipsIfDue();
                                             TouchEnabled = true;
                                         })));
    startHintTimer();
    if (auto* h = hud()) h->updataShow({level, score, 0});
    // Remembered so that a missed target can put the score back to this value.
    levelscore = score;
}

// Stops at the first fault and describes it in why, which may be null. Sizes are tested before
// anything is indexed, so a record of the wrong shape is refused, not read out of range.
std::optional<ClusterBoard::Grid> ClusterBoard::checkRecord(const UserManager::StarBoardRecord& rec,
                                                             std::string* why) {
    auto no = [&](const std::string& reason) -> std::optional<Grid> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (rec.map.size() != std::size_t(N)) return no("it has " + std::to_string(rec.map.size()) + " columns, not 10");
    Grid g{};
    for (int c = 0; c < N; ++c) {
        auto& column = rec.map[std::size_t(c)];
        if (column.size() != std::size_t(N))
            return no("column " + std::to_string(c + 1) + " has " + std::to_string(column.size()) + " cells, not 10");
        for (int r = 0; r < N; ++r) {
            const std::string& cell = column[std::size_t(r)];
            // The length is tested first, so cell[0] exists when it is read. An empty cell, "10"
            // and "6" are refused.
            if (cell.size() != 1 || cell[0] < '0' || cell[0] > '0' + Star::kColours)
                return no("cell " + std::to_string(c + 1) + "," + std::to_string(r + 1) + " is '" + cell +
                          "', not a colour 0 to 5");
            g[c][r] = cell[0] - '0';
            // Row 0 is the bottom, so comparing with the cell just below finds a gap anywhere in
            // the column.
            if (g[c][r] != 0 && r > 0 && g[c][r - 1] == 0)
                return no("a star floats over an empty cell in column " + std::to_string(c + 1));
        }
        // In a settled column an empty bottom cell means an empty column, so one cell per column
        // is enough.
        if (g[c][0] != 0 && c > 0 && g[c - 1][0] == 0)
            return no("column " + std::to_string(c + 1) + " stands right of an empty column");
    }
    if (rec.levels < 1 || rec.levels > kMaxLevel) return no("its level " + std::to_string(rec.levels) + " is out of range");
    // Removals give 5·n² and the end bonus is 2000 less 5 a star, so a score made here is a
    // multiple of 5: three stars give 45, four left over give 1980.
    if (rec.score < 0 || rec.score > kMaxScore || rec.score % 5 != 0)
        return no("its score " + std::to_string(rec.score) + " is not one that points can make");
    return g;
}

bool ClusterBoard::hasSavedBoard() {
    auto rec = UserManager::instance().getLastGameData();
    return rec && checkRecord(*rec);
}

// A refused record is handed to gamestart before anything is attached; otherwise gamestart would
// find the layer standing and ignore the call.
void ClusterBoard::lastGamestart(const eng::NodePtr& parent) {
    if (!layer || !parent) {
        eng::log("ClusterBoard: lastGamestart needs the set-up and a parent node");
        return;
    }
    if (layer->getParent()) {
        eng::log("ClusterBoard: lastGamestart while a board stands; ignored");
        return;
    }
    auto rec = UserManager::instance().getLastGameData();
    std::string why = "nothing was saved";
    std::optional<Grid> grid = rec ? checkRecord(*rec, &why) : std::nullopt;
    if (!grid) {
        eng::log("ClusterBoard: the saved board is not used (" + why + "); a new board is dealt");
        gamestart(parent);
        return;
    }
    attach(parent);
    dropCells();
    cells_.reserve(N * N);
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r)
            if ((*grid)[c][r] != 0) place(c, r, (*grid)[c][r]);
    resetStar();
    // Its points and end bonus are in the saved score already.
    restoredOver_ = isOver();
    layer->runAction(eng::Sequence::make(eng::MoveTo::create(1, {0, 0}), eng::CallFunc::create([this] {
                                             TouchEnabled = true;
                                             if (isOver()) gameOver();
                                         })));
    startHintTimer();
    int lv = int(rec->levels);
    if (auto* h = hud()) h->updataShow({lv, rec->score, 0});
    level = lv;
    score = rec->score;
    // A missed target after a restore goes back to the saved score, not to the score the level
    // first began with.
    levelscore = rec->score;
}

// --- touches and removals ---------------------------------------------------------------

void ClusterBoard::touch_began(float x, float y) {
    if (!TouchEnabled) return;
    eng::log(eng::strfmt("began,%g,%g", double(x), double(y)));
    // A touch ends the current hint and restarts the idle count, even when it lands outside the
    // grid.
    tipsStarlist.clear();
    tipstime = 0;
    // No lower bound: left of the board counts for column 1, below it for row 1.
    int c = cellIndex(x, kLeft, kRight);
    int r = cellIndex(y, kBottom, kTop);
    if (c == 0 || r == 0) return;
    lastTouched = {c, r};
    // An armed bomb or paint takes the touch, so the same tap does not also remove a cluster. The
    // rainbow does not get here, as it sets the type back to 0 when applied.
    if (UsingSkillType != 0) {
        UsingSkill(c, r);
        return;
    }
    eng::log(std::to_string(c) + "*" + std::to_string(r));
    finderSameStar();
}

// Tells the stars their place, counted from 1, and their left, right, lower and upper neighbours,
// null beyond the edge or at an empty cell. Run it after starlist or a colour changes, or the next
// search follows old links.
void ClusterBoard::resetStar() {
    auto at = [this](int c, int r) -> Star* {
        if (c < 0 || c >= N || r < 0 || r >= N) return nullptr;
        return starlist[c][r];
    };
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r)
            if (Star* s = starlist[c][r]) s->setUDLF(c + 1, r + 1, at(c - 1, r), at(c + 1, r), at(c, r - 1), at(c, r + 1));
}

// Starts the effects but changes neither the grid nor the score; the callers do that. For five
// stars the delays run from 0 to 4/20 = 0.2 seconds and the points are 5, 15, 25, 35 and 45,
// together 125 = 5·5².
void ClusterBoard::popCluster(const std::vector<Star*>& stars) {
    const std::size_t n = stars.size();
    ClusterBoardHud* h = hud();
    for (std::size_t k = 1; k <= n; ++k) {
        Star* s = stars[k - 1];
        double delay = double(k - 1) / double(4 * n);
        s->setOnTaget();
        eng::Vec2 p = s->getPosition();
        if (h) h->showScoreEff(int(10 * k - 5), delay, p.x, p.y);
        s->destroy(delay);
    }
}

void ClusterBoard::finderSameStar() {
    // Touches stay off until closeNow, so no second removal can start while the grid and the stars
    // disagree.
    TouchEnabled = false;
    auto [c, r] = lastTouched;
    eng::log(std::to_string(c) + "," + std::to_string(r));
    // The search clears cells in a copy, so a lone star leaves gridlist as it was.
    Grid copy = gridlist;
    STAR_SAME_LIST.clear();
    Star* s = (c >= 1 && r >= 1) ? starlist[c - 1][r - 1] : nullptr;
    if (s && !s->STAR_LIST.empty()) {
        STAR_SAME_LIST.push_back(s);
        copy[c - 1][r - 1] = 0;
        s->Search(&copy);
    }
    if (STAR_SAME_LIST.size() > 1) {
        std::vector<Star*> cluster = STAR_SAME_LIST;
        // The HUD is told the score before this step, so this must come before the addition: at
        // 100 points a cluster of three reports 100 and 3, then the score becomes 145.
        if (auto* h = hud()) h->updataShow({level, score, int(cluster.size())});
        score += points((long long)cluster.size());
        restoredOver_ = false;
        popCluster(cluster);
        STAR_SAME_LIST.clear();
        // starlist still holds the popped stars here; fallNow drops them by looking for the zeros
        // in gridlist.
        gridlist = copy;
        updataStarDown();
    } else {
        STAR_SAME_LIST.clear();
        TouchEnabled = true;
    }
}

void ClusterBoard::updataStarDown() {
    // The pop delays stay below 0.25 seconds, so the last pop has begun before the stars fall.
    layer->runAction(eng::Sequence::make(eng::DelayTime::create(0.4), eng::CallFunc::create([this] { fallNow(); })));
}

// Packs each column downwards, moving a star by the number of gaps counted below it. From the
// bottom, 2, 0, 0, 3 becomes 2, 3: the 2 moves by 0 and the 3 by 2. Colours are read back from the
// stars, so both grids agree afterwards.
void ClusterBoard::fallNow() {
    for (int c = 0; c < N; ++c) {
        std::array<Star*, N> kept{};
        int k = 0, empty = 0;
        for (int r = 0; r < N; ++r) {
            if (gridlist[c][r] == 0) {
                ++empty;
                continue;
            }
            Star* s = starlist[c][r];
            if (s) s->move(1, empty);
            kept[k++] = s;
        }
        for (int r = 0; r < N; ++r) {
            Star* s = r < k ? kept[r] : nullptr;
            starlist[c][r] = s;
            gridlist[c][r] = s ? s->type : 0;
        }
    }
    updataStarLeft();
}

void ClusterBoard::updataStarLeft() {
    layer->runAction(eng::Sequence::make(eng::DelayTime::create(0.3), eng::CallFunc::create([this] { closeNow(); })));
}

// Packs the columns to the left; m is the next free index and equals c - empty. With the second of
// three columns empty, the third moves by 1 into index 1. As m is at most c, no column is
// overwritten before it is read.
void ClusterBoard::closeNow() {
    int empty = 0, m = 0;
    for (int c = 0; c < N; ++c) {
        bool hasStars = std::any_of(gridlist[c].begin(), gridlist[c].end(), [](int v) { return v != 0; });
        if (!hasStars) {
            ++empty;
            continue;
        }
        for (int r = 0; r < N; ++r)
            if (Star* s = starlist[c][r]) s->move(2, empty);
        if (m != c) {
            gridlist[m] = gridlist[c];
            starlist[m] = starlist[c];
        }
        ++m;
    }
    // Columns that were copied left still stand in their old places, so the tail is cleared to
    // avoid listing a star twice.
    for (int c = m; c < N; ++c) {
        gridlist[c] = {};
        starlist[c] = {};
    }
    resetStar();
    // Must come before the end test, because gameOver turns touches off again.
    TouchEnabled = true;
    if (isOver()) gameOver();
    tipsIfDue();
}

// Looking right and up is enough, as a pair is found from its left or lower star. An empty grid
// counts as over.
bool ClusterBoard::isOver() const {
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r) {
            int t = gridlist[c][r];
            if (t == 0) continue;
            if (c + 1 < N && gridlist[c + 1][r] == t) return false;
            if (r + 1 < N && gridlist[c][r + 1] == t) return false;
        }
    return true;
}

// --- level end and leaving ------------------------------------------------------------------

void ClusterBoard::gameOver() {
    // Stopped first, so no hint starts on a board that is being cleared; the next start finds the
    // timer idle and starts it again.
    timer.stop();
    TouchEnabled = false;
    eng::log(">>>>>>>>>>>>>>>>>isOver");
    std::vector<Star*> left;
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r)
            if (gridlist[c][r] != 0 && starlist[c][r]) left.push_back(starlist[c][r]);
    const std::size_t m = left.size();
    // The last collected pops first, at 2/m seconds; the first at 2 seconds.
    for (std::size_t i = 1; i <= m; ++i) left[m - i]->destroy(2.0 * double(i) / double(m));
    if (restoredOver_) {
        // A finished board restored: its bonus was added before it was saved.
        eng::log("ClusterBoard: the restored board had ended already; no second end bonus");
        restoredOver_ = false;
    } else {
        // The HUD gets the number of stars, not the bonus. Four left add 1980 to the score, eleven
        // add nothing.
        if (auto* h = hud()) h->Reward(int(m));
        score += endBonus((long long)m);
    }
    // The last star goes at 2 seconds, so the layer is detached a second after that.
    layer->runAction(eng::Sequence::make(eng::DelayTime::create(3), eng::CallFunc::create([this] { afterLevel(); })));
}

// Detaches the layer first, since gamestart refuses a board that still stands. The score is then
// compared with the HUD's target, where an equal score passes; without a HUD the target is 0.
void ClusterBoard::afterLevel() {
    layer->removeAllChildren();
    layer->removeFromParent();
    ClusterBoardHud* h = hud();
    long long target = h ? h->levelscore() : 0;
    if (!h) eng::log("ClusterBoard: there is no window Game to read the target from");
    if (score >= target) {
        level += 1;
        auto& user = UserManager::instance();
        if (user.getHighestScore() < score) user.setHighestScore(score);
        if (h) h->ready_go1(level, [this] {
            if (auto p = root.lock()) gamestart(p);
        });
        return;
    }
    // The score goes back to levelscore when go runs, not when the prompt opens, so it stays as it
    // was while "mbad" is shown. If the parent has gone by then, no board is dealt.
    std::function<void()> restart = [this] {
        auto go = [this] {
            score = levelscore;
            if (auto p = root.lock()) gamestart(p);
        };
        if (auto* hh = hud()) hh->ready_go1(level, go);
        else go();
    };
    GameUIManager::instance().setshow_window("mbad", restart);
}

// Saves the board, then resets level and score; the record must be filled before the reset. Cells
// are written as "0" to "5", the form checkRecord accepts.
void ClusterBoard::gameOut() {
    timer.stop();
    UserManager::StarBoardRecord rec;
    rec.map.assign(N, std::vector<std::string>(N));
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r) rec.map[c][r] = std::to_string(gridlist[c][r]);
    rec.levels = level;
    rec.score = score;
    UserManager::instance().setLastGameData(rec);
    level = 1;
    score = 0;
    layer->removeAllChildren();
    layer->removeFromParent();
    // Menu is shown from the callback of hide_window, so it follows the hiding of Game.
    GameUIManager::instance().hide_window("Game", [] { GameUIManager::instance().show_window("Menu"); });
}

// --- skills ------------------------------------------------------------------------------------

void ClusterBoard::playSound(const char* path) {
    if (UserManager::instance().getBgSongState()) AudioManager::instance().playEffect(path, false);
}

// Bomb and paint are merely armed here and wait for a touch, because changeAllStarType returns
// unless the type is 3. The rainbow is applied at once.
void ClusterBoard::setSkillType(int skill) {
    UsingSkillType = skill;
    changeAllStarType();
}

// Expects a column and row from 1 to 10, which touch_began ensures by dropping 0. The cell is kept
// in change_i_j because the paint's colour arrives later, through changeStarType.
void ClusterBoard::UsingSkill(int c, int r) {
    change_i_j = {c, r};
    Star* at = starlist[c - 1][r - 1];
    if (UsingSkillType == 1) {
        STAR_SAME_LIST.clear();
        if (!at) {
            UsingSkillType = 0;
            return;
        }
        // The touched cell and its eight neighbours; places off the board are skipped, so a corner
        // hits at most four stars.
        static constexpr int kAround[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (auto& d : kAround) {
            int cc = c - 1 + d[0], rr = r - 1 + d[1];
            if (cc < 0 || cc >= N || rr < 0 || rr >= N) continue;
            if (Star* s = starlist[cc][rr]) STAR_SAME_LIST.push_back(s);
        }
        // A star with nothing around it is left alone: no cost, and the bomb stays armed.
        if (STAR_SAME_LIST.size() >= 2) {
            std::vector<Star*> hit = STAR_SAME_LIST;
            TouchEnabled = false;
            playSound("sounds/Props_Bomb.ogg");
            popCluster(hit);
            if (auto* h = hud()) h->updataShow({level, score, int(hit.size())});
            score += points((long long)hit.size());
            restoredOver_ = false;
            // gridlist is indexed by column first, so the star's row field holds the board column
            // here and its col field the board row.
            for (Star* s : hit) gridlist[s->row - 1][s->col - 1] = 0;
            STAR_SAME_LIST.clear();
            updataStarDown();
            UserManager::instance().StarIntMoney(-5);
            UsingSkillType = 0;
        } else {
            STAR_SAME_LIST.clear();
        }
    } else if (UsingSkillType == 2) {
        // Nothing to paint on an empty cell: no colour offered, nothing spent.
        if (!at) return;
        eng::Vec2 p = POSITIONLIST[c - 1][r - 1];
        if (auto* h = hud()) h->UingSkillTpye2(p.x, p.y);
    }
    if (auto* h = hud()) h->updataDiamonds();
}

// The second half of the paint, answering UingSkillTpye2. Cancelling with 6 disarms without cost,
// while an unknown colour is logged and leaves the paint armed for another answer.
void ClusterBoard::changeStarType(int colour) {
    if (UsingSkillType != 2) return;
    if (colour == 6) {
        UsingSkillType = 0;
        return;
    }
    if (colour < 1 || colour > Star::kColours) {
        eng::log("ClusterBoard: the paint has no colour " + std::to_string(colour));
        return;
    }
    auto [c, r] = change_i_j;
    Star* s = (c >= 1 && c <= N && r >= 1 && r <= N) ? starlist[c - 1][r - 1] : nullptr;
    if (!s) {
        // The cell emptied since: nothing to colour, nothing spent.
        UsingSkillType = 0;
        return;
    }
    s->setTpye(colour);
    // Star and grid must take the colour together, since isOver reads the grid and fallNow reads
    // the star.
    gridlist[c - 1][r - 1] = colour;
    restoredOver_ = false;
    UserManager::instance().StarIntMoney(-5);
    UsingSkillType = 0;
    resetStar();
    if (auto* h = hud()) h->updataDiamonds();
    playSound("sounds/Props_Paint.ogg");
    if (isOver()) gameOver();
}

// Recolours the stars in place; empty cells stay empty, so nothing has to fall. A star may draw
// the colour it had, and the result may hold no pair at all, hence the end test.
void ClusterBoard::changeAllStarType() {
    if (UsingSkillType != 3) return;
    playSound("sounds/Props_Rainbow.ogg");
    auto& rnd = eng::engine().random();
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r)
            if (Star* s = starlist[c][r]) {
                int t = rnd.randomInt(1, Star::kColours);
                s->setTpye(t);
                gridlist[c][r] = t;
            }
    restoredOver_ = false;
    UserManager::instance().StarIntMoney(-5);
    if (auto* h = hud()) h->updataDiamonds();
    UsingSkillType = 0;
    resetStar();
    if (isOver()) gameOver();
}

// --- the idle hint ---------------------------------------------------------------------------

void ClusterBoard::findAnswer() {
    // From 0 the count takes seven calls to reach 7, and the eighth searches. A hint already found
    // blocks a new search until a touch clears it.
    if (tipstime <= 6 || !tipsStarlist.empty()) {
        ++tipstime;
        return;
    }
    eng::log("------------------" + std::to_string(tipstime));
    eng::log(eng::strfmt("--------->>-------%.3f", eng::processorSeconds()));
    tipsStarlist.clear();
    for (int c = 0; c < N; ++c)
        for (int r = 0; r < N; ++r) {
            Star* s = starlist[c][r];
            if (!s) continue;
            STAR_SAME_LIST.clear();
            if (!s->STAR_LIST.empty()) {
                STAR_SAME_LIST.push_back(s);
                s->Search(nullptr);
            }
            // A strictly larger cluster is needed to replace the best one, so of equal clusters
            // the first found stays, going from the left column and upwards. shared_from_this
            // keeps the hinted stars alive even if the cells are dropped.
            if (STAR_SAME_LIST.size() > tipsStarlist.size()) {
                tipsStarlist.clear();
                for (Star* x : STAR_SAME_LIST) tipsStarlist.push_back(x->shared_from_this());
            }
        }
    if (tipsStarlist.size() > 1)
        for (auto& s : tipsStarlist) s->breath();
    STAR_SAME_LIST.clear();
    // Sets the links afresh after the many searches, so the next touch starts from a full set of
    // neighbours.
    resetStar();
    eng::log(eng::strfmt("--------->>-------%.3f", eng::processorSeconds()));
}
