#pragma once
// The whole game started headless with the star board set up, a HUD window
// "Game" of our own that writes down every call the board makes, and a plain
// parent node for the board on the UI layer (so touches land in board space).
// Boards are laid by hand through the board's own restore: a saved record
// written with UserManager, then lastGamestart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ClusterBoard.hpp"
#include "UI/UiGameFixture.hpp"
#include "manager/UserManager.hpp"

class FakeHud : public Dlgbase, public ClusterBoardHud {
public:
    struct Eff {
        int points;
        double delay;
        float x, y;
    };
    static GameUIManager::Factory factory() {
        return [](const WindowSpec& row) {
            auto d = std::make_shared<FakeHud>();
            d->buildView(row);
            return d;
        };
    }
    void updataShow(const Show& r) override {
        if (perLevel) target = perLevel * r.level;
        shows.push_back(r);
        calls.push_back("show");
    }
    void showScoreEff(int points, double delay, float x, float y) override { effs.push_back({points, delay, x, y}); }
    void showTips() override { calls.push_back("tips"); }
    void Reward(int left) override {
        rewards.push_back(left);
        calls.push_back("reward");
    }
    // Answers after half a second, as a level intro would.
    void ready_go1(int level, std::function<void()> go) override {
        readies.push_back(level);
        calls.push_back("ready");
        _widget->runAction(eng::Sequence::make(eng::DelayTime::create(0.5), eng::CallFunc::create(go)));
    }
    long long levelscore() const override { return target; }
    void UingSkillTpye2(float x, float y) override {
        paints.push_back({x, y});
        calls.push_back("paint");
    }
    void updataDiamonds() override { calls.push_back("diamonds"); }
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    long long target = 0;
    long long perLevel = 0;  // when set, the target grows by this much a level
    std::vector<std::string> calls;
    std::vector<Show> shows;
    std::vector<Eff> effs;
    std::vector<int> rewards, readies;
    std::vector<eng::Vec2> paints;
};

class BoardFixture : public UiGameFixture {
public:
    // Top row first; "." an empty cell, "1" to "5" a colour; rows below the
    // last one given are empty.
    using Rows = std::vector<std::string>;

protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        boardSetUp();
    }
    // A new run on a new data folder, for the next case of a table.
    void fresh() {
        stopGame();
        logs->clear();
        dataDir = std::make_unique<TempDir>();
        startEngine();
        startGame();
        frames(1);
        boardSetUp();
    }
    void boardSetUp() {
        ui().registerClass("Game", FakeHud::factory());
        ui().show_window("Game");
        hud = ui().find_window_as<FakeHud>("Game");
        ASSERT_TRUE(hud);
        parent = eng::Node::create();
        uiLayer()->addChild(parent, 5);
        UserManager::instance().setBgSongState(true);
    }
    ClusterBoard& board() { return ClusterBoard::instance(); }
    UserManager& user() { return UserManager::instance(); }

    static UserManager::StarBoardRecord record(const Rows& rows, int level = 1, long long score = 0) {
        UserManager::StarBoardRecord r;
        r.map.assign(10, std::vector<std::string>(10, "0"));
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t c = 0; c < rows[i].size() && c < 10; ++c)
                if (rows[i][c] != '.') r.map[c][rows.size() - 1 - i] = std::string(1, rows[i][c]);
        r.levels = level;
        r.score = score;
        return r;
    }
    // Lays the board by hand and lets it slide in.
    void lay(const Rows& rows, int level = 1, long long score = 0) {
        user().setLastGameData(record(rows, level, score));
        board().lastGamestart(parent);
        seconds(1.05);
    }
    // The colour grid, top row first, as lay() takes it; empty top rows left out.
    Rows grid() {
        Rows out;
        for (int r = 9; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < 10; ++c) line += board().gridlist[c][r] ? char('0' + board().gridlist[c][r]) : '.';
            if (!out.empty() || line != "..........") out.push_back(line);
        }
        return out;
    }
    eng::Vec2 centre(int column, int row) { return board().POSITIONLIST[column - 1][row - 1]; }
    void tapCell(int column, int row) {
        eng::Vec2 p = centre(column, row);
        tap(p.x, p.y);
    }
    // A removal runs its fall, column closing and end test in 0.7 seconds;
    // the stars finish sliding 0.2 seconds later.
    void settle() { seconds(0.95); }
    // Steps frames until the condition holds (at most `limit` seconds); the game time it took.
    double until(const std::function<bool()>& done, double limit = 5) {
        double t0 = director().totalTime();
        while (!done() && director().totalTime() - t0 < limit) frames(1);
        return director().totalTime() - t0;
    }
    // How often a sound was played.
    int played(const std::string& path) {
        return int(std::count(audio->calls.begin(), audio->calls.end(), "playEffect " + path));
    }
    int stars() {
        int n = 0;
        for (auto& col : board().gridlist)
            for (int v : col) n += v != 0;
        return n;
    }
    // What holds on a settled board.
    void expectSettled(const std::string& where) {
        SCOPED_TRACE(where);
        auto& b = board();
        int occupied = 0;
        bool emptyColumnSeen = false;
        for (int c = 0; c < 10; ++c) {
            bool gap = false, any = false;
            for (int r = 0; r < 10; ++r) {
                Star* s = b.starlist[c][r];
                int g = b.gridlist[c][r];
                ASSERT_EQ(g == 0, s == nullptr) << "cell " << c + 1 << "," << r + 1;
                if (!s) {
                    gap = true;
                    continue;
                }
                any = true;
                ++occupied;
                EXPECT_FALSE(gap) << "a star over a gap at " << c + 1 << "," << r + 1;
                EXPECT_EQ(s->type, g);
                EXPECT_EQ(s->row, c + 1);
                EXPECT_EQ(s->col, r + 1);
                ASSERT_TRUE(s->view);
                EXPECT_EQ(s->view->getParent(), b.layer.get());
                EXPECT_NEAR(s->view->getPositionX(), centre(c + 1, r + 1).x, 0.01);
                EXPECT_NEAR(s->view->getPositionY(), centre(c + 1, r + 1).y, 0.01);
            }
            if (!any) emptyColumnSeen = true;
            else EXPECT_FALSE(emptyColumnSeen) << "column " << c + 1 << " right of an empty column";
        }
        EXPECT_EQ(int(b.layer->getChildrenCount()), occupied) << "popped views left on the layer";
    }

    std::shared_ptr<FakeHud> hud;
    eng::NodePtr parent;
};
