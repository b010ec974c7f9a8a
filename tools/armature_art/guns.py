"""The ten guns: side views built from simple parts, painted in one look per
level for the gun pictures, and held in a gloved hand for the battle."""

import math

from . import draw as D
from .draw import shade
from . import export as E
from .frames import render

# --- parts in gun space: x from the butt towards the muzzle, y up ------------------------------


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def gun_parts(name):
    """(role, polygon) list, the muzzle point, the grip and the support-hand
    points, and the top of the receiver where an optic sits."""
    P = []
    add = lambda role, poly: P.append((role, poly))  # noqa: E731
    if name in ("M92F", "DE"):
        big = name == "DE"
        k = 1.18 if big else 1.0
        L = 104 * k
        add("grip", [(16 * k, 34 * k), (42 * k, 34 * k), (36 * k, -14 * k), (8 * k, -14 * k), (11 * k, 16 * k)])
        add("dark", rect(18 * k, 30 * k, 88 * k, 40 * k))
        add("dark", [(40 * k, 31 * k), (62 * k, 31 * k), (60 * k, 16 * k), (44 * k, 16 * k), (46 * k, 22 * k),
                     (55 * k, 22 * k), (56 * k, 27 * k), (44 * k, 27 * k)])
        add("slide", [(8 * k, 40 * k), (L - 4, 40 * k), (L - 4, (62 if big else 58) * k), (14 * k,
                      (62 if big else 58) * k), (8 * k, 52 * k)])
        add("dark", rect(L - 6, 43 * k, L, 53 * k))
        muzzle, grip, fore, top = (L, 48 * k), (24 * k, 12 * k), None, (50 * k, (62 if big else 58) * k)
        slide = True
    elif name == "MP5":
        add("furniture", [(-46, 36), (-40, 52), (20, 52), (20, 44), (-30, 44), (-36, 30)])
        add("grip", [(36, 40), (58, 40), (50, -8), (30, -8)])
        add("mag", [(76, 38), (92, 38), (102, -20), (88, -24)])
        add("metal", [(18, 38), (124, 38), (124, 62), (30, 62), (18, 56)])
        add("furniture", [(124, 38), (166, 40), (166, 58), (124, 60)])
        add("dark", rect(166, 44, 186, 53))
        add("dark", rect(150, 58, 156, 68))
        muzzle, grip, fore, top = (186, 48), (44, 14), (146, 40), (70, 62)
        slide = False
    elif name == "UMP":
        add("furniture", [(-40, 30), (-34, 58), (22, 58), (22, 50), (-26, 50), (-30, 36)])
        add("grip", [(34, 36), (58, 36), (52, -10), (30, -10)])
        add("mag", rect(92, 36, 110, -26))
        add("furniture", [(20, 34), (150, 34), (150, 64), (26, 66), (20, 58)])
        add("dark", rect(150, 44, 172, 55))
        muzzle, grip, fore, top = (172, 49), (44, 12), (134, 36), (80, 66)
        slide = False
    elif name in ("M4", "M16", "AK47"):
        long_ = name == "M16"
        ak = name == "AK47"
        end = 252 if long_ else (222 if ak else 220)
        if long_:
            add("furniture", [(-62, 24), (-62, 56), (30, 54), (30, 40), (-10, 34)])
        elif ak:
            add("wood", [(-60, 18), (-58, 50), (34, 54), (34, 40), (-20, 30)])
        else:
            add("dark", rect(-40, 44, 32, 50))
            add("furniture", [(-50, 26), (-46, 56), (-12, 56), (-12, 30)])
        add("wood" if ak else "grip", [(44, 38), (64, 38), (56, -10), (36, -10)])
        if ak:
            add("mag", [(84, 38), (104, 38), (122, -4), (118, -30), (102, -34), (96, -8)])
        else:
            add("mag", [(80, 38), (98, 38), (102, -20), (84, -22)])
        add("metal", [(30, 38), (122, 38), (122, 62), (36, 62), (30, 58)])
        add("wood" if ak else "furniture", [(122, 38), (170, 40), (170, 58), (122, 60)])
        add("dark", rect(170, 44, end - 6, 53))
        add("dark", rect(end - 8, 43, end, 54))
        if not ak:
            add("dark", rect(160, 58, 166, 72))
            if long_:
                add("metal", [(52, 62), (60, 78), (100, 78), (106, 62), (96, 62), (94, 72), (64, 72), (60, 62)])
        else:
            add("dark", rect(124, 58, 168, 64))
            add("dark", rect(194, 52, 198, 62))
        muzzle, grip, fore, top = (end, 48.5), (50, 14), (148, 40), (80, 62 if not long_ else 78)
        slide = False
    elif name == "FN":
        add("wood", [(-60, 22), (-58, 54), (26, 58), (26, 42), (-16, 34)])
        add("grip", [(30, 38), (50, 38), (42, 0), (24, 2)])
        add("metal", [(20, 38), (104, 38), (104, 62), (26, 62), (20, 56)])
        add("dark", rect(104, 50, 226, 60))
        add("metal", rect(104, 40, 204, 49))
        add("wood", [(132, 34), (182, 34), (184, 52), (130, 52)])
        add("dark", rect(218, 48, 226, 62))
        muzzle, grip, fore, top = (226, 55), (36, 16), (156, 36), (64, 62)
        slide = False
    elif name == "M249":
        add("furniture", [(-56, 26), (-54, 58), (30, 56), (30, 42), (-14, 34)])
        add("grip", [(40, 34), (60, 34), (54, -12), (34, -12)])
        add("mag", [(62, 32), (112, 32), (110, -14), (66, -14)])
        add("metal", [(26, 32), (136, 32), (136, 68), (34, 68), (26, 60)])
        add("dark", rect(136, 44, 236, 56))
        add("metal", rect(140, 40, 190, 60))
        add("dark", [(92, 68), (98, 82), (124, 82), (130, 68), (122, 68), (120, 76), (100, 76), (98, 68)])
        add("dark", [(200, 42), (206, 42), (188, 8), (184, 10)])
        add("dark", rect(230, 42, 238, 58))
        muzzle, grip, fore, top = (238, 50), (46, 12), (166, 40), (60, 68)
        slide = False
    elif name == "M32":
        add("furniture", [(-50, 24), (-48, 54), (20, 52), (20, 40), (-14, 34)])
        add("grip", [(22, 34), (42, 34), (36, -10), (18, -10)])
        add("metal", [(16, 34), (110, 34), (110, 62), (22, 62), (16, 56)])
        add("drum", [(50, 10), (100, 10), (106, 40), (100, 70), (50, 70), (44, 40)])
        add("dark", rect(104, 30, 178, 68))
        add("metal", rect(110, 26, 170, 34))
        add("grip", [(130, 26), (146, 26), (142, 0), (128, 0)])
        add("dark", rect(170, 32, 180, 66))
        muzzle, grip, fore, top = (180, 49), (28, 12), (136, 10), (70, 70)
        slide = False
    else:
        raise KeyError(name)
    return P, muzzle, grip, fore, top, slide


