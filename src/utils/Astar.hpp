#pragma once
// A* search on a grid of cells with eight neighbours: side steps cost 10,
// corner steps 14, the estimate is 10 times the Manhattan distance, and a
// corner step never cuts past a blocked side cell.
#include <cstdint>
#include <vector>

#include "core/Singleton.hpp"
#include "utils/Mark.hpp"

class Astar : public Singleton<Astar> {
public:
    // Column first: grid[x][y] is the cell (x, y), cells from 0.
    using Grid = std::vector<std::vector<int>>;
    static constexpr int STRAIGHT = 10;
    static constexpr int SLANT = 14;

    void init();
    // A grid with at least one column replaces the current one; an empty one is ignored.
    void set_map(const Grid& grid);
    // The blocking cell value (1 at first).
    void setBlockMar(int value);
    void setWayMark(int value) { _wayMark = value; }
    // The cells from start to goal, both included; empty when there is no
    // path or no grid. The start alone when it is the goal.
    std::vector<MarkPoint> findWay(int startX, int startY, int goalX, int goalY);

    // A block table (row first, as the barrier map keeps it) turned column first.
    static Grid grid_from_rows(const std::vector<std::vector<int>>& rows);

    // Logs every step of the search (sorted f values, chosen cells, new nodes).
    void set_trace(bool on) { trace_ = on; }
    // The node the last search made for a cell, or null when it reached none.
    const Mark* mark_at(int x, int y) const;
    bool is_blocked(int x, int y) const;
    int width() const { return _w; }
    int height() const { return _h; }

private:
    // Lower f first; among equal f the one nearer the goal. Costs are never
    // negative, so (f, h) packs into one key that orders the same way.
    struct Open {
        uint64_t key;
        int cell;
    };
    static uint64_t open_key(int f, int h) { return uint64_t(uint32_t(f)) << 32 | uint32_t(h); }
    struct Later {
        bool operator()(const Open& a, const Open& b) const { return a.key > b.key; }
    };
    // Cells are kept with a blocked border one cell wide, so that a
    // neighbour is a fixed offset away and needs no bounds test.
    int stride() const { return _h + 2; }
    int cell(int x, int y) const { return (x + 1) * stride() + (y + 1); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _w && y < _h; }
    void mark_blocked();
    // The node for the neighbour at `cell` of the current node, or null when
    // it cannot be entered or is open already (then it may take a better parent).
    Mark* newMark(int cell, int x, int y, bool corner, const Mark* parent, int sideA, int sideB);
    void addOpenList(Mark* m, int cell);

    Grid _mapArr;
    int _w = 1, _h = 1;
    int _startX = 0, _startY = 0, _endX = 0, _endY = 0;
    int _blockMark = 1;
    int _wayMark = 0;
    bool trace_ = false;

    std::vector<uint8_t> blocked_;  // with the border
    std::vector<Mark> marks_;       // one node per cell, valid for the search of stamp_
    // Per cell: the search stamp in the low 30 bits, open/closed in the top two.
    std::vector<uint32_t> status_;
    uint32_t stamp_ = 0;
    std::vector<Open> open_;
};
