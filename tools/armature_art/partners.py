"""The five battle partners, seen from behind as they stand on the near edge
of the field and fire into it: legs, body, head and arms are bones, so the
partner can kick with the recoil, swap magazines and fall."""

import math

from . import export as E
from . import guns as GN
from .frames import render

# partner model -> weapon kind and colours
LOOKS = {
    "partner2": dict(weapon="rifle", jacket=(70, 96, 140), pants=(60, 64, 70), hair=(90, 60, 36), skin=(214, 170, 130),
                     cap=None, pack=(90, 80, 60)),
    "partner1": dict(weapon="pistol", jacket=(232, 232, 236), pants=(70, 70, 84), hair=(200, 150, 70),
                     skin=(236, 196, 160), cap=None, pack=(210, 40, 40), cross=True),
    "partner3": dict(weapon="rifle", jacket=(96, 110, 72), pants=(80, 86, 62), hair=(40, 34, 30), skin=(180, 130, 96),
                     cap=(96, 110, 72), pack=(70, 78, 52)),
    "partner4": dict(weapon="minigun", jacket=(60, 60, 66), pants=(46, 46, 52), hair=(170, 40, 40),
                     skin=(226, 186, 150), cap=None, pack=(120, 110, 90)),
    "partner5": dict(weapon="launcher", jacket=(130, 90, 60), pants=(70, 60, 50), hair=(30, 26, 24),
                     skin=(150, 100, 70), cap=(50, 56, 40), pack=(100, 70, 40)),
}

HIP_Y = 70
SHOULDER_Y = 116
HEAD = (0, 134)
NECK = (0, 120)
SHOULDER_R = (18, 114)


def _legs(cv, lk):
    for side in (1, -1):
        m = cv.new_mask()
        cv.m_capsule(m, (side * 9, HIP_Y), (side * 14, 36), 10, 8)
        cv.m_capsule(m, (side * 14, 36), (side * 17, 8), 8, 7)
        cv.paint(m, lk["pants"], depth=0.5)
        b = cv.new_mask()
        cv.m_ellipse(b, (side * 18, 5), 10, 7)
        cv.paint(b, (40, 34, 30), depth=0.4)


def _body(cv, lk):
    m = cv.new_mask()
    cv.m_poly(m, [(-22, SHOULDER_Y + 2), (22, SHOULDER_Y + 2), (18, HIP_Y - 4), (-18, HIP_Y - 4)])
    cv.m_disc(m, (-20, SHOULDER_Y - 2), 8)
    cv.m_disc(m, (20, SHOULDER_Y - 2), 8)
    cv.paint(m, lk["jacket"], depth=0.5)
    belt = cv.new_mask()
    cv.m_poly(belt, [(-19, HIP_Y + 4), (19, HIP_Y + 4), (19, HIP_Y - 3), (-19, HIP_Y - 3)])
    cv.paint(belt, (50, 40, 30), depth=0.3, rim=0.8)
    pack = cv.new_mask()
    cv.m_poly(pack, [(-13, SHOULDER_Y - 6), (13, SHOULDER_Y - 6), (12, HIP_Y + 12), (-12, HIP_Y + 12)])
    cv.paint(pack, lk["pack"], depth=0.5)
    if lk.get("cross"):
        c = cv.new_mask()
        cv.m_poly(c, [(-3, 104), (3, 104), (3, 98), (9, 98), (9, 92), (3, 92), (3, 86), (-3, 86), (-3, 92), (-9, 92),
                      (-9, 98), (-3, 98)])
        cv.detail(c, (255, 255, 255))
    strap = cv.new_mask()
    cv.m_line(strap, [(-12, SHOULDER_Y - 2), (-8, HIP_Y + 14)], 2.2)
    cv.m_line(strap, [(12, SHOULDER_Y - 2), (8, HIP_Y + 14)], 2.2)
    cv.detail(strap, (50, 44, 36))


