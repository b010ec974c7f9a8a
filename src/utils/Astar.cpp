#include "utils/Astar.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/log.hpp"

namespace {
constexpr uint8_t kOpen = 1, kClosed = 2;
}

void Astar::init() {
    _mapArr.clear();
    _w = _h = 1;
    _startX = _startY = _endX = _endY = 0;
    _blockMark = 1;
    _wayMark = 0;
    open_.clear();
    marks_.clear();
    stamp_of_.clear();
    state_.clear();
}

void Astar::set_map(const Grid& grid) {
    if (grid.empty()) return;
    _mapArr = grid;
    _w = int(grid.size());
    _h = int(grid[0].size());
    size_t n = size_t(_w) * size_t(_h);
    marks_.assign(n, Mark());
    stamp_of_.assign(n, 0);
    state_.assign(n, 0);
    stamp_ = 0;
}

Astar::Grid Astar::grid_from_rows(const std::vector<std::vector<int>>& rows) {
    Grid g;
    if (rows.empty()) return g;
    size_t w = rows[0].size();
    g.assign(w, std::vector<int>(rows.size(), 0));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < w && x < rows[y].size(); ++x) g[x][y] = rows[y][x];
    return g;
}

bool Astar::is_blocked(int x, int y) const {
    if (!inside(x, y)) return true;
    const auto& col = _mapArr[size_t(x)];
    // A short column of an uneven grid has nothing to stand on past its end.
    if (size_t(y) >= col.size()) return true;
    return col[size_t(y)] == _blockMark;
}

const Mark* Astar::mark_at(int x, int y) const {
    if (!inside(x, y) || state_.empty()) return nullptr;
    int c = cell(x, y);
    return stamp_of_[size_t(c)] == stamp_ && state_[size_t(c)] ? &marks_[size_t(c)] : nullptr;
}

// Lower f first; among equal f the one nearer the goal, then the older one.
bool Astar::later(const Open& a, const Open& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.seq > b.seq;
}

void Astar::addOpenList(Mark* m) {
    if (!m) return;
    int c = cell(m->_posX, m->_posY);
    state_[size_t(c)] = kOpen;
    open_.push_back({m->_f, m->_h, seq_++, c});
    std::push_heap(open_.begin(), open_.end(), later);
}

Mark* Astar::newMark(int x, int y, bool corner, const Mark* parent) {
    if (!inside(x, y) || is_blocked(x, y)) return nullptr;
    if (corner && (is_blocked(x, parent->_posY) || is_blocked(parent->_posX, y))) return nullptr;
    size_t c = size_t(cell(x, y));
    bool known = stamp_of_[c] == stamp_;
    if (known && state_[c] == kClosed) return nullptr;
    int h = STRAIGHT * (std::abs(_endX - x) + std::abs(_endY - y));
    int step = corner ? SLANT : STRAIGHT;
    if (known && state_[c] == kOpen) {
        Mark& m = marks_[c];
        int before = m._f;
        m.takeBestPare(parent, step, h);
        if (m._f != before) {
            // The old heap entry goes stale; this one carries the better cost.
            open_.push_back({m._f, m._h, seq_++, int(c)});
            std::push_heap(open_.begin(), open_.end(), later);
        }
        return nullptr;
    }
    stamp_of_[c] = stamp_;
    state_[c] = 0;
    Mark& m = marks_[c];
    m.init();
    m.creat(x, y, parent, step, h);
    if (trace_) eng::log(eng::strfmt("Astar new %d,%d g=%d h=%d f=%d", x, y, m._g, m._h, m._f));
    return &m;
}

std::vector<MarkPoint> Astar::findWay(int startX, int startY, int goalX, int goalY) {
    if (_mapArr.empty()) return {};
    _startX = startX;
    _startY = startY;
    _endX = goalX;
    _endY = goalY;
    if (!inside(startX, startY)) return {};
    if (startX == goalX && startY == goalY) return {{startX, startY}};

    if (++stamp_ == 0) {  // the stamps wrapped: forget every old search
        std::fill(stamp_of_.begin(), stamp_of_.end(), 0);
        stamp_ = 1;
    }
    open_.clear();
    seq_ = 0;
    size_t sc = size_t(cell(startX, startY));
    stamp_of_[sc] = stamp_;
    Mark* cur = &marks_[sc];
    cur->init();
    cur->creat(startX, startY, nullptr, 0, 0);

    static constexpr int kSteps[8][3] = {{1, -1, 1}, {1, 1, 1},  {-1, 1, 1}, {-1, -1, 1},
                                         {0, -1, 0}, {1, 0, 0},  {0, 1, 0},  {-1, 0, 0}};
    for (;;) {
        for (const auto& s : kSteps) addOpenList(newMark(cur->_posX + s[0], cur->_posY + s[1], s[2] != 0, cur));
        state_[size_t(cell(cur->_posX, cur->_posY))] = kClosed;

        cur = nullptr;
        while (!open_.empty()) {
            std::pop_heap(open_.begin(), open_.end(), later);
            Open top = open_.back();
            open_.pop_back();
            Mark& m = marks_[size_t(top.cell)];
            if (state_[size_t(top.cell)] != kOpen || m._f != top.f) continue;  // stale entry
            cur = &m;
            break;
        }
        if (!cur) {
            if (trace_) eng::log("Astar: no path");
            return {};
        }
        if (trace_) eng::log(eng::strfmt("Astar take %d,%d f=%d", cur->_posX, cur->_posY, cur->_f));
        if (cur->_posX == goalX && cur->_posY == goalY) break;
    }

    std::vector<MarkPoint> path;
    for (const Mark* m = cur; m; m = m->_pare) path.push_back(m->get_point());
    std::reverse(path.begin(), path.end());
    return path;
}
