"""The zombie dog, running at the viewer: head in front, the back and tail
rising behind it, front legs before the hind legs."""

import math

from . import humanoid as H

FUR = (150, 118, 92)
FUR_BACK = (118, 92, 72)
BELLY = (190, 160, 130)
GUM = (160, 40, 50)


def pose(head, hr=15, ears=(24, 20), chest=(0, 40), chest_r=(22, 20), back=(0, 78), back_r=(24, 18),
         tail=((0, 92), (6, 122)), front=(((16, 48), (19, 2)), ((-16, 48), (-19, 2))),
         hind=(((24, 60), (29, 10)), ((-24, 60), (-29, 10))), jaw=None, ear_len=20):
    """front/hind: ((shoulder or hip), paw) for the dog's right (screen
    right) and left legs; ears: outward angles of the right and left ear."""
    return {"head": head, "hr": hr, "ears": ears, "ear_len": ear_len, "chest": chest, "chest_r": chest_r,
            "back": back, "back_r": back_r, "tail": tail, "front": [list(front[0]), list(front[1])],
            "hind": [list(hind[0]), list(hind[1])], "jaw": jaw}


def ear_tips(p):
    h, r = p["head"], p["hr"]
    out = []
    for side, ang in ((1, p["ears"][0]), (-1, p["ears"][1])):
        base = (h[0] + side * r * 0.55, h[1] + r * 0.7)
        a = math.radians(ang)
        out.append((base, (base[0] + side * math.sin(a) * p["ear_len"], base[1] + math.cos(a) * p["ear_len"])))
    return out


def apply_nudge(p, nudge):
    for k, (dx, dy) in nudge.items():
        if k == "head":
            p["head"] = (p["head"][0] + dx, p["head"][1] + dy)
        elif k in ("earR", "earL"):
            p["ear_len"] += dy if dy else abs(dx)
        elif k in ("pawFR", "pawFL", "pawHR", "pawHL"):
            legs = p["front"] if k[3] == "F" else p["hind"]
            i = 0 if k[4] == "R" else 1
            px, py = legs[i][1]
            legs[i][1] = (px + dx, py + dy)
        elif k == "tail":
            (bx, by), (tx, ty) = p["tail"]
            p["tail"] = ((bx, by), (tx + dx, ty + dy))
        else:
            raise KeyError(k)
    p["reach"] = reach(p)
    return p


def reach(p):
    r = {}
    (_, er), (_, el) = ear_tips(p)
    r["earR"], r["earL"] = er, el
    for legs, tag in ((p["front"], "F"), (p["hind"], "H")):
        r["paw" + tag + "R"] = legs[0][1]
        r["paw" + tag + "L"] = legs[1][1]
    r["tail"] = p["tail"][1]
    return r


def extent(p):
    pts = [p["head"], p["chest"], p["back"], p["tail"][1]] + [q for e in ear_tips(p) for q in e]
    for legs in (p["front"], p["hind"]):
        for a, c in legs:
            pts += [a, c]
    xs = [q[0] for q in pts]
    ys = [q[1] for q in pts]
    m = 34
    return (int(min(xs)) - m, int(min(ys)) - m, int(max(xs)) + m, int(max(ys)) + m)


def _leg(cv, hip, paw, r0, r1, side, colour):
    m = cv.new_mask()
    mid = H.lerp(hip, paw, 0.5)
    knee = (mid[0] + side * 4, mid[1])
    cv.m_capsule(m, hip, knee, r0, r0 * 0.8)
    cv.m_capsule(m, knee, paw, r0 * 0.8, r1)
    cv.m_ellipse(m, (paw[0], paw[1] + r1 * 0.2), r1 * 1.35, r1 * 0.95)
    cv.paint(m, colour, depth=0.5)
    toes = cv.new_mask()
    for k in (-1, 0, 1):
        x = paw[0] + k * r1 * 0.55
        cv.m_line(toes, [(x, paw[1] + r1 * 0.2), (x, paw[1] - r1 * 0.7)], 0.9)
    cv.detail(toes, (50, 36, 28))