def _head(cv, lk):
    m = cv.new_mask()
    cv.m_capsule(m, (0, SHOULDER_Y), (0, HEAD[1] - 6), 6, 6)
    cv.paint(m, lk["skin"], depth=0.5)
    m = cv.new_mask()
    cv.m_disc(m, HEAD, 14)
    cv.paint(m, lk["skin"], depth=0.5)
    hair = cv.new_mask()
    cv.m_ellipse(hair, (0, HEAD[1] + 3), 14.5, 12)
    cv.paint(hair, lk["hair"], depth=0.5, clip=m)
    for side in (1, -1):
        e = cv.new_mask()
        cv.m_ellipse(e, (side * 14, HEAD[1] - 2), 3, 4.5)
        cv.paint(e, lk["skin"], depth=0.5, rim=0.8)
    if lk["cap"]:
        c = cv.new_mask()
        cv.m_ellipse(c, (0, HEAD[1] + 5), 15.5, 11)
        cv.paint(c, lk["cap"], depth=0.5, light=0.4)


def _weapon_shape(kind):
    """Weapon seen from behind, pointing into the field (up and to the right)."""
    if kind == "pistol":
        return "DE", 0.42
    if kind == "rifle":
        return "M4", 0.42
    if kind == "minigun":
        return "M249", 0.44
    return "M32", 0.5


AIM = -62  # the weapon points up and right, into the field


def weapon_geom(lk):
    name, s = _weapon_shape(lk["weapon"])
    grip_at = (24, SHOULDER_Y + 6)
    parts, muzzle, grip, fore, top, _ = GN.gun_parts(name)
    place = GN.Placement(s, turn=AIM, anchor=grip, at=grip_at)
    return name, place, muzzle, grip, fore


def _arms(cv, lk):
    name, place, muzzle, grip, fore = weapon_geom(lk)
    gp = place(grip)
    fp = place(fore) if fore else place((grip[0] + 40, grip[1] + 10))
    for sh, hand in (((-18, SHOULDER_Y - 2), fp), ((18, SHOULDER_Y - 2), gp)):
        m = cv.new_mask()
        el = ((sh[0] + hand[0]) / 2 + (6 if sh[0] > 0 else -6), min(sh[1], hand[1]) - 10)
        cv.m_capsule(m, sh, el, 7, 6)
        cv.m_capsule(m, el, hand, 6, 5)
        cv.paint(m, lk["jacket"], depth=0.5)
    GN.paint_gun(cv, name, 1, place)
    if lk["weapon"] == "minigun":
        bar = cv.new_mask()
        for k in (-1, 1):
            a = place((muzzle[0] - 60, muzzle[1] + k * 5))
            b = place((muzzle[0] + 10, muzzle[1] + k * 5))
            cv.m_line(bar, [a, b], 2.2)
        cv.detail(bar, (30, 30, 34))
    for hand in (gp, fp):
        m = cv.new_mask()
        cv.m_disc(m, hand, 6)
        cv.paint(m, (50, 44, 40), depth=0.4)


def _mag(cv, lk):
    name, place, muzzle, grip, fore = weapon_geom(lk)
    parts = GN.gun_parts(name)[0]
    mags = [(role, poly) for role, poly in parts if role in ("mag", "drum")]
    if not mags:
        # a pistol's magazine sits in its grip
        mags = [("mag", GN.rect(grip[0] - 8, grip[1] - 30, grip[0] + 8, grip[1] - 18))]
    for role, poly in mags:
        m = cv.new_mask()
        cv.m_poly(m, place.poly(poly))
        cv.paint(m, GN.PALETTES[1][role], depth=0.45, rim=0.8)


