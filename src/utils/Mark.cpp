#include "utils/Mark.hpp"

void Mark::creat(int x, int y, const Mark* parent, int step, int estimate) {
    _posX = x;
    _posY = y;
    _pare = parent;
    if (parent) {
        _h = estimate;
        _g = parent->_g + step;
        _f = _g + _h;
    }
}

void Mark::takeBestPare(const Mark* parent, int step, int estimate) {
    if (!parent || parent->_g + step >= _g) return;
    _pare = parent;
    _g = parent->_g + step;
    _h = estimate;
    _f = _g + _h;
}
