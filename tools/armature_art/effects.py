"""The HUD's reload animation and the chapter map's level markers."""

import math

from . import export as E
from .frames import render

RELOAD_END = 30  # the HUD ends the reload at the first event on or after frame 30
SEGMENTS = 12


def _ring(cv, r0, r1, colour, a0=0, a1=360, n=48):
    pts = []
    for k in range(n + 1):
        a = math.radians(90 - (a0 + (a1 - a0) * k / n))
        pts.append((r1 * math.cos(a), r1 * math.sin(a)))
    for k in range(n, -1, -1):
        a = math.radians(90 - (a0 + (a1 - a0) * k / n))
        pts.append((r0 * math.cos(a), r0 * math.sin(a)))
    m = cv.new_mask()
    cv.m_poly(m, pts)
    cv.paint(m, colour, depth=0.3, light=0.5, rim=0.8)


def _magazine(cv, k=1.0):
    m = cv.new_mask()
    cv.m_poly(m, [(-9 * k, 18 * k), (9 * k, 18 * k), (12 * k, -16 * k), (-4 * k, -20 * k), (-8 * k, -16 * k)])
    cv.paint(m, (70, 74, 82), depth=0.4, light=0.5)
    rounds = cv.new_mask()
    cv.m_capsule(rounds, (-5 * k, 20 * k), (5 * k, 20 * k), 2.6 * k, 2.6 * k)
    cv.m_poly(rounds, [(-4 * k, 20 * k), (4 * k, 20 * k), (0, 28 * k)])
    cv.detail(rounds, (230, 180, 60), clip=False)
    stripe = cv.new_mask()
    cv.m_line(stripe, [(-6 * k, 4 * k), (8 * k, 4 * k)], 2 * k)
    cv.detail(stripe, (255, 210, 80))


def reload_export():
    ex = E.Export("gunwake_effect", 60)
    ex.image("ring", *_img(render((-60, -60, 60, 60), lambda cv: _ring(cv, 40, 52, (40, 44, 52)))))
    seg = 360 / SEGMENTS
    ex.image("segment", *_img(render((-60, -60, 60, 60), lambda cv: _ring(cv, 41.5, 50.5, (255, 200, 60), 2, seg - 2,
                                                                        8))))
    ex.image("magazine", *_img(render((-24, -36, 24, 48), lambda cv: _magazine(cv, 1.5))))
    ex.bone("root")
    ex.bone("ring", parent="root", display="ring")
    for k in range(SEGMENTS):
        ex.bone(f"seg{k + 1}", parent="root", display="segment", rotation=k * seg, opacity=0, z=1)
    ex.bone("magazine", parent="root", display="magazine", z=2)
    tracks = {}
    for k in range(SEGMENTS):
        f = 1 + int(k * (RELOAD_END - 2) / SEGMENTS)
        tracks[f"seg{k + 1}"] = [{"frame": 0, "opacity": 0, "tween": False}, {"frame": f, "opacity": 0},
                                 {"frame": f + 2, "opacity": 255}]
    tracks["magazine"] = [{"frame": 0, "y": -50, "opacity": 0}, {"frame": 8, "y": -20, "opacity": 255},
                          {"frame": 24, "y": 0, "opacity": 255}, {"frame": 27, "y": 4}, {"frame": RELOAD_END, "y": 0}]
    ex.animation("reload", RELOAD_END + 1, False, tracks, [(RELOAD_END, "reload_end")])
    return ex


def _img(fr):
    return fr.img, fr.pivot


MARKERS = {"greed": (80, 220, 90), "yellow": (250, 210, 60), "red": (240, 60, 40)}
ENTER = 20  # the map enters the level at the first event on or after frame 20

# The chapter map puts the marker behind its 76-unit level button, centred:
# what shows is a ring, its glow and the kind's marks round the button.


def _glow(cv, colour):
    for r, a in ((54, 50), (49, 90), (45, 140)):
        m = cv.new_mask()
        cv.m_disc(m, (0, 0), r)
        cv.detail(m, colour, clip=False, alpha=a)


def _marker_ring(cv, colour):
    pts_out, pts_in = [], []
    for k in range(64):
        a = 2 * math.pi * k / 64
        pts_out.append((44 * math.cos(a), 44 * math.sin(a)))
        pts_in.append((37 * math.cos(a), 37 * math.sin(a)))
    m = cv.new_mask()
    cv.m_poly(m, pts_out)
    hole = cv.new_mask()
    cv.m_poly(hole, pts_in)
    from PIL import ImageChops
    cv.paint(ImageChops.subtract(m, hole), colour, depth=0.35, light=0.7, rim=1)