PALETTES = {
    1: {"metal": (78, 82, 90), "dark": (42, 44, 48), "furniture": (56, 56, 60), "grip": (48, 46, 46),
        "mag": (60, 62, 66), "wood": (132, 84, 46), "slide": (80, 84, 92), "drum": (70, 72, 78)},
    2: {"metal": (84, 88, 80), "dark": (44, 46, 40), "furniture": (168, 146, 100), "grip": (150, 128, 88),
        "mag": (168, 146, 100), "wood": (150, 96, 52), "slide": (90, 92, 84), "drum": (150, 130, 90)},
    3: {"metal": (176, 182, 190), "dark": (60, 64, 72), "furniture": (52, 60, 78), "grip": (46, 52, 66),
        "mag": (176, 182, 190), "wood": (90, 56, 36), "slide": (186, 192, 200), "drum": (160, 166, 176)},
    4: {"metal": (226, 186, 66), "dark": (40, 34, 28), "furniture": (34, 30, 28), "grip": (34, 30, 28),
        "mag": (226, 186, 66), "wood": (40, 28, 22), "slide": (232, 194, 74), "drum": (226, 186, 66)},
    5: {"metal": (236, 200, 84), "dark": (52, 30, 70), "furniture": (90, 40, 130), "grip": (80, 36, 116),
        "mag": (236, 200, 84), "wood": (90, 40, 130), "slide": (240, 206, 92), "drum": (236, 200, 84)},
}


