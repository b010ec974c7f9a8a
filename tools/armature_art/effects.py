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


def _magazine(cv):
    m = cv.new_mask()
    cv.m_poly(m, [(-9, 18), (9, 18), (12, -16), (-4, -20), (-8, -16)])
    cv.paint(m, (70, 74, 82), depth=0.4, light=0.5)
    rounds = cv.new_mask()
    for k in range(3):
        cv.m_capsule(rounds, (-5, 20 + k * 0.1), (5, 20), 2.6, 2.6)
    cv.m_poly(rounds, [(-4, 20), (4, 20), (0, 28)])
    cv.detail(rounds, (230, 180, 60), clip=False)
    stripe = cv.new_mask()
    cv.m_line(stripe, [(-6, 4), (8, 4)], 2)
    cv.detail(stripe, (255, 210, 80))


def reload_export():
    ex = E.Export("gunwake_effect", 60)
    ex.image("ring", *_img(render((-40, -40, 40, 40), lambda cv: _ring(cv, 26, 34, (40, 44, 52)))))
    seg = 360 / SEGMENTS
    ex.image("segment", *_img(render((-40, -40, 40, 40), lambda cv: _ring(cv, 27, 33, (255, 200, 60), 2, seg - 2, 8))))
    ex.image("magazine", *_img(render((-16, -24, 16, 32), _magazine)))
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
    tracks["magazine"] = [{"frame": 0, "y": -34, "opacity": 0}, {"frame": 8, "y": -14, "opacity": 255},
                          {"frame": 24, "y": 0, "opacity": 255}, {"frame": 27, "y": 3}, {"frame": RELOAD_END, "y": 0}]
    ex.animation("reload", RELOAD_END + 1, False, tracks, [(RELOAD_END, "reload_end")])
    return ex


def _img(fr):
    return fr.img, fr.pivot


MARKERS = {"greed": (70, 200, 80), "yellow": (240, 200, 50), "red": (220, 50, 40)}
ENTER = 20  # the map enters the level at the first event on or after frame 20


def _badge(cv, colour, skull):
    m = cv.new_mask()
    cv.m_disc(m, (0, 0), 26)
    cv.paint(m, (40, 36, 30), depth=0.3, light=0.4, rim=1)
    m = cv.new_mask()
    cv.m_disc(m, (0, 0), 21)
    cv.paint(m, colour, depth=0.5, light=0.6, rim=1)
    if skull:
        s = cv.new_mask()
        cv.m_disc(s, (0, 3), 10)
        cv.m_poly(s, [(-6, -4), (6, -4), (5, -11), (-5, -11)])
        cv.detail(s, (250, 245, 230))
        e = cv.new_mask()
        cv.m_disc(e, (-4, 3), 3)
        cv.m_disc(e, (4, 3), 3)
        cv.m_poly(e, [(-1.5, -3), (1.5, -3), (0, 0)])
        cv.detail(e, (40, 20, 20))
    else:
        st = cv.new_mask()
        pts = []
        for k in range(10):
            a = math.radians(90 + k * 36)
            r = 12 if k % 2 == 0 else 5
            pts.append((r * math.cos(a), r * math.sin(a) - 1))
        cv.m_poly(st, pts)
        cv.detail(st, (255, 252, 230))


def _glow(cv, colour):
    for r, a in ((38, 60), (33, 110), (29, 170)):
        m = cv.new_mask()
        cv.m_disc(m, (0, 0), r)
        cv.detail(m, colour, clip=False, alpha=a)


def markers_export():
    ex = E.Export("wvlorn", 24)
    for k, c in MARKERS.items():
        ex.image(f"{k}_badge", *_img(render((-30, -30, 30, 30), lambda cv, c=c, k=k: _badge(cv, c, k == "red"))))
        ex.image(f"{k}_glow", *_img(render((-42, -42, 42, 42), lambda cv, c=c: _glow(cv, c))))
    ex.bone("root")
    ex.bone("glow", parent="root", display="yellow_glow")
    ex.bone("badge", parent="root", display="yellow_badge", z=1)
    for k in MARKERS:
        # at rest: a slow pulse
        ex.animation(f"{k}_02", 48, True, {
            "badge": [{"frame": 0, "display": f"{k}_badge", "scaleX": 1, "scaleY": 1},
                      {"frame": 24, "scaleX": 1.07, "scaleY": 1.07}, {"frame": 47, "scaleX": 1, "scaleY": 1}],
            "glow": [{"frame": 0, "display": f"{k}_glow", "opacity": 110, "scaleX": 1, "scaleY": 1},
                     {"frame": 24, "opacity": 255, "scaleX": 1.12, "scaleY": 1.12},
                     {"frame": 47, "opacity": 110, "scaleX": 1, "scaleY": 1}],
        })
        # tapped: the badge jumps and the glow bursts, then the level opens
        ex.animation(f"{k}_01", 24, False, {
            "badge": [{"frame": 0, "display": f"{k}_badge", "scaleX": 1, "scaleY": 1},
                      {"frame": 5, "scaleX": 1.35, "scaleY": 1.35}, {"frame": 11, "scaleX": 0.9, "scaleY": 0.9},
                      {"frame": 16, "scaleX": 1.08, "scaleY": 1.08}, {"frame": 23, "scaleX": 1, "scaleY": 1}],
            "glow": [{"frame": 0, "display": f"{k}_glow", "opacity": 255, "scaleX": 1, "scaleY": 1},
                     {"frame": 14, "opacity": 0, "scaleX": 2.0, "scaleY": 2.0},
                     {"frame": 15, "opacity": 110, "scaleX": 1, "scaleY": 1, "tween": False}],
        }, [(ENTER, "enter")])
    return ex
