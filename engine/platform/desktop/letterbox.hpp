#pragma once
// The design area scaled into a window of any size with the aspect kept:
// bars fill the rest. Window pixels have y down; design points have y up.
#include <algorithm>
#include <cmath>

#include "engine/geometry.hpp"

namespace eng::desktop {

struct Letterbox {
    Size design{1136, 640};
    int outW = 1136, outH = 640;
    float scale = 1;
    float offX = 0, offY = 0;

    static Letterbox fit(Size design, int outW, int outH) {
        Letterbox lb;
        lb.design = design;
        lb.outW = std::max(outW, 1);
        lb.outH = std::max(outH, 1);
        if (design.width <= 0 || design.height <= 0) return lb;
        lb.scale = std::min(float(lb.outW) / design.width, float(lb.outH) / design.height);
        lb.offX = (float(lb.outW) - design.width * lb.scale) / 2;
        lb.offY = (float(lb.outH) - design.height * lb.scale) / 2;
        return lb;
    }

    // Window pixel (y down) -> design point (y up).
    Vec2 toDesign(float px, float py) const {
        return {(px - offX) / scale, design.height - (py - offY) / scale};
    }
    // Design point (y up) -> window pixel (y down).
    Vec2 toPixel(Vec2 p) const { return {offX + p.x * scale, offY + (design.height - p.y) * scale}; }

    bool inDesignArea(Vec2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x <= design.width && p.y <= design.height;
    }
    // The part of the window the design area covers, in whole pixels.
    void viewport(int& x, int& y, int& w, int& h) const {
        x = int(std::lround(offX));
        y = int(std::lround(offY));
        w = int(std::lround(design.width * scale));
        h = int(std::lround(design.height * scale));
    }
};

}  // namespace eng::desktop