class Placement:
    """Gun space to armature units: scale, optional mirror, turn (degrees,
    clockwise), then move so gun point `anchor` lands on `at`."""

    def __init__(self, scale, mirror=False, turn=0.0, anchor=(0, 0), at=(0, 0)):
        self.s, self.mirror, self.turn = scale, mirror, turn
        self.anchor, self.at = anchor, at

    def __call__(self, p):
        x = (p[0] - self.anchor[0]) * self.s
        y = (p[1] - self.anchor[1]) * self.s
        if self.mirror:
            x = -x
        a = math.radians(-self.turn)
        c, s = math.cos(a), math.sin(a)
        return (self.at[0] + x * c - y * s, self.at[1] + x * s + y * c)

    def poly(self, pts):
        return [self(p) for p in pts]


def paint_gun(cv, name, level, place, slide_part=None):
    """Paints the gun in its look for `level`; slide_part: None paints all,
    True only the slide, False all but the slide."""
    parts, muzzle, grip, fore, top, _ = gun_parts(name)
    pal = PALETTES[min(level, 5)]
    s = place.s
    for role, poly in parts:
        if slide_part is True and role != "slide":
            continue
        if slide_part is False and role == "slide":
            continue
        m = cv.new_mask()
        pts = place.poly(poly)
        cv.m_poly(m, pts)
        shiny = level >= 3 and role in ("metal", "slide", "mag", "drum")
        cv.paint(m, pal[role], depth=0.45, light=0.55 if shiny else 0.3, rim=max(0.8, 1.1 * s))
        if role == "slide":
            ser = cv.new_mask()
            for k in range(5):
                x = poly[0][0] + 8 + k * 4
                cv.m_line(ser, [place((x, poly[0][1] + 4)), place((x, poly[2][1] - 4))], 0.8 * s)
            cv.detail(ser, (30, 30, 34))
        if role == "drum":
            ch = cv.new_mask()
            cx = (poly[0][0] + poly[1][0]) / 2
            for k in range(3):
                cv.m_disc(ch, place((cx - 16 + k * 16, 40)), 5 * s)
            cv.detail(ch, (30, 30, 34))
    if slide_part is True:
        return
    details = cv.new_mask()
    for role, poly in parts:
        xs = [p[0] for p in poly]
        ys = [p[1] for p in poly]
        if role == "mag" and name not in ("M92F", "DE"):
            for k in range(1, 4):
                y = max(ys) - (max(ys) - min(ys)) * k / 4
                cv.m_line(details, [place((min(xs) + 3, y)), place((max(xs) - 3, y))], 0.9 * s)
        if role == "wood":
            for k in (0.3, 0.6):
                y = min(ys) + (max(ys) - min(ys)) * k
                cv.m_line(details, [place((min(xs) + 6, y)), place((max(xs) - 8, y + 2))], 0.7 * s)
        if role == "metal" and name not in ("M92F", "DE"):
            # ejection port and rail teeth on top
            x0, x1, y1 = min(xs), max(xs), max(ys)
            cv.m_poly(details, place.poly(rect(x0 + (x1 - x0) * 0.55, y1 - 12, x0 + (x1 - x0) * 0.8, y1 - 6)))
            for k in range(int((x1 - x0) / 10)):
                x = x0 + 6 + k * 10
                cv.m_poly(details, place.poly(rect(x, y1 - 2, x + 4, y1)))
    cv.detail(details, (28, 28, 32), clip=False)
    if name not in ("M92F", "DE"):
        # trigger and its guard in front of the grip
        gx, gy = grip
        m = cv.new_mask()
        cv.m_line(m, place.poly([(gx + 8, gy + 24), (gx + 12, gy + 10), (gx + 26, gy + 10), (gx + 28, gy + 24)]),
                  1.6 * s)
        cv.m_line(m, place.poly([(gx + 18, gy + 24), (gx + 16, gy + 15)]), 1.4 * s)
        cv.detail(m, (30, 30, 34), clip=False)
    # level add-ons: optic, laser, glow
    if level >= 2:
        x = top[0]
        y = top[1]
        m = cv.new_mask()
        cv.m_poly(m, place.poly(rect(x - 4, y, x + 40, y + 6)))
        cv.m_poly(m, place.poly([(x, y + 6), (x + 36, y + 6), (x + 40, y + 24), (x - 4, y + 24)]))
        cv.paint(m, pal["dark"] if level < 4 else pal["metal"], depth=0.4, light=0.5, rim=max(0.8, s))
        lens = cv.new_mask()
        cv.m_disc(lens, place((x + 38, y + 15)), 5 * s)
        cv.detail(lens, (80, 200, 255) if level < 5 else (255, 80, 200))
        glint = cv.new_mask()
        cv.m_disc(glint, place((x + 36, y + 17)), 1.8 * s)
        cv.detail(glint, (240, 250, 255))
    if level >= 3:
        mx, my = muzzle
        m = cv.new_mask()
        lx = mx - 60 if name not in ("M92F", "DE") else mx - 40
        cv.m_poly(m, place.poly(rect(lx, my - 18, lx + 26, my - 8)))
        cv.paint(m, (30, 32, 36), depth=0.3, rim=max(0.8, s))
        dot = cv.new_mask()
        cv.m_disc(dot, place((lx + 26, my - 13)), 3 * s)
        cv.detail(dot, (255, 40, 40))
    if level >= 4:
        stripe = cv.new_mask()
        for role, poly in parts:
            if role in ("metal", "slide"):
                xs = [p[0] for p in poly]
                ys = [p[1] for p in poly]
                yy = (min(ys) + max(ys)) / 2
                cv.m_line(stripe, place.poly([(min(xs) + 6, yy), (max(xs) - 6, yy)]), 1.6 * s)
        cv.detail(stripe, (255, 250, 200) if level == 4 else (90, 255, 255))
    if level >= 5:
        glow = cv.new_mask()
        for role, poly in parts:
            if role in ("furniture", "grip", "wood"):
                xs = [p[0] for p in poly]
                ys = [p[1] for p in poly]
                cv.m_line(glow, place.poly([(min(xs) + 6, min(ys) + 6), (max(xs) - 6, max(ys) - 6)]), 1.4 * s)
        cv.detail(glow, (90, 255, 255))


