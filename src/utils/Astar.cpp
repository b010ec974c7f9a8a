/*
 * Finds a path between two cells of a grid with an A* search over the eight neighbours. set_map
 * copies the grid and sizes the flat arrays, and mark_blocked derives the blocked cells. findWay
 * then repeatedly offers the current cell's neighbours through newMark and addOpenList, closes the
 * cell and takes the best open one from a heap. A new stamp per search makes older marks invalid
 * without clearing them. A border of blocked cells lets the search step to neighbours without
 * bounds checks.
 */
#include "utils/Astar.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/log.hpp"

namespace {
// The top two bits of a status word hold the state and the low 30 the search stamp; a cell with
// another stamp counts as unseen.
constexpr uint32_t kOpen = 1u << 30, kClosed = 2u << 30, kStateBits = 3u << 30, kStampMask = ~kStateBits;
}

void Astar::init() {
    _mapArr.clear();
    _w = _h = 1;
    _startX = _startY = _endX = _endY = 0;
    _blockMark = 1;
    _wayMark = 0;
    open_.clear();
    marks_.clear();
    status_.clear();
    blocked_.clear();
    stamp_ = 0;
}

void Astar::set_map(const Grid& grid) {
    // An empty grid is ignored and the previous map stays in use.
    if (grid.empty()) return;
    _mapArr = grid;
    _w = int(grid.size());
    _h = int(grid[0].size());
    size_t n = size_t(_w + 2) * size_t(stride());
    marks_.assign(n, Mark());
    status_.assign(n, 0);
    stamp_ = 0;
    mark_blocked();
}

void Astar::setBlockMar(int value) {
    _blockMark = value;
    mark_blocked();
}

void Astar::mark_blocked() {
    if (_mapArr.empty()) {
        blocked_.clear();
        return;
    }
    // Everything starts blocked and only cells of the map are rewritten, which leaves the border
    // at 1.
    blocked_.assign(size_t(_w + 2) * size_t(stride()), 1);
    for (int x = 0; x < _w; ++x) {
        const auto& col = _mapArr[size_t(x)];
        for (int y = 0; y < _h; ++y)
            // A short column of an uneven grid has nothing to stand on past its end.
            blocked_[size_t(cell(x, y))] = size_t(y) >= col.size() || col[size_t(y)] == _blockMark;
    }
}

Astar::Grid Astar::grid_from_rows(const std::vector<std::vector<int>>& rows) {
    Grid g;
    if (rows.empty()) return g;
    size_t w = rows[0].size();
    // Swaps the axes: rows {{1,2,3},{4,5,6}} become columns {{1,4},{2,5},{3,6}}. The first row
    // sets the width; shorter rows are filled up with 0 and longer ones cut.
    g.assign(w, std::vector<int>(rows.size(), 0));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < w && x < rows[y].size(); ++x) g[x][y] = rows[y][x];
    return g;
}

bool Astar::is_blocked(int x, int y) const {
    return _mapArr.empty() || !inside(x, y) || blocked_[size_t(cell(x, y))];
}

const Mark* Astar::mark_at(int x, int y) const {
    if (!inside(x, y) || status_.empty() || stamp_ == 0) return nullptr;
    int c = cell(x, y);
    uint32_t st = status_[size_t(c)];
    return (st & kStampMask) == stamp_ && (st & kStateBits) ? &marks_[size_t(c)] : nullptr;
}

void Astar::addOpenList(Mark* m, int c) {
    if (!m) return;
    status_[size_t(c)] = stamp_ | kOpen;
    open_.push_back({open_key(m->_f, m->_h), c});
    std::push_heap(open_.begin(), open_.end(), Later());
}

