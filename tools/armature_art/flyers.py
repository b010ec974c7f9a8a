"""The two small flying models: the toxic canister that throwers fling (and
that also flies as a bonus target) and the carrion crow bonus target."""

import copy
import math

from . import geom as G
from . import humanoid as H

# monster10, frame 1: the canister as given
CANISTER_FRAME1 = [(-27, 78), (-14, 69), (6, 57), (24, 49), (40, 35), (37, 22), (30, 12), (22, 10), (1, 20),
                   (-16, 29), (-30, 34), (-38, 42), (-48, 47), (-44, 61), (-36, 73)]


CAP_POINT = 12


def centroid(poly):
    return (sum(p[0] for p in poly) / len(poly), sum(p[1] for p in poly) / len(poly))


def axis(poly):
    """Unit vector along the polygon's long side (principal axis)."""
    cx, cy = centroid(poly)
    sxx = sum((p[0] - cx) ** 2 for p in poly)
    syy = sum((p[1] - cy) ** 2 for p in poly)
    sxy = sum((p[0] - cx) * (p[1] - cy) for p in poly)
    a = 0.5 * math.atan2(2 * sxy, sxx - syy)
    return (math.cos(a), math.sin(a))


def spun(poly, deg, scale=1.0, shift=(0, 0)):
    c = centroid(poly)
    u = axis(poly)
    # shorten along the long axis (the canister tumbles), then turn
    pts = []
    for x, y in poly:
        dx, dy = x - c[0], y - c[1]
        along = dx * u[0] + dy * u[1]
        across = -dx * u[1] + dy * u[0]
        along *= scale
        pts.append((c[0] + along * u[0] - across * u[1], c[1] + along * u[1] + across * u[0]))
    pts = G.rotate_about(pts, c[0], c[1], deg)
    return [(int(round(x + shift[0])), int(round(y + shift[1]))) for x, y in pts]


def fit_y(poly, lo, hi):
    """Shortens the canister along its axis until it spans no more than
    lo..hi in y, moves it up to hi and lets its lowest point touch lo."""
    for s in [1 - k * 0.005 for k in range(200)]:
        q = spun(poly, 0, s)
        ys = [p[1] for p in q]
        if max(ys) - min(ys) <= hi - lo:
            dy = hi - max(ys)
            q = [[x, y + dy] for x, y in q]
            low = min(range(len(q)), key=lambda i: q[i][1])
            q[low][1] = lo
            return [tuple(p) for p in q]
    raise ValueError("canister does not fit")


def within(poly, deg, xr, yr):
    """The canister turned by `deg`, shortened as far as it must to keep
    inside the bounds."""
    for k in range(100):
        q = spun(poly, deg, 1 - k * 0.005)
        xs, ys = [p[0] for p in q], [p[1] for p in q]
        if min(xs) >= xr[0] and max(xs) <= xr[1] and min(ys) >= yr[0] and max(ys) <= yr[1]:
            return q
    raise ValueError("canister does not fit")


def burst(c, r_out, r_in, n=15, turn=0.0, wobble=()):
    pts = []
    for k in range(n):
        a = math.radians(90 - turn - 360 * k / n)  # clockwise from the top
        r = r_out if k % 2 == 0 else r_in
        if wobble:
            r += wobble[k % len(wobble)]
        pts.append((int(round(c[0] + r * math.cos(a))), int(round(c[1] + r * math.sin(a)))))
    return pts


def canister_outlines():
    f1 = CANISTER_FRAME1
    c = centroid(f1)
    frames = [f1]
    # frame 2 stands on end and spans the whole height; frame 3 leans right to the edge
    f2 = fit_y(spun(f1, 60), -4, 87)
    frames.append(f2)
    f3 = spun(f1, 120, 0.97)
    dx = 42 - max(p[0] for p in f3)
    frames.append([(x + dx, y) for x, y in f3])
    for deg in (180, 240, 300):
        frames.append(within(f1, deg, (-48, 42), (-4, 87)))
    frames.append(burst((c[0], c[1]), 40, 20, wobble=(0, 3, -2, 4, 1)))
    frames.append(burst((c[0], c[1] - 4), 26, 13, turn=12, wobble=(2, 0, -1, 3)))
    return frames