def paint(cv, p):
    # tail and back behind everything
    (tb, tt) = p["tail"]
    m = cv.new_mask()
    cv.m_capsule(m, tb, tt, 5, 2.5)
    cv.paint(m, FUR_BACK, depth=0.5)
    m = cv.new_mask()
    cv.m_ellipse(m, p["back"], *p["back_r"])
    cv.paint(m, FUR_BACK, depth=0.55)
    # a raw wound on the back
    bx, by = p["back"]
    wound = cv.new_mask()
    cv.m_ellipse(wound, (bx + 5, by + p["back_r"][1] * 0.3), 5, 3, angle=20)
    cv.detail(wound, (150, 40, 40))
    for i, side in ((0, 1), (1, -1)):
        hip, paw = p["hind"][i]
        _leg(cv, hip, paw, 7, 5, side, FUR_BACK)
    m = cv.new_mask()
    cv.m_ellipse(m, p["chest"], *p["chest_r"])
    cv.paint(m, FUR, depth=0.5)
    ribs = cv.new_mask()
    cx, cy = p["chest"]
    rx, ry = p["chest_r"]
    for k in range(3):
        y = cy + ry * 0.2 - k * ry * 0.28
        cv.m_line(ribs, [(cx - rx * 0.55, y - 2), (cx - rx * 0.2, y), (cx - rx * 0.05, y - 1)], 1.4)
    cv.detail(ribs, (235, 220, 200))
    for i, side in ((0, 1), (1, -1)):
        sh, paw = p["front"][i]
        _leg(cv, sh, paw, 7.5, 5.5, side, FUR)
    # head: neck, ears, skull, muzzle, eyes, teeth
    h, r = p["head"], p["hr"]
    m = cv.new_mask()
    top = (cx, cy + ry * 0.55)
    cv.m_capsule(m, top, H.lerp(top, h, 0.85), r * 0.62, r * 0.55)
    cv.paint(m, FUR, depth=0.5)
    for base, tip in ear_tips(p):
        m = cv.new_mask()
        side = 1 if tip[0] > base[0] else -1
        cv.m_poly(m, [(base[0] - side * r * 0.35, base[1] - 3), tip, (base[0] + side * r * 0.35, base[1] - 5)])
        cv.m_disc(m, base, r * 0.3)
        cv.paint(m, FUR, depth=0.5, rim=1.1)
        inner = cv.new_mask()
        cv.m_poly(inner, [(base[0] - side * r * 0.15, base[1] - 1), H.lerp(base, tip, 0.75),
                          (base[0] + side * r * 0.2, base[1] - 3)])
        cv.detail(inner, (190, 120, 120))
    m = cv.new_mask()
    cv.m_disc(m, h, r)
    cv.paint(m, FUR, depth=0.5, light=0.3)
    mz = cv.new_mask()
    cv.m_ellipse(mz, (h[0], h[1] - r * 0.42), r * 0.62, r * 0.52)
    cv.paint(mz, BELLY, depth=0.4, clip=m, rim=0.8)
    brow = cv.new_mask()
    for sx in (-1, 1):
        cv.m_line(brow, [(h[0] + sx * r * 0.7, h[1] + r * 0.5), (h[0] + sx * r * 0.15, h[1] + r * 0.32)], 1.4)
    cv.detail(brow, (70, 50, 40))
    nose = cv.new_mask()
    cv.m_ellipse(nose, (h[0], h[1] - r * 0.2), r * 0.27, r * 0.18)
    cv.detail(nose, (30, 24, 22))
    for sx in (-1, 1):
        e = (h[0] + sx * r * 0.42, h[1] + r * 0.22)
        so = cv.new_mask()
        cv.m_ellipse(so, e, r * 0.22, r * 0.18, angle=-sx * 20)
        cv.detail(so, (30, 20, 20))
        gl = cv.new_mask()
        cv.m_disc(gl, e, r * 0.11)
        cv.detail(gl, (255, 60, 40))
    if p["jaw"] is None:
        mo = cv.new_mask()
        cv.m_ellipse(mo, (h[0], h[1] - r * 0.72), r * 0.42, r * 0.16)
        cv.detail(mo, GUM)
        te = cv.new_mask()
        for k in (-1, 1):
            x = h[0] + k * r * 0.3
            cv.m_poly(te, [(x - 1.6, h[1] - r * 0.62), (x + 1.6, h[1] - r * 0.62), (x, h[1] - r * 0.86)])
        cv.detail(te, (245, 240, 220))
    else:
        H.cut_jaw(cv, {"head": h, "hr": r, "jaw": p["jaw"], "jaw_half": 24})