Mark* Astar::newMark(int c, int x, int y, bool corner, const Mark* parent, int sideA, int sideB) {
    if (blocked_[size_t(c)]) return nullptr;
    // Corners are never cut: both side cells between must be free.
    if (corner && (blocked_[size_t(sideA)] || blocked_[size_t(sideB)])) return nullptr;
    uint32_t st = status_[size_t(c)];
    bool known = (st & kStampMask) == stamp_;
    if (known && (st & kStateBits) == kClosed) return nullptr;
    // Sum of the distances in x and y: from 2,3 to 5,1 it is 3 + 2 = 5 straight steps.
    int h = STRAIGHT * (std::abs(_endX - x) + std::abs(_endY - y));
    int step = corner ? SLANT : STRAIGHT;
    Mark& m = marks_[size_t(c)];
    if (known && (st & kStateBits) == kOpen) {
        int before = m._f;
        m.takeBestPare(parent, step, h);
        if (m._f != before) {
            // The old heap entry goes stale; this one carries the better cost.
            open_.push_back({open_key(m._f, m._h), c});
            std::push_heap(open_.begin(), open_.end(), Later());
        }
        // Null because the cell is already in the heap; addOpenList must not add it again.
        return nullptr;
    }
    m.init();
    m.creat(x, y, parent, step, h);
    if (trace_) eng::log(eng::strfmt("Astar new %d,%d g=%d h=%d f=%d", x, y, m._g, m._h, m._f));
    return &m;
}

// The path includes both ends. It is empty when there is no map, the start lies outside it or the
// goal cannot be reached; the start cell is not tested for being blocked.
std::vector<MarkPoint> Astar::findWay(int startX, int startY, int goalX, int goalY) {
    if (_mapArr.empty()) return {};
    _startX = startX;
    _startY = startY;
    _endX = goalX;
    _endY = goalY;
    if (!inside(startX, startY)) return {};
    if (startX == goalX && startY == goalY) return {{startX, startY}};

    if (++stamp_ > kStampMask) {  // the stamps ran out: forget every old search
        std::fill(status_.begin(), status_.end(), 0);
        stamp_ = 1;
    }
    open_.clear();
    const int sx = stride();
    int cc = cell(startX, startY);
    Mark* cur = &marks_[size_t(cc)];
    cur->init();
    cur->creat(startX, startY, nullptr, 0, 0);

    // Corners first, then sides: (dx, dy, corner).
    static constexpr int kSteps[8][3] = {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1},
                                         {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (;;) {
        int x = cur->_posX, y = cur->_posY;
        for (const auto& s : kSteps) {
            // A step in x moves by one stride and a step in y by one cell. For (1,-1) the target
            // is cc + sx - 1 and its side cells are cc + sx and cc - 1.
            int n = cc + s[0] * sx + s[1];
            addOpenList(newMark(n, x + s[0], y + s[1], s[2] != 0, cur, cc + s[0] * sx, cc + s[1]), n);
        }
        status_[size_t(cc)] = stamp_ | kClosed;

        cur = nullptr;
        while (!open_.empty()) {
            std::pop_heap(open_.begin(), open_.end(), Later());
            Open top = open_.back();
            open_.pop_back();
            Mark& m = marks_[size_t(top.cell)];
            // Skip entries of closed cells and those a better parent made stale.
            if ((status_[size_t(top.cell)] & kStateBits) != kOpen || open_key(m._f, m._h) != top.key) continue;
            cur = &m;
            cc = top.cell;
            break;
        }
        if (!cur) {
            if (trace_) eng::log("Astar: no path");
            return {};
        }
        if (trace_) eng::log(eng::strfmt("Astar take %d,%d f=%d", cur->_posX, cur->_posY, cur->_f));
        // Tested when the goal is taken from the heap, not when first seen, so a cheaper parent
        // found in between still counts.
        if (cur->_posX == goalX && cur->_posY == goalY) break;
    }

    std::vector<MarkPoint> path;
    // The walk runs from the goal back to the start, whose null parent ends it, and is then
    // reversed.
    for (const Mark* m = cur; m; m = m->_pare) path.push_back(m->get_point());
    std::reverse(path.begin(), path.end());
    return path;
}