def paint_canister(cv, poly):
    m = cv.new_mask()
    cv.m_poly(m, poly)
    cv.paint(m, (150, 160, 166), depth=0.5, light=0.5)
    c = centroid(poly)
    u = axis(poly)
    # the glowing cap is the end of the given frame's twelfth point
    # (-48, 47); turned frames keep the order of their points
    cap = poly[CAP_POINT]
    if (cap[0] - c[0]) * u[0] + (cap[1] - c[1]) * u[1] > 0:
        u = (-u[0], -u[1])
    n = (-u[1], u[0])
    ends = sorted(poly, key=lambda p: (p[0] - c[0]) * u[0] + (p[1] - c[1]) * u[1])
    L0 = (ends[0][0] - c[0]) * u[0] + (ends[0][1] - c[1]) * u[1]
    L1 = (ends[-1][0] - c[0]) * u[0] + (ends[-1][1] - c[1]) * u[1]

    def band(t0, t1, colour, alpha=255):
        b = cv.new_mask()
        w = 60
        p0 = (c[0] + u[0] * t0, c[1] + u[1] * t0)
        p1 = (c[0] + u[0] * t1, c[1] + u[1] * t1)
        cv.m_poly(b, [(p0[0] + n[0] * w, p0[1] + n[1] * w), (p1[0] + n[0] * w, p1[1] + n[1] * w),
                      (p1[0] - n[0] * w, p1[1] - n[1] * w), (p0[0] - n[0] * w, p0[1] - n[1] * w)])
        cv.detail(b, colour, alpha=alpha)

    band(-8, 8, (230, 190, 30))
    for k in range(-3, 4):
        t = k * 5.0
        stripe = cv.new_mask()
        p = (c[0] + u[0] * t, c[1] + u[1] * t)
        cv.m_poly(stripe, [(p[0] + n[0] * 40 + u[0] * 2, p[1] + n[1] * 40 + u[1] * 2),
                           (p[0] + n[0] * 40 - u[0] * 0.5, p[1] + n[1] * 40 - u[1] * 0.5),
                           (p[0] - n[0] * 40 - u[0] * 6, p[1] - n[1] * 40 - u[1] * 6),
                           (p[0] - n[0] * 40 - u[0] * 3.5, p[1] - n[1] * 40 - u[1] * 3.5)])
        cv.detail(stripe, (30, 30, 30))
    band(L0 - 2, L0 + 9, (90, 220, 60))
    band(L0 + 9, L0 + 12, (60, 70, 70))
    band(L1 - 7, L1 + 2, (90, 96, 100))
    band(L1 - 14, L1 - 11, (70, 76, 80))
    glow = cv.new_mask()
    cv.m_disc(glow, (c[0] + u[0] * (L0 + 4), c[1] + u[1] * (L0 + 4)), 5)
    cv.detail(glow, (200, 255, 170), alpha=200)


def paint_splash(cv, poly, c):
    m = cv.new_mask()
    cv.m_poly(m, poly)
    cv.paint(m, (90, 200, 50), depth=0.45, light=0.5, rim=1.2, rim_colour=(30, 80, 20))
    core = cv.new_mask()
    cv.m_disc(core, c, 9)
    cv.detail(core, (210, 255, 150), alpha=220)
    for k in range(5):
        a = math.radians(k * 72 + 20)
        sh = cv.new_mask()
        p = (c[0] + math.cos(a) * 14, c[1] + math.sin(a) * 14)
        cv.m_poly(sh, [(p[0] - 2, p[1] - 2), (p[0] + 3, p[1]), (p[0], p[1] + 4)])
        cv.detail(sh, (120, 128, 132))


# --- the crow -------------------------------------------------------------------------------

CROW = (52, 48, 64)
CROW_SHEEN = (90, 70, 120)


def crow_pose(wing, body=(0, 36), tilt=0.0, fold=0.0, scale=1.0, beak_open=0.0):
    """wing: wing-tip angle in degrees above the horizontal (+ up)."""
    return {"wing": wing, "body": body, "tilt": tilt, "fold": fold, "scale": scale, "beak": beak_open,
            "tipR": None, "tipL": None}


