/*
 * Drives the grid path finder over small maps drawn as text, checking both the returned cells and
 * the costs left in the search nodes. A test builds its map with grid, passes it to set_map and
 * calls findWay; mark_at then shows the node that the search left at a cell, with its g, h, f and
 * parent. expectWalkable holds the movement rules shared by the longer paths. The last test works
 * on Mark alone, without a grid, to pin down when a node changes its parent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/log.hpp"
#include "utils/Astar.hpp"

namespace {
// A grid from rows of text, top row first: '#' blocks, anything else is free.
Astar::Grid grid(const std::vector<std::string>& rows) {
    std::vector<std::vector<int>> r;
    for (const auto& s : rows) {
        r.emplace_back();
        // The column becomes x and the row becomes y, counted from the top: in {"..", ".#"} the
        // blocked cell is (1, 1). The 1 matches the blocking value in force until setBlockMar
        // changes it.
        for (char c : s) r.back().push_back(c == '#' ? 1 : 0);
    }
    return Astar::grid_from_rows(r);
}

// Each step goes to one of the eight neighbours, onto a free cell, and never cuts a corner.
void expectWalkable(const Astar& a, const std::vector<MarkPoint>& path) {
    // An empty path passes this loop without a single check, so callers assert first that a path
    // was found.
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_FALSE(a.is_blocked(path[i].x, path[i].y)) << "step " << i;
        if (i == 0) continue;
        int dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy)) << "step " << i;
        // A diagonal step squeezes between two side cells and both must be free: from (2,2) to
        // (3,3) these are (3,2) and (2,3).
        if (dx && dy) {
            EXPECT_FALSE(a.is_blocked(path[i - 1].x + dx, path[i - 1].y)) << "corner cut at step " << i;
            EXPECT_FALSE(a.is_blocked(path[i - 1].x, path[i - 1].y + dy)) << "corner cut at step " << i;
        }
    }
}
}  // namespace

TEST(AstarTest, SideAndCornerNeighboursCostTenAndFourteen) {
    Astar a;
    a.set_map(grid({".....", ".....", ".....", ".....", "....."}));
    auto side = a.findWay(2, 2, 3, 2);
    EXPECT_EQ(side, (std::vector<MarkPoint>{{2, 2}, {3, 2}}));
    // The goal's mark is read in full before the next findWay, and later marks are fetched anew,
    // so no check relies on a mark outliving its search.
    const Mark* goal = a.mark_at(3, 2);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->get_g(), 10);
    EXPECT_EQ(goal->get_f(), 10);
    ASSERT_NE(goal->get_pMark(), nullptr);
    EXPECT_EQ(goal->get_pMark()->get_point(), (MarkPoint{2, 2}));
    // The chain of parents ends at the start, whose parent is null.
    EXPECT_EQ(goal->get_pMark()->get_pMark(), nullptr);

    auto corner = a.findWay(2, 2, 3, 3);
    EXPECT_EQ(corner, (std::vector<MarkPoint>{{2, 2}, {3, 3}}));
    EXPECT_EQ(a.mark_at(3, 3)->get_g(), 14);
    // A neighbour that the search opened but did not take keeps its estimate.
    const Mark* n = a.mark_at(2, 1);
    ASSERT_NE(n, nullptr);
    // The estimate counts side steps only, 10 for each column and row left to the goal (3,3),
    // although a diagonal step costs 14. From (2,1) that is 1 column and 2 rows, so 30.
    EXPECT_EQ(n->get_h(), 10 * (1 + 2));
}

TEST(AstarTest, CornersAreNeverCut) {
    // One blocked side is enough to forbid the diagonal, so each round closes just one of the two.
    for (const char* blockedSide : {"side (3,2)", "side (2,3)"}) {
        Astar a;
        bool right = std::string(blockedSide) == "side (3,2)";
        a.set_map(grid({".....", ".....", right ? "...#." : ".....", right ? "....." : "..#..", "....."}));
        auto path = a.findWay(2, 2, 3, 3);
        ASSERT_FALSE(path.empty()) << blockedSide;
        EXPECT_EQ(path.size(), 3u) << blockedSide << ": around, through the open side";
        expectWalkable(a, path);
        // Two side steps cost 10 + 10 = 20, while a cut corner would show up here as 14.
        EXPECT_GE(a.mark_at(3, 3)->get_g(), 20) << blockedSide;
    }
}

TEST(AstarTest, FollowsAOneCellWideSpiralToItsEnd) {
    Astar a;
    a.set_map(grid({
        "..........",
        ".########.",
        ".#......#.",
        ".#.####.#.",
        ".#.#..#.#.",
        ".#.#.##.#.",
        ".#.#....#.",
        ".#.######.",
        ".#........",
        ".#########",
    }));
    auto path = a.findWay(0, 9, 4, 4);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (MarkPoint{0, 9}));
    EXPECT_EQ(path.back(), (MarkPoint{4, 4}));
    expectWalkable(a, path);
    // The cost is added up again from the cells alone, so it checks the goal's g independently; a
    // step that changes both x and y is a slanted one.
    int cost = 0;
    for (size_t i = 1; i < path.size(); ++i)
        cost += (path[i].x != path[i - 1].x && path[i].y != path[i - 1].y) ? Astar::SLANT : Astar::STRAIGHT;
    EXPECT_EQ(cost, a.mark_at(4, 4)->get_g());
    // The corridor is one cell wide, so no corner may be cut: 9 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 side steps.
    EXPECT_EQ(path.size(), 54u);
    // The 54 cells include the start, which leaves 53 side steps at 10 each.
    EXPECT_EQ(cost, 530);
}

TEST(AstarTest, NoPathForABlockedOutsideOrWalledGoal) {
    Astar a;
    a.set_map(grid({".....", ".###.", ".#.#.", ".###.", "....."}));
    // Cell (2,2) is free itself, but the ring of '#' around it leaves no way in.
    EXPECT_TRUE(a.findWay(0, 0, 2, 2).empty()) << "walled off";
    EXPECT_TRUE(a.findWay(0, 0, 1, 1).empty()) << "blocked goal";
    EXPECT_TRUE(a.findWay(0, 0, 7, 1).empty()) << "goal outside";
    EXPECT_TRUE(a.findWay(-1, 0, 1, 0).empty()) << "start outside";
    EXPECT_FALSE(a.findWay(0, 0, 4, 4).empty()) << "the grid is still usable";
}

TEST(AstarTest, StartOnTheGoalIsAOneCellPath) {
    Astar a;
    a.set_map(grid({"...", "...", "..."}));
    // The path holds the one cell instead of being empty, so an empty result keeps its meaning of
    // "no way".
    EXPECT_EQ(a.findWay(1, 1, 1, 1), (std::vector<MarkPoint>{{1, 1}}));
}

TEST(AstarTest, AnEmptyGridLeavesThePreviousOneAndNoGridFindsNothing) {
    Astar a;
    EXPECT_TRUE(a.findWay(0, 0, 0, 1).empty()) << "no grid yet";
    a.set_map(grid({"..", ".#"}));
    a.set_map({});
    // The empty grid was ignored: the width and the blocked cell still come from the 2 x 2 map.
    EXPECT_EQ(a.width(), 2);
    EXPECT_TRUE(a.is_blocked(1, 1));
    // Another blocking value turns the map around.
    a.setBlockMar(0);
    // Now the '.' cells block and '#' is free, so the start (1,1) is open but the goal (0,0) is
    // not.
    EXPECT_TRUE(a.findWay(1, 1, 0, 0).empty());
    EXPECT_FALSE(a.is_blocked(1, 1));
}

TEST(AstarTest, TraceLogsTheSteps) {
    Astar a;
    a.set_map(grid({"...", "..."}));
    eng::LogCapture logs;
    a.findWay(0, 0, 2, 0);
    EXPECT_TRUE(logs.lines().empty()) << "quiet by default";
    a.set_trace(true);
    a.findWay(0, 0, 2, 0);
    // The goal lies two side steps away, so its f is g 20 plus h 0; the cell halfway has 10 behind
    // it and 10 ahead.
    EXPECT_TRUE(logs.contains("Astar take 2,0 f=20"));
    EXPECT_TRUE(logs.contains("Astar new 1,0 g=10 h=10 f=20"));
}

TEST(MarkTest, TakesANewParentOnlyWhenTheWayThroughItIsCheaper) {
    Mark start, viaA, viaB, node;
    start.creat(0, 0, nullptr, 0, 0);
    EXPECT_EQ(start.get_f(), 0) << "the start has no costs";
    viaA.creat(1, 0, &start, 10, 30);
    viaB.creat(0, 1, &start, 14, 30);
    // The fourth argument is the cost of the last step only; the parent's g is added to it, 14 +
    // 10.
    node.creat(1, 1, &viaB, 10, 20);  // g 24
    EXPECT_EQ(node.get_g(), 24);
    EXPECT_EQ(node.get_f(), 44);
    // A tie keeps the old parent, and the new estimate is not taken either.
    node.takeBestPare(&viaA, 14, 20);  // 10 + 14 = 24: not cheaper
    EXPECT_EQ(node.get_pMark(), &viaB);
    node.takeBestPare(&viaA, 10, 18);  // 20: cheaper
    EXPECT_EQ(node.get_pMark(), &viaA);
    EXPECT_EQ(node.get_g(), 20);
    EXPECT_EQ(node.get_h(), 18);
    EXPECT_EQ(node.get_f(), 38);
    // A null parent is ignored, even though its zero costs would look cheapest.
    node.takeBestPare(nullptr, 0, 0);
    EXPECT_EQ(node.get_pMark(), &viaA);
    EXPECT_EQ(node.get_point(), (MarkPoint{1, 1}));
}
