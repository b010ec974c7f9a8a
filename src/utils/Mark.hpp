#pragma once
// A node of the grid path search: one cell, its parent and its costs.
struct MarkPoint {
    int x = 0, y = 0;
    bool operator==(const MarkPoint&) const = default;
};

class Mark {
public:
    void init() { *this = Mark(); }
    // With a parent: g = parent's g + step, h = estimate, f = g + h.
    void creat(int x, int y, const Mark* parent, int step, int estimate);
    // Takes the parent when the way through it is cheaper than the current one.
    void takeBestPare(const Mark* parent, int step, int estimate);

    MarkPoint get_point() const { return {_posX, _posY}; }
    int get_posX() const { return _posX; }
    int get_posY() const { return _posY; }
    const Mark* get_pMark() const { return _pare; }
    int get_f() const { return _f; }
    int get_g() const { return _g; }
    int get_h() const { return _h; }

    const Mark* _pare = nullptr;
    int _g = 0, _h = 0, _f = 0;
    int _posX = 0, _posY = 0;
};
