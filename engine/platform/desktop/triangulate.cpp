#include "triangulate.hpp"

#include <cmath>

namespace eng::desktop {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so a
    // reflex vertex touching the ear blocks it.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

}  // namespace

std::vector<int> triangulate(const std::vector<Vec2>& pts) {
    std::vector<int> out;
    // Drop consecutive duplicates (and a closing point equal to the first).
    std::vector<int> v;
    for (int i = 0; i < int(pts.size()); ++i) {
        if (!v.empty() && pts[v.back()] == pts[i]) continue;
        v.push_back(i);
    }
    while (v.size() > 1 && pts[v.front()] == pts[v.back()]) v.pop_back();
    if (v.size() < 3) return out;

    double area = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 a = pts[v[i]], b = pts[v[(i + 1) % v.size()]];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (area == 0) return out;
    if (area < 0) std::vector<int>(v.rbegin(), v.rend()).swap(v);  // make it counter-clockwise

    std::vector<int> fanFrom = v;
    size_t guard = 0;
    while (v.size() > 3) {
        bool clipped = false;
        size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            int ip = v[(i + n - 1) % n], ic = v[i], in = v[(i + 1) % n];
            Vec2 a = pts[ip], b = pts[ic], c = pts[in];
            float cr = cross(a, b, c);
            if (cr < 0) continue;  // reflex
            if (cr == 0) {         // collinear: the middle point adds nothing
                v.erase(v.begin() + long(i));
                clipped = true;
                break;
            }
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                int k = v[j];
                if (k == ip || k == ic || k == in) continue;
                Vec2 p = pts[k];
                if (p == a || p == b || p == c) continue;
                blocked = insideTriangle(p, a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(), {ip, ic, in});
            v.erase(v.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped || ++guard > pts.size() * 2) {
            // Self-crossing: no ear left. A fan still covers the outline roughly.
            out.clear();
            for (size_t i = 1; i + 1 < fanFrom.size(); ++i)
                out.insert(out.end(), {fanFrom[0], fanFrom[i], fanFrom[i + 1]});
            return out;
        }
    }
    if (v.size() == 3 && cross(pts[v[0]], pts[v[1]], pts[v[2]]) != 0) out.insert(out.end(), {v[0], v[1], v[2]});
    return out;
}

}  // namespace eng::desktop