def _marks(cv, kind, colour):
    m = cv.new_mask()
    if kind == "red":
        # horns of a boss level
        for k in range(8):
            a = math.radians(90 + k * 45)
            u = (math.cos(a), math.sin(a))
            n = (-u[1], u[0])
            base = (u[0] * 42, u[1] * 42)
            cv.m_poly(m, [(base[0] + n[0] * 5, base[1] + n[1] * 5), (u[0] * 56, u[1] * 56),
                          (base[0] - n[0] * 5, base[1] - n[1] * 5)])
        cv.paint(m, shade_of(colour, 0.8), depth=0.3, light=0.5, rim=1)
    elif kind == "greed":
        # the stars of a bonus level
        for k in range(4):
            a = math.radians(45 + k * 90)
            c = (math.cos(a) * 50, math.sin(a) * 50)
            pts = []
            for j in range(10):
                t = math.radians(90 + j * 36)
                r = 8 if j % 2 == 0 else 3.4
                pts.append((c[0] + r * math.cos(t), c[1] + r * math.sin(t)))
            cv.m_poly(m, pts)
        cv.paint(m, (255, 250, 200), depth=0.2, light=0.6, rim=0.8)
    else:
        for k in range(8):
            a = math.radians(k * 45)
            cv.m_disc(m, (math.cos(a) * 49, math.sin(a) * 49), 3.2)
        cv.paint(m, (255, 250, 220), depth=0.2, light=0.6, rim=0.6)


def shade_of(c, f):
    return tuple(int(v * f) for v in c)


def markers_export():
    ex = E.Export("wvlorn", 24)
    for k, c in MARKERS.items():
        ex.image(f"{k}_glow", *_img(render((-58, -58, 58, 58), lambda cv, c=c: _glow(cv, c))))
        ex.image(f"{k}_ring", *_img(render((-48, -48, 48, 48), lambda cv, c=c: _marker_ring(cv, c))))
        ex.image(f"{k}_marks", *_img(render((-62, -62, 62, 62), lambda cv, c=c, k=k: _marks(cv, k, c))))
    ex.bone("root")
    ex.bone("glow", parent="root", display="yellow_glow")
    ex.bone("ring", parent="root", display="yellow_ring", z=1)
    ex.bone("marks", parent="root", display="yellow_marks", z=2)
    for k in MARKERS:
        # at rest: the glow breathes, the ring pulses, the marks turn slowly
        ex.animation(f"{k}_02", 48, True, {
            "glow": [{"frame": 0, "display": f"{k}_glow", "opacity": 120, "scaleX": 1, "scaleY": 1},
                     {"frame": 24, "opacity": 255, "scaleX": 1.08, "scaleY": 1.08},
                     {"frame": 47, "opacity": 120, "scaleX": 1, "scaleY": 1}],
            "ring": [{"frame": 0, "display": f"{k}_ring", "scaleX": 1, "scaleY": 1},
                     {"frame": 24, "scaleX": 1.05, "scaleY": 1.05}, {"frame": 47, "scaleX": 1, "scaleY": 1}],
            "marks": [{"frame": 0, "display": f"{k}_marks", "rotation": 0}, {"frame": 47, "rotation": 15}],
        })
        # tapped: the ring jumps out and the glow bursts, then the level opens
        ex.animation(f"{k}_01", 24, False, {
            "glow": [{"frame": 0, "display": f"{k}_glow", "opacity": 255, "scaleX": 1, "scaleY": 1},
                     {"frame": 14, "opacity": 0, "scaleX": 1.9, "scaleY": 1.9},
                     {"frame": 15, "opacity": 120, "scaleX": 1, "scaleY": 1, "tween": False}],
            "ring": [{"frame": 0, "display": f"{k}_ring", "scaleX": 1, "scaleY": 1},
                     {"frame": 5, "scaleX": 1.3, "scaleY": 1.3}, {"frame": 11, "scaleX": 0.95, "scaleY": 0.95},
                     {"frame": 16, "scaleX": 1.06, "scaleY": 1.06}, {"frame": 23, "scaleX": 1, "scaleY": 1}],
            "marks": [{"frame": 0, "display": f"{k}_marks", "rotation": 0, "scaleX": 1, "scaleY": 1},
                      {"frame": 12, "rotation": 90, "scaleX": 1.2, "scaleY": 1.2},
                      {"frame": 23, "rotation": 90, "scaleX": 1, "scaleY": 1}],
        }, [(ENTER, "enter")])
    return ex