def gun_box(name):
    parts = gun_parts(name)[0]
    xs = [p[0] for _, poly in parts for p in poly]
    ys = [p[1] for _, poly in parts for p in poly]
    return min(xs), min(ys), max(xs), max(ys) + 24  # room for the optic


# --- the gun pictures ("weapons") -------------------------------------------------------------

PICTURE_W = 300  # every gun picture fits this box, centred on its origin
PICTURE_H = 120


def picture_frames(name, levels):
    x0, y0, x1, y1 = gun_box(name)
    s = min(PICTURE_W / (x1 - x0), PICTURE_H / (y1 - y0))
    place = Placement(s, anchor=((x0 + x1) / 2, (y0 + y1) / 2), at=(0, 0))
    half_w, half_h = (x1 - x0) * s / 2 + 8, (y1 - y0) * s / 2 + 8
    out = []
    for lv in range(1, levels + 1):
        fr = render((-int(half_w) - 2, -int(half_h) - 2, int(half_w) + 2, int(half_h) + 2),
                    lambda cv, lv=lv: paint_gun(cv, name, lv, place))
        out.append(fr)
    return out


def sparkle_image(r=10):
    fr = render((-r - 2, -r - 2, r + 2, r + 2), lambda cv: _sparkle(cv, r))
    return fr


def _sparkle(cv, r):
    m = cv.new_mask()
    cv.m_poly(m, [(0, r), (r * 0.22, r * 0.22), (r, 0), (r * 0.22, -r * 0.22), (0, -r), (-r * 0.22, -r * 0.22),
                  (-r, 0), (-r * 0.22, r * 0.22)])
    cv.detail(m, (255, 250, 200), clip=False)
    c = cv.new_mask()
    cv.m_disc(c, (0, 0), r * 0.3)
    cv.detail(c, (255, 255, 255), clip=False)


