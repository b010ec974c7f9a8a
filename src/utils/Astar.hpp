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
    void setBlockMar(int value) { _blockMark = value; }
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
    struct Open {
        int f, h;
        uint32_t seq;
        int cell;
    };
    static bool later(const Open& a, const Open& b);
    int cell(int x, int y) const { return x * _h + y; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _w && y < _h; }
    Mark* newMark(int x, int y, bool corner, const Mark* parent);
    void addOpenList(Mark* m);

    Grid _mapArr;
    int _w = 1, _h = 1;
    int _startX = 0, _startY = 0, _endX = 0, _endY = 0;
    int _blockMark = 1;
    int _wayMark = 0;
    bool trace_ = false;

    // Per-cell nodes and list membership, valid for the search of stamp_.
    std::vector<Mark> marks_;
    std::vector<uint32_t> stamp_of_;
    std::vector<uint8_t> state_;  // 1 open, 2 closed
    uint32_t stamp_ = 0;
    std::vector<Open> open_;
    uint32_t seq_ = 0;
};