def partner_export(p):
    lk = LOOKS[p["model"]]
    name = "gunwake_" + p["model"]
    ex = E.Export(name, 60)
    pieces = {
        "legs": render((-40, -6, 40, 84), lambda cv: _legs(cv, lk)),
        "body": render((-40, 50, 40, 136), lambda cv: _body(cv, lk)),
        "head": render((-24, 106, 24, 160), lambda cv: _head(cv, lk)),
        "arms": render((-40, 70, 140, 240), lambda cv: _arms(cv, lk)),
        "mag": render((-40, 70, 140, 240), lambda cv: _mag(cv, lk)),
        "flash": GN.flash_image(16),
    }
    # each picture turns about its joint
    joints = {"legs": (0, 0), "body": (0, HIP_Y), "head": NECK, "arms": SHOULDER_R, "mag": SHOULDER_R,
              "flash": (0, 0)}
    for k, fr in pieces.items():
        jx, jy = joints[k]
        ex.image(k, fr.img, (fr.pivot[0] + jx, fr.pivot[1] - jy))
    wname, place, muzzle, grip, fore = weapon_geom(lk)
    mz = place(muzzle)
    a = math.radians(-AIM)
    ex.bone("root")
    ex.bone("legs", parent="root", display="legs")
    ex.bone("body", parent="root", display="body", y=HIP_Y, z=1)
    ex.bone("head", parent="body", display="head", y=NECK[1] - HIP_Y, z=2)
    # the weapon points away into the field: behind the body
    ex.bone("arms", parent="body", display="arms", x=SHOULDER_R[0], y=SHOULDER_R[1] - HIP_Y, z=-1)
    ex.bone("mag", parent="arms", display="mag", z=-1)
    ex.bone("flash", parent="arms", display="flash", x=round(mz[0] + 10 * math.cos(a) - SHOULDER_R[0], 1),
            y=round(mz[1] + 10 * math.sin(a) - SHOULDER_R[1], 1), opacity=0, z=-1)
    ex.animation("Standby_action", 90, True, {
        "body": [{"frame": 0, "y": HIP_Y}, {"frame": 45, "y": HIP_Y + 1.5}, {"frame": 89, "y": HIP_Y}],
        "head": [{"frame": 0, "rotation": 0}, {"frame": 45, "rotation": -2}, {"frame": 89, "rotation": 0}],
    })
    n = max(3, int(p["frequency"]))
    kick = max(1, n // 3)
    ex.animation("Attack_action", n, False, {
        "arms": [{"frame": 0, "rotation": 0}, {"frame": kick, "rotation": -4}, {"frame": n - 1, "rotation": 0}],
        "body": [{"frame": 0, "y": HIP_Y}, {"frame": kick, "y": HIP_Y - 1.5}, {"frame": n - 1, "y": HIP_Y}],
        "flash": [{"frame": 0, "opacity": 255, "scaleX": 1, "scaleY": 1, "tween": False},
                  {"frame": min(1, n - 2), "opacity": 255, "scaleX": 1.4, "scaleY": 1.4},
                  {"frame": min(2, n - 1), "opacity": 0}],
    }, [(n - 1, "att_end")])
    # reload: the weapon comes down, the magazine drops and a full one goes in
    ex.animation("Reload_action", 72, False, {
        "arms": [{"frame": 0, "rotation": 0}, {"frame": 12, "rotation": 40}, {"frame": 56, "rotation": 40},
                 {"frame": 71, "rotation": 0}],
        "mag": [{"frame": 0, "opacity": 255, "y": 0}, {"frame": 14, "opacity": 255, "y": 0},
                {"frame": 26, "opacity": 0, "y": -40}, {"frame": 34, "opacity": 0, "y": -30, "tween": False},
                {"frame": 36, "opacity": 255, "y": -30}, {"frame": 50, "opacity": 255, "y": 0}],
        "head": [{"frame": 0, "rotation": 0}, {"frame": 14, "rotation": 10}, {"frame": 56, "rotation": 10},
                 {"frame": 71, "rotation": 0}],
    })
    # the fall: knees give way, then the whole partner topples onto its side
    ex.animation("Death_action", 48, False, {
        "root": [{"frame": 0, "rotation": 0, "x": 0, "y": 0}, {"frame": 12, "rotation": -6, "x": 0, "y": -6},
                 {"frame": 30, "rotation": -82, "x": -20, "y": -10}, {"frame": 36, "rotation": -76, "x": -22, "y": -8},
                 {"frame": 47, "rotation": -80, "x": -22, "y": -10}],
        "legs": [{"frame": 0, "scaleY": 1}, {"frame": 12, "scaleY": 0.8}, {"frame": 47, "scaleY": 0.8}],
        "arms": [{"frame": 0, "rotation": 0}, {"frame": 20, "rotation": 70}, {"frame": 47, "rotation": 80}],
        "head": [{"frame": 0, "rotation": 0}, {"frame": 30, "rotation": 20}, {"frame": 47, "rotation": 24}],
    })
    return ex