def weapons_export(guns, pictures_of=None):
    """pictures_of: each gun's picture_frames, if painted already."""
    ex = E.Export("weapons", 24)
    pictures = {}
    for g in guns:
        if pictures_of is not None:
            frames = pictures_of[g["name"]]
        else:
            frames = picture_frames(g["name"], g["levelMax"] + 1)
        for lv, fr in enumerate(frames, 1):
            ex.image(f"{g['name']}_{lv}", fr.img, fr.pivot)
        pictures[g["name"]] = frames
    sp = sparkle_image()
    ex.image("sparkle", sp.img, sp.pivot)
    first = f"{guns[0]['name']}_1"
    ex.bone("root")
    ex.bone("gun", parent="root", display=first)
    spots = [(-90, 20), (10, -18), (100, 14)]
    for i, (x, y) in enumerate(spots):
        ex.bone(f"spark{i + 1}", parent="root", display="sparkle", x=x, y=y, opacity=0, z=1)
    for g in guns:
        lm = g["levelMax"]
        n = 20 * lm + 1
        keys = [{"frame": 20 * k, "display": f"{g['name']}_{k + 1}", "tween": False} for k in range(lm + 1)]
        tracks = {"gun": keys}
        # between two looks the new level sparkles in; the look changes on
        # the level's own frame
        for i in range(3):
            t = []
            for k in range(lm):
                a = 20 * k + 4 + i * 4
                t += [{"frame": a, "opacity": 0, "scaleX": 0.3, "scaleY": 0.3},
                      {"frame": a + 4, "opacity": 255, "scaleX": 1.2, "scaleY": 1.2},
                      {"frame": a + 8, "opacity": 0, "scaleX": 0.5, "scaleY": 0.5}]
            tracks[f"spark{i + 1}"] = t
        events = [(20 * (L - 1), f"level{L}") for L in range(2, lm + 2)]
        ex.animation("Animation-" + g["name"], n, False, tracks, events)
    return ex


# --- the gun in hand ------------------------------------------------------------------------------

HAND_SCALE = {"M92F": 2.9, "DE": 2.6, "MP5": 2.15, "UMP": 2.15, "M4": 1.95, "M16": 1.8, "FN": 1.85,
              "M249": 1.8, "AK47": 1.9, "M32": 2.05}
TURN = -24  # the muzzle points up to the left
SLEEVE = (62, 70, 58)
GLOVE = (46, 40, 36)