def crow_geom(p):
    s = p["scale"]
    bx, by = p["body"]
    out = {}
    for side in (1, -1):
        a = math.radians(p["wing"])
        span = 34 * s * (1 - p["fold"])
        root = (bx + side * 8 * s, by + 4 * s)
        tip = (root[0] + side * math.cos(a) * span, root[1] + math.sin(a) * span)
        mid = (root[0] + side * math.cos(a) * span * 0.55, root[1] + math.sin(a) * span * 0.55 + 6 * s)
        key = "tipR" if side > 0 else "tipL"
        nud = p.get("nudge", {}).get(key, (0, 0))
        tip = (tip[0] + nud[0], tip[1] + nud[1])
        out[side] = (root, mid, tip)
    return out


def paint_crow(cv, p):
    s = p["scale"]
    bx, by = p["body"]
    g = crow_geom(p)
    # tail fan
    m = cv.new_mask()
    cv.m_poly(m, [(bx - 8 * s, by - 8 * s), (bx + 8 * s, by - 8 * s), (bx + 11 * s, by - 30 * s),
                  (bx, by - 34 * s), (bx - 11 * s, by - 30 * s)])
    cv.paint(m, CROW, depth=0.4, rim=1.0)
    # wings: feathered trailing edge
    for side in (1, -1):
        root, mid, tip = g[side]
        m = cv.new_mask()
        pts = [root, (mid[0], mid[1] + 4 * s), tip]
        for k in range(1, 4):
            t = k / 4
            q = (tip[0] + (root[0] - tip[0]) * t, tip[1] + (root[1] - tip[1]) * t)
            pts.append((q[0] - side * 2 * s, q[1] - 9 * s - (3 * s if k % 2 else 0)))
        pts.append((root[0], root[1] - 8 * s))
        cv.m_poly(m, pts)
        cv.m_capsule(m, root, mid, 6 * s, 4 * s)
        cv.paint(m, CROW, depth=0.45, light=0.35)
        sheen = cv.new_mask()
        cv.m_capsule(sheen, root, H.lerp(root, tip, 0.7), 2.5 * s, 1.5 * s)
        cv.detail(sheen, CROW_SHEEN, alpha=170)
    # body and head
    m = cv.new_mask()
    cv.m_ellipse(m, (bx, by), 12 * s, 16 * s, angle=p["tilt"])
    cv.paint(m, CROW, depth=0.5, light=0.35)
    hc = (bx, by + 17 * s)
    m = cv.new_mask()
    cv.m_disc(m, hc, 9 * s)
    cv.paint(m, CROW, depth=0.5, light=0.35)
    beak = cv.new_mask()
    o = p["beak"]
    cv.m_poly(beak, [(hc[0] - 4 * s, hc[1] - 2 * s), (hc[0] + 4 * s, hc[1] - 2 * s), (hc[0], hc[1] - 14 * s)])
    cv.paint(beak, (230, 180, 40), depth=0.4, rim=0.8)
    if o:
        cut = cv.new_mask()
        cv.m_poly(cut, [(hc[0], hc[1] - 5 * s), (hc[0] + 1.5 * s, hc[1] - 14 * s), (hc[0] - 1.5 * s, hc[1] - 14 * s)])
        cv.detail(cut, (60, 20, 20))
    for sx in (-1, 1):
        e = cv.new_mask()
        cv.m_disc(e, (hc[0] + sx * 4 * s, hc[1] + 2 * s), 2.2 * s)
        cv.detail(e, (255, 40, 30))
    if p["fold"] > 0.3:
        # loose feathers of a hit bird
        for k in range(3):
            a = math.radians(40 + k * 120)
            f = cv.new_mask()
            q = (bx + math.cos(a) * 14 * s, by + math.sin(a) * 14 * s)
            cv.m_ellipse(f, q, 5 * s, 1.6 * s, angle=k * 50)
            cv.detail(f, (30, 28, 36), clip=True)


def crow_extent(p):
    g = crow_geom(p)
    xs = [g[1][2][0], g[-1][2][0], p["body"][0] - 20, p["body"][0] + 20]
    ys = [g[1][2][1], g[-1][2][1], p["body"][1] - 40, p["body"][1] + 34]
    return (int(min(xs)) - 12, int(min(ys)) - 12, int(max(xs)) + 12, int(max(ys)) + 12)


def crow_reach(p):
    g = crow_geom(p)
    return {"tipR": g[1][2], "tipL": g[-1][2], "head": (p["body"][0], p["body"][1] + 17 * p["scale"] + 9)}