def in_hand(g):
    """The export of one gun in hand. Its content box is centred on the
    origin and the muzzle lies at the record's muzzle point from the box's
    lower-left corner, which is where the battle puts the flash."""
    name = g["name"]
    mx, my = g["muzzle"]
    parts, muzzle, grip, fore, top, has_slide = gun_parts(name)
    s = HAND_SCALE[name]
    # box coordinates: origin at the lower-left corner; the muzzle at (mx, my)
    place = Placement(s, mirror=True, turn=TURN, anchor=muzzle, at=(mx, my))
    wrist = place((grip[0] + 6, grip[1] - 22))
    elbow = (wrist[0] + 150, wrist[1] - 190)
    # the box: wide enough for the sleeve to leave at the bottom edge
    x0, y0, x1, y1 = gun_box(name)
    tops = [place(p)[1] for p in ((x0, y1), (x1, y1), (x0, y0), (x1, y0))]
    cw = int(math.ceil(elbow[0] + 40))
    ch = int(math.ceil(max(max(tops) + 30, my + 40)))
    half = (cw / 2, ch / 2)

    def to_local(p):
        return (p[0] - half[0], p[1] - half[1])

    def local_place():
        return Placement(s, mirror=True, turn=TURN, anchor=muzzle, at=to_local((mx, my)))

    lp = local_place()
    lw, le = to_local(wrist), to_local(elbow)
    supp = None
    if fore is not None:
        fw = lp((fore[0], fore[1] - 10))
        supp = (fw, (fw[0] + 60, to_local((0, 0))[1] - 20))

    ex = E.Export(name, 60)
    # arms: one full-box picture (its frame fixes the content box)
    def paint_arms(cv):
        m = cv.new_mask()
        cv.m_capsule(m, lw, le, 20, 34)
        cv.paint(m, SLEEVE, depth=0.5)
        cuff = cv.new_mask()
        cv.m_capsule(cuff, lw, H_lerp(lw, le, 0.12), 21, 22)
        cv.paint(cuff, (40, 46, 38), depth=0.4)
        if supp:
            m = cv.new_mask()
            cv.m_capsule(m, supp[0], supp[1], 17, 30)
            cv.paint(m, SLEEVE, depth=0.55)

    arms = _full_box(cw, ch, paint_arms)
    ex.image("arms", arms, (cw // 2, ch - ch // 2))

    def paint_gun_hand(cv, slide):
        if slide is not True:
            paint_gun(cv, name, 1, lp, slide_part=False if has_slide else None)
            if fore is not None:
                paint_support(cv, lp, fore)
            paint_fist(cv, lp, grip)
        else:
            paint_gun(cv, name, 1, lp, slide_part=True)

    gx0 = int(min(lp(p)[0] for p in ((x0, y0), (x1, y1), (x0, y1), (x1, y0)))) - 30
    gx1 = int(max(lp(p)[0] for p in ((x0, y0), (x1, y1), (x0, y1), (x1, y0)))) + 30
    gy0 = int(min(lp(p)[1] for p in ((x0, y0), (x1, y1), (x0, y1), (x1, y0)))) - 40
    gy1 = int(max(lp(p)[1] for p in ((x0, y0), (x1, y1), (x0, y1), (x1, y0)))) + 30
    gun_fr = render((gx0, gy0, gx1, gy1), lambda cv: paint_gun_hand(cv, False))
    ex.image("gun", gun_fr.img, gun_fr.pivot)
    if has_slide:
        sl = render((gx0, gy0, gx1, gy1), lambda cv: paint_gun_hand(cv, True))
        ex.image("slide", sl.img, sl.pivot)
    lm = to_local((mx, my))
    fl = flash_image(34)
    ex.image("flash", fl.img, fl.pivot)
    sh = shell_image()
    ex.image("shell", sh.img, sh.pivot)
    ex.bone("root")
    ex.bone("arms", parent="root", display="arms")
    ex.bone("gun", parent="root", display="gun", z=1)
    if has_slide:
        ex.bone("slide", parent="gun", display="slide", z=2)
    ex.bone("flash", parent="gun", display="flash", x=round(lm[0] - 14, 1), y=round(lm[1] + 6, 1), opacity=0, z=3)
    port = lp((muzzle[0] * 0.5, muzzle[1] + 6))
    ex.bone("shell", parent="root", display="shell", x=round(port[0], 1), y=round(port[1], 1), opacity=0, z=4)
    # standing by: a slow breath
    ex.animation("Standby_action", 96, True, {
        "gun": [{"frame": 0, "x": 0, "y": 0, "rotation": 0}, {"frame": 48, "x": 1.5, "y": -3, "rotation": 0.8},
                {"frame": 95, "x": 0, "y": 0, "rotation": 0}],
        "arms": [{"frame": 0, "x": 0, "y": 0}, {"frame": 48, "x": 1.5, "y": -3}, {"frame": 95, "x": 0, "y": 0}],
    })
    # a shot: flash at the muzzle, kick back and up, the slide racks, a
    # spent case flies off; ready again on the last frame
    n = max(4, int(g["frequency"]))
    back = 10 if n < 10 else 16
    ang = 4 if n < 10 else 8
    kick = max(1, n // 4)
    tracks = {
        "gun": [{"frame": 0, "x": 0, "y": 0, "rotation": 0},
                {"frame": kick, "x": back * 0.9, "y": -back * 0.4, "rotation": ang},
                {"frame": n - 1, "x": 0, "y": 0, "rotation": 0}],
        "arms": [{"frame": 0, "x": 0, "y": 0}, {"frame": kick, "x": back * 0.5, "y": -back * 0.2},
                 {"frame": n - 1, "x": 0, "y": 0}],
        "flash": [{"frame": 0, "opacity": 255, "scaleX": 1, "scaleY": 1, "tween": False},
                  {"frame": min(2, n - 2), "opacity": 255, "scaleX": 1.3, "scaleY": 1.3},
                  {"frame": min(3, n - 1), "opacity": 0}],
        "shell": [{"frame": 0, "opacity": 0, "x": round(port[0], 1), "y": round(port[1], 1), "tween": False},
                  {"frame": 1, "opacity": 255, "x": round(port[0], 1), "y": round(port[1], 1), "rotation": 0},
                  {"frame": n - 1, "opacity": 0, "x": round(port[0] + 40, 1), "y": round(port[1] + 30, 1),
                   "rotation": 200}],
    }
    if has_slide:
        tracks["slide"] = [{"frame": 0, "x": 0, "y": 0}, {"frame": kick, "x": 9, "y": -4},
                           {"frame": n - 1, "x": 0, "y": 0}]
    ex.animation("Attack_action", n, False, tracks, [(n - 1, "Attack_action_callback")])
    return ex, (cw, ch)


def paint_fist(cv, place, grip):
    """A gloved fist round the grip (gun space), fingers wrapped in front,
    the thumb laid along the frame."""
    gx, gy = grip
    s = place.s
    m = cv.new_mask()
    cv.m_poly(m, place.poly([(gx - 15, gy - 18), (gx + 10, gy - 20), (gx + 14, gy + 22), (gx - 10, gy + 24)]))
    cv.m_disc(m, place((gx - 2, gy + 2)), 15 * s)
    cv.paint(m, GLOVE, depth=0.5, light=0.35)
    for k in range(4):
        f = cv.new_mask()
        y = gy + 15 - k * 9
        cv.m_capsule(f, place((gx + 2, y)), place((gx + 15, y - 1)), 4.6 * s, 4.2 * s)
        cv.paint(f, shade(GLOVE, 1.15), depth=0.45, light=0.4, rim=max(0.8, 0.6 * s))
    t = cv.new_mask()
    cv.m_capsule(t, place((gx - 6, gy + 20)), place((gx + 20, gy + 27)), 5 * s, 4 * s)
    cv.paint(t, shade(GLOVE, 1.08), depth=0.45, light=0.4, rim=max(0.8, 0.6 * s))
    k = cv.new_mask()
    for j in range(4):
        cv.m_disc(k, place((gx + 13, gy + 15 - j * 9)), 1.4 * s)
    cv.detail(k, shade(GLOVE, 1.6))


def paint_support(cv, place, fore):
    """The other gloved hand under the handguard, fingers curled over it."""
    fx, fy = fore
    s = place.s
    m = cv.new_mask()
    cv.m_poly(m, place.poly([(fx - 16, fy - 2), (fx + 16, fy - 2), (fx + 12, fy - 20), (fx - 12, fy - 20)]))
    cv.paint(m, GLOVE, depth=0.5, light=0.35)
    for k in range(4):
        f = cv.new_mask()
        x = fx - 11 + k * 7.5
        cv.m_capsule(f, place((x, fy - 4)), place((x + 1, fy + 7)), 3.8 * s, 3.4 * s)
        cv.paint(f, shade(GLOVE, 1.15), depth=0.45, light=0.4, rim=max(0.8, 0.6 * s))


def H_lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def _full_box(cw, ch, paint):
    """A picture exactly cw x ch units with the origin at its centre."""
    cv = D.Canvas(-(cw // 2), -(ch // 2), cw - cw // 2, ch - ch // 2)
    paint(cv)
    return cv.finish()


def flash_image(r):
    return render((-r - 4, -r - 4, r + 4, r + 4), lambda cv: _flash(cv, r))


def _flash(cv, r):
    pts = []
    for k in range(16):
        a = math.radians(k * 22.5)
        rr = r if k % 2 == 0 else r * 0.45
        if k % 4 == 0:
            rr *= 1.0
        elif k % 2 == 0:
            rr *= 0.7
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    m = cv.new_mask()
    cv.m_poly(m, pts)
    cv.detail(m, (255, 170, 40), clip=False)
    m = cv.new_mask()
    cv.m_poly(m, [(x * 0.6, y * 0.6) for x, y in pts])
    cv.detail(m, (255, 230, 120), clip=False)
    m = cv.new_mask()
    cv.m_disc(m, (0, 0), r * 0.25)
    cv.detail(m, (255, 255, 240), clip=False)


def shell_image():
    def p(cv):
        m = cv.new_mask()
        cv.m_capsule(m, (-6, 0), (6, 0), 2.6, 2.6)
        cv.paint(m, (220, 170, 60), depth=0.4, light=0.6, rim=0.6)
    return render((-10, -5, 10, 5), p)
