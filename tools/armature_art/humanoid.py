"""Walking dead seen from the front: a skeleton posed per frame and painted
part by part. The monster walks towards the viewer, so the foot that steps
forward reaches lower on the picture than the one behind.

A pose is a dict of joints in armature units:
  pelvis, chest (centre of the shoulder line), head (centre), hr (head radius),
  arms R/L: shoulder, elbow, hand; legs R/L: hip, knee, ankle, toe (unit
  vector the foot points along), and optional 'jaw' (angle in degrees of an
  open mouth seen from the side, cut into the head)."""

import math

from . import draw as D


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def v_mul(a, k):
    return (a[0] * k, a[1] * k)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def polar(deg, length, side):
    """Limb direction: `deg` from straight down, turning outwards for the
    figure's right side (side +1, screen right) and its left (side -1)."""
    a = math.radians(deg)
    return (side * math.sin(a) * length, -math.cos(a) * length)


def limb_end(root, deg, length, side):
    return v_add(root, polar(deg, length, side))


class Build:
    """Proportions of one monster (armature units)."""

    def __init__(self, **kw):
        # defaults: a lean adult about 200 tall
        self.pelvis_h = 92
        self.torso = 62  # pelvis to shoulder line
        self.neck = 14
        self.hr = 16
        self.sw = 22  # shoulder half width
        self.hw = 12  # hip half width
        self.upper = 34
        self.fore = 32
        self.thigh = 48
        self.shin = 44
        self.r_upper = 7
        self.r_fore = 5.5
        self.r_hand = 6.5
        self.r_thigh = 10
        self.r_knee = 7.5
        self.r_ankle = 6
        self.foot = 13
        self.waist = 1.0  # torso width factor at the hips
        self.belly = 0  # radius of a belly bulge
        self.hunch = 0  # shoulders raised above the neck root
        self.arm_l = 1.0  # thickness factor of the figure's left arm (screen left)
        self.arm_r = 1.0
        for k, v in kw.items():
            if not hasattr(self, k):
                raise KeyError(k)
            setattr(self, k, v)


def make_pose(b, px=0.0, py=None, lean=0.0, squash=1.0, head=(0.0, 0.0), hr=None,
              arm_r=(40, 60), arm_l=(40, 60), fore_r=1.0, fore_l=1.0, upper_r=1.0, upper_l=1.0,
              leg_r=(0.0, 0.0), leg_l=(0.0, 0.0), knee_r=0.0, knee_l=0.0, toe_r=None, toe_l=None,
              jaw=None, kneel=False, head_at=None, ears="both"):
    """A pose from a few numbers.

    lean tilts the torso (degrees, + leans to the screen right); squash
    shortens it (bending towards the viewer). arm_* are (upper, fore)
    angles from straight down, outwards positive. leg_* give the ankle as
    (x offset outwards from the hip, height above the ground); knee_* pushes
    the knee outwards. kneel puts the knees on the ground below the hips."""
    if py is None:
        py = b.pelvis_h
    if hr is None:
        hr = b.hr
    pelvis = (px, py)
    a = math.radians(lean)
    up = (math.sin(a), math.cos(a))
    chest = v_add(pelvis, v_mul(up, b.torso * squash))
    neck_top = v_add(chest, v_mul(up, b.neck))
    head_c = v_add(v_add(neck_top, v_mul(up, hr * 0.75)), head)
    if head_at is not None:
        head_c = head_at
    right = (math.cos(a), -math.sin(a))
    pose = {"pelvis": pelvis, "chest": chest, "head": head_c, "hr": hr, "jaw": jaw, "lean": lean,
            "neck_top": neck_top, "ears": ears}
    for side, key, arm, fk, uk in ((1, "R", arm_r, fore_r, upper_r), (-1, "L", arm_l, fore_l, upper_l)):
        sh = v_add(v_add(chest, v_mul(right, side * b.sw)), v_mul(up, b.hunch - b.r_upper * 0.6))
        el = limb_end(sh, arm[0], b.upper * uk, side)
        ha = limb_end(el, arm[1], b.fore * fk, side)
        pose["arm" + key] = {"shoulder": sh, "elbow": el, "hand": ha}
    for side, key, leg, kn, toe in ((1, "R", leg_r, knee_r, toe_r), (-1, "L", leg_l, knee_l, toe_l)):
        hip = v_add(pelvis, v_mul(right, side * b.hw))
        ankle = (hip[0] + side * leg[0], leg[1] + b.r_ankle)
        if kneel:
            knee = (hip[0] + side * (kn + 2), b.r_knee + leg[1])
            ankle = (knee[0] + side * 3, knee[1] - 2)
        else:
            # the knee sits where thigh and shin of their lengths meet,
            # bowed outwards
            d = math.hypot(ankle[0] - hip[0], ankle[1] - hip[1])
            L = b.thigh + b.shin
            mid = lerp(hip, ankle, b.thigh / L)
            bow = math.sqrt(max(0.0, (L / 2) ** 2 - (d / 2) ** 2)) * 0.35
            knee = (mid[0] + side * (bow + kn), mid[1])
        if toe is None:
            toe = (side * 0.8, -0.6)
        pose["leg" + key] = {"hip": hip, "knee": knee, "ankle": ankle, "toe": toe}
    return pose


def walk_pose(b, st, phase):
    """One frame of the walk cycle at `phase` (radians)."""
    s = math.sin(phase)
    legs = {}
    for side, key, off in ((1, "R", 0.0), (-1, "L", math.pi)):
        psi = phase + off
        fwd = math.cos(psi)
        lift = max(0.0, -math.sin(psi))
        y = -st["depth"] * fwd + st["lift"] * lift + st["depth"] * 0.2
        x = st["stance"] - st["stance"] * 0.35 * lift
        legs[key] = ((x, y), st["knee"] * lift)
    return make_pose(
        b,
        px=st["sway"] * s,
        py=b.pelvis_h + st["bob"] * math.cos(2 * phase),
        lean=st["lean"] * s + st.get("lean0", 0),
        squash=st.get("squash", 1.0),
        head=(st["head_dx"] + st["head_sway"] * s, st.get("head_dy", 0) + st["bob"] * 0.5 * math.cos(2 * phase)),
        arm_r=(st["arm_r"][0] - st["swing"] * s, st["arm_r"][1] - st["swing"] * 1.3 * s),
        arm_l=(st["arm_l"][0] + st["swing"] * s, st["arm_l"][1] + st["swing"] * 1.3 * s),
        fore_r=st.get("fore", 1.0), fore_l=st.get("fore", 1.0),
        leg_r=legs["R"][0], leg_l=legs["L"][0], knee_r=legs["R"][1], knee_l=legs["L"][1],
    )


# --- painting -----------------------------------------------------------------------

def pose_extent(b, pose, extra=()):
    pts = [pose["head"]]
    r = pose["hr"] + 6
    xs = [pose["head"][0] - r, pose["head"][0] + r]
    ys = [pose["head"][1] - r, pose["head"][1] + r]
    for k in ("armR", "armL"):
        for j in pose[k].values():
            xs += [j[0] - 20, j[0] + 20]
            ys += [j[1] - 20, j[1] + 20]
    for k in ("legR", "legL"):
        for n, j in pose[k].items():
            if n == "toe":
                continue
            xs += [j[0] - 26, j[0] + 26]
            ys += [j[1] - 22, j[1] + 22]
    for p in extra:
        xs += [p[0] - 10, p[0] + 10]
        ys += [p[1] - 10, p[1] + 10]
    del pts
    return (int(math.floor(min(xs))), int(math.floor(min(ys))), int(math.ceil(max(xs))), int(math.ceil(max(ys))))


class Look:
    """Colours and details of one monster."""

    def __init__(self, **kw):
        self.skin = (150, 170, 130)
        self.shirt = (90, 110, 150)
        self.sleeve = None  # sleeve colour of the upper arm (None: skin)
        self.pants = (110, 90, 70)
        self.shoes = (55, 45, 40)
        self.eyes = (255, 220, 60)
        self.hair = None
        self.blood = (120, 10, 10)
        self.stains = []  # (x, y, r) relative to the chest, in units
        self.ribs = False
        self.stitches = False
        self.claws = True
        self.torn = True
        self.brain = False
        self.helmet = None
        self.mask = None
        self.vest = None
        self.target = False  # drawn as a shooting-range cut-out
        self.spikes = None
        self.plates = None
        self.apron = None
        self.gloves = None
        self.boots = None
        for k, v in kw.items():
            if not hasattr(self, k):
                raise KeyError(k)
            setattr(self, k, v)


def paint_leg(cv, b, lk, leg, look):
    m = cv.new_mask()
    cv.m_capsule(m, leg["hip"], leg["knee"], b.r_thigh, b.r_knee)
    cv.m_capsule(m, leg["knee"], leg["ankle"], b.r_knee, b.r_ankle)
    cv.paint(m, look.pants if not look.target else look.skin, **(_target_rim(look) or dict(depth=0.5)))
    if look.torn and not look.target:
        # torn hem: bare shin above the shoe
        hem = cv.new_mask()
        cv.m_capsule(hem, lerp(leg["knee"], leg["ankle"], 0.55), leg["ankle"], b.r_ankle * 0.85, b.r_ankle * 0.85)
        cv.paint(hem, look.skin, depth=0.4, rim=0.8, clip=m)
    shoe = cv.new_mask()
    tx, ty = leg["toe"]
    a = leg["ankle"]
    tip = (a[0] + tx * b.foot, a[1] + ty * b.foot * 0.5 - 2)
    cv.m_capsule(shoe, (a[0], a[1] - 1), tip, b.r_ankle * 1.05, b.r_ankle * 0.85)
    cv.paint(shoe, look.shoes if not look.target else look.skin, **(_target_rim(look) or dict(depth=0.4)))


def paint_torso(cv, b, pose, look):
    c, p = pose["chest"], pose["pelvis"]
    rs, ls = pose["armR"]["shoulder"], pose["armL"]["shoulder"]
    rh, lh = pose["legR"]["hip"], pose["legL"]["hip"]
    top_r = (rs[0] + b.r_upper * 0.3, rs[1] + b.r_upper * 0.9)
    top_l = (ls[0] - b.r_upper * 0.3, ls[1] + b.r_upper * 0.9)
    hip_r = (rh[0] + b.r_thigh * b.waist, rh[1] + 4)
    hip_l = (lh[0] - b.r_thigh * b.waist, lh[1] + 4)
    crotch = (p[0], p[1] - b.r_thigh * 0.8)
    body = [top_l, top_r, (rs[0] + b.r_upper * 0.7, rs[1] - 4), hip_r, crotch, hip_l,
            (ls[0] - b.r_upper * 0.7, ls[1] - 4)]
    skin = cv.new_mask()
    cv.m_poly(skin, body)
    cv.m_disc(skin, rs, b.r_upper * 1.15)
    cv.m_disc(skin, ls, b.r_upper * 1.15)
    if b.belly:
        mid = lerp(p, c, 0.35)
        cv.m_ellipse(skin, (mid[0], mid[1]), b.belly, b.belly * 0.9)
    neck = cv.new_mask()
    cv.m_capsule(neck, lerp(c, pose["neck_top"], 0.2), lerp(pose["neck_top"], pose["head"], 0.4), b.r_upper * 0.95,
                 b.r_upper * 0.9)
    cv.paint(neck, look.skin, depth=0.55)
    if look.target:
        cv.paint(skin, look.skin, depth=0.25, rim=1.8, rim_colour=(40, 30, 20))
        return skin
    cv.paint(skin, look.skin, depth=0.5)
    # the shirt over it, its hem torn into teeth
    shirt = cv.new_mask()
    hem_y = p[1] + 6 if look.torn else crotch[1]
    left, right = hip_l[0] - 4, hip_r[0] + 4
    hem = []
    n = 7
    for k in range(n + 1):
        x = right + (left - right) * k / n
        y = hem_y + (6 if k % 2 else -2) if look.torn else hem_y
        hem.append((x, y))
    cv.m_poly(shirt, [top_l, top_r, (rs[0] + b.r_upper * 0.8, rs[1] - 6)] + hem + [(ls[0] - b.r_upper * 0.8, ls[1] - 6)])
    cv.m_disc(shirt, rs, b.r_upper * 1.2)
    cv.m_disc(shirt, ls, b.r_upper * 1.2)
    if b.belly:
        # the belly bursts out of the shirt
        mid = lerp(p, c, 0.35)
        hole = cv.new_mask()
        cv.m_ellipse(hole, (mid[0], mid[1] - 4), b.belly * 0.7, b.belly * 0.55)
        from PIL import ImageChops
        shirt = ImageChops.subtract(shirt, hole)
    colour = look.vest or look.apron or look.shirt
    cv.paint(shirt, colour, depth=0.45, clip=skin)
    if look.ribs:
        rib = cv.new_mask()
        for k in range(4):
            y = c[1] - 10 - k * 7
            cv.m_line(rib, [(c[0] - 12, y - 3), (c[0] - 3, y), (c[0] + 3, y), (c[0] + 12, y - 3)], 1.6)
        cv.detail(rib, (235, 225, 200))
    paint_stains(cv, c, look)
    if look.plates:
        for sh in (rs, ls):
            pl = cv.new_mask()
            cv.m_ellipse(pl, (sh[0], sh[1] + 2), b.r_upper * 1.5, b.r_upper * 1.1)
            cv.paint(pl, look.plates, depth=0.5, light=0.5)
            if look.spikes:
                sp = cv.new_mask()
                side = 1 if sh is rs else -1
                base = (sh[0], sh[1] + b.r_upper * 0.9)
                cv.m_poly(sp, [(base[0] - 4, base[1]), (base[0] + side * 3, base[1] + 12), (base[0] + 4, base[1])])
                cv.paint(sp, look.spikes, depth=0.3, light=0.6, rim=0.8)
    return skin


def paint_stains(cv, c, look):
    """Blood soaked into the clothes, placed from the chest centre c."""
    for (dx, dy, r) in look.stains:
        st = cv.new_mask()
        cv.m_disc(st, (c[0] + dx, c[1] + dy), r)
        cv.m_disc(st, (c[0] + dx + r * 0.6, c[1] + dy - r * 0.9), r * 0.45)
        cv.detail(st, look.blood, alpha=200)


def paint_arm(cv, b, arm, side, look):
    t = b.arm_r if side > 0 else b.arm_l
    ru, rf, rh = b.r_upper * t, b.r_fore * t, b.r_hand * t
    m = cv.new_mask()
    cv.m_capsule(m, arm["shoulder"], arm["elbow"], ru, ru * 0.85)
    cv.m_capsule(m, arm["elbow"], arm["hand"], ru * 0.85, rf)
    cv.paint(m, look.skin, **(_target_rim(look) or dict(depth=0.5)))
    if look.sleeve and not look.target:
        sl = cv.new_mask()
        cv.m_capsule(sl, arm["shoulder"], lerp(arm["shoulder"], arm["elbow"], 0.85), ru * 1.05, ru * 0.95)
        cv.paint(sl, look.sleeve, depth=0.45, clip=m)
    hand = cv.new_mask()
    d = v_sub(arm["hand"], arm["elbow"])
    L = math.hypot(*d) or 1
    u = (d[0] / L, d[1] / L)
    hc = v_add(arm["hand"], v_mul(u, rh * 0.6))
    cv.m_disc(hand, hc, rh)
    if look.claws:
        n = (-u[1], u[0])
        for k in (-1, 0, 1):
            base = v_add(hc, v_mul(n, k * rh * 0.6))
            tip = v_add(base, v_add(v_mul(u, rh * 1.5), v_mul(n, k * 2)))
            cv.m_capsule(hand, base, tip, rh * 0.33, 0.9)
    cv.paint(hand, look.gloves or look.skin, **(_target_rim(look) or dict(depth=0.45)))


def _target_rim(look):
    return dict(depth=0.2, rim=1.8, rim_colour=(40, 30, 20)) if look.target else {}


def paint_head(cv, b, pose, look):
    c, r = pose["head"], pose["hr"]
    m = cv.new_mask()
    cv.m_disc(m, c, r)
    # ears (a head turned away shows one)
    if pose.get("ears", "both") in ("both", "left"):
        cv.m_disc(m, (c[0] - r * 0.95, c[1] - r * 0.1), r * 0.25)
    if pose.get("ears", "both") in ("both", "right"):
        cv.m_disc(m, (c[0] + r * 0.95, c[1] - r * 0.1), r * 0.25)
    if look.brain:
        cv.m_ellipse(m, (c[0], c[1] + r * 0.35), r * 1.05, r * 0.85)
    if look.target:
        cv.paint(m, look.skin, depth=0.25, rim=1.8, rim_colour=(40, 30, 20))
    else:
        cv.paint(m, look.skin, depth=0.55, light=0.3)
    if look.brain and not look.helmet and not look.target:
        br = cv.new_mask()
        cv.m_ellipse(br, (c[0], c[1] + r * 0.55), r * 0.95, r * 0.6)
        cv.paint(br, (225, 140, 160), depth=0.5, light=0.4)
        fold = cv.new_mask()
        for k in (-1, 0, 1):
            x = c[0] + k * r * 0.4
            cv.m_line(fold, [(x, c[1] + r * 0.2), (x + r * 0.12, c[1] + r * 0.55), (x - r * 0.05, c[1] + r * 0.95)], 1.2)
        cv.detail(fold, (150, 60, 80))
    if look.hair:
        hm = cv.new_mask()
        pts = []
        for k in range(13):
            t = math.radians(180 - k * 15)
            rr = r * (1.02 if k % 2 == 0 else 0.8)
            pts.append((c[0] + math.cos(t) * rr, c[1] + r * 0.15 + math.sin(t) * rr * 0.95))
        for k in range(6):
            x = c[0] + r * 0.9 - k * r * 0.36
            pts.append((x, c[1] + r * (0.42 if k % 2 == 0 else 0.22)))
        cv.m_poly(hm, pts)
        cv.paint(hm, look.hair, depth=0.5, clip=m)
    if look.helmet:
        hm = cv.new_mask()
        if look.brain:
            cv.m_ellipse(hm, (c[0], c[1] + r * 0.35), r * 1.05, r * 0.85)
        else:
            cv.m_ellipse(hm, (c[0], c[1] + r * 0.3), r * 1.0, r * 0.75)
        cv.paint(hm, look.helmet, depth=0.5, light=0.5, clip=m)
        vis = cv.new_mask()
        cv.m_poly(vis, [(c[0] - r * 0.9, c[1] + r * 0.05), (c[0] + r * 0.9, c[1] + r * 0.05),
                        (c[0] + r * 0.8, c[1] - r * 0.2), (c[0] - r * 0.8, c[1] - r * 0.2)])
        cv.detail(vis, (40, 60, 80), alpha=170)
    # face: sunken eyes with a glow, an open mouth full of teeth
    er = r * 0.22
    for sx in (-1, 1):
        e = (c[0] + sx * r * 0.38, c[1] + r * 0.08)
        so = cv.new_mask()
        cv.m_ellipse(so, e, er * 1.35, er * 1.05)
        cv.detail(so, (25, 20, 20))
        gl = cv.new_mask()
        cv.m_disc(gl, (e[0] + sx * er * 0.15, e[1]), er * 0.6)
        cv.detail(gl, look.eyes)
    if look.mask:
        mk = cv.new_mask()
        cv.m_ellipse(mk, (c[0], c[1] - r * 0.45), r * 0.75, r * 0.4)
        cv.paint(mk, look.mask, depth=0.5, light=0.4, clip=m)
        for sx in (-1, 1):
            f = cv.new_mask()
            cv.m_disc(f, (c[0] + sx * r * 0.35, c[1] - r * 0.5), r * 0.18)
            cv.detail(f, (40, 40, 40))
    elif pose.get("jaw") is None:
        mo = cv.new_mask()
        cv.m_ellipse(mo, (c[0], c[1] - r * 0.5), r * 0.42, r * 0.22)
        cv.detail(mo, (40, 10, 10))
        te = cv.new_mask()
        for k in range(-2, 3):
            x = c[0] + k * r * 0.15
            cv.m_poly(te, [(x - r * 0.06, c[1] - r * 0.32), (x + r * 0.06, c[1] - r * 0.32), (x, c[1] - r * 0.5)])
        cv.detail(te, (235, 230, 200))
    if look.stitches:
        stl = cv.new_mask()
        x0 = c[0] - r * 0.7
        cv.m_line(stl, [(x0, c[1] + r * 0.55), (c[0] + r * 0.5, c[1] + r * 0.75)], 1.0)
        for k in range(5):
            x = x0 + k * r * 0.3
            y = c[1] + r * 0.55 + (r * 0.2) * k / 4
            cv.m_line(stl, [(x, y - 2.5), (x + 1, y + 2.5)], 0.9)
        cv.detail(stl, (40, 25, 25))
    if pose.get("jaw") is not None:
        cut_jaw(cv, pose)
    return m


def jaw_wedge(pose):
    """The open mouth as a wedge from the head's side past its centre."""
    c, r = pose["head"], pose["hr"]
    ang = pose["jaw"]  # direction the mouth opens, degrees (0 = screen right)
    half = pose.get("jaw_half", 30)
    a = math.radians(ang)
    tip = (c[0] - math.cos(a) * 4, c[1] - math.sin(a) * 4)
    pts = [tip]
    for k in range(7):
        t = math.radians(ang - half + 2 * half * k / 6)
        pts.append((c[0] + math.cos(t) * (r * 1.6), c[1] + math.sin(t) * (r * 1.6)))
    return pts


def cut_jaw(cv, pose):
    """Cuts the open mouth out of the head, with dark lips and teeth."""
    from PIL import ImageChops
    c, r = pose["head"], pose["hr"]
    m = cv.new_mask()
    cv.m_poly(m, jaw_wedge(pose))
    inner = cv.new_mask()
    cv.m_disc(inner, c, r * 0.97)
    lips = ImageChops.multiply(m, inner)
    ring = ImageChops.subtract(D.rank_filter(lips, 9, ImageChops.lighter), lips)
    cv.detail(ring, (70, 12, 12))
    te = cv.new_mask()
    a = math.radians(pose["jaw"])
    for sgn in (-1, 1):
        t = a + sgn * math.radians(pose.get("jaw_half", 30))
        d = (math.cos(t), math.sin(t))
        away = (-sgn * d[1], sgn * d[0])
        for k in range(3):
            f = 0.35 + 0.22 * k
            p = (c[0] + d[0] * r * f, c[1] + d[1] * r * f)
            cv.m_poly(te, [(p[0] - d[0] * 1.8 + away[0] * 1.5, p[1] - d[1] * 1.8 + away[1] * 1.5),
                           (p[0] + d[0] * 1.8 + away[0] * 1.5, p[1] + d[1] * 1.8 + away[1] * 1.5),
                           (p[0] + away[0] * 5.5, p[1] + away[1] * 5.5)])
    cv.detail(te, (240, 235, 210))
    cv.cut(m)


def paint_figure(cv, b, pose, look, weapon=None):
    """Back to front: legs, torso, arms, head; `weapon(cv, pose)` draws a held
    object after the arms."""
    for k in ("legR", "legL"):
        paint_leg(cv, b, k, pose[k], look)
    paint_torso(cv, b, pose, look)
    paint_arm(cv, b, pose["armR"], 1, look)
    paint_arm(cv, b, pose["armL"], -1, look)
    if weapon:
        weapon(cv, pose)
    paint_head(cv, b, pose, look)
    if look.target:
        paint_target_marks(cv, pose)


def paint_target_marks(cv, pose):
    """Bullseye rings on the chest and a small one on the head."""
    c = lerp(pose["pelvis"], pose["chest"], 0.55)
    for r, col in ((26, (200, 30, 30)), (19, (245, 240, 230)), (12, (200, 30, 30)), (5, (245, 240, 230))):
        m = cv.new_mask()
        cv.m_disc(m, c, r)
        cv.detail(m, col)
    h = pose["head"]
    for r, col in ((pose["hr"] * 0.55, (200, 30, 30)), (pose["hr"] * 0.3, (245, 240, 230))):
        m = cv.new_mask()
        cv.m_disc(m, (h[0], h[1] - pose["hr"] * 0.35), r)
        cv.detail(m, col)


# --- nudges and reach ---------------------------------------------------------------

def apply_nudge(b, pose, nudge):
    """Moves hands, feet or the head top as the bounds fitting asks."""
    for k, (dx, dy) in nudge.items():
        if k == "hr":
            pose["hr"] += dy if dy else dx
        elif k == "head":
            pose["head"] = (pose["head"][0] + dx, pose["head"][1] + dy)
        elif k in ("handR", "handL"):
            arm = pose["arm" + k[-1]]
            arm["hand"] = (arm["hand"][0] + dx, arm["hand"][1] + dy)
            arm["elbow"] = (arm["elbow"][0] + dx * 0.4, arm["elbow"][1] + dy * 0.4)
        elif k in ("ankleR", "ankleL"):
            leg = pose["leg" + k[-1]]
            leg["ankle"] = (leg["ankle"][0] + dx, leg["ankle"][1] + dy)
            leg["knee"] = (leg["knee"][0] + dx * 0.5, leg["knee"][1] + dy * 0.5)
        elif k in ("elbowR", "elbowL"):
            arm = pose["arm" + k[-1]]
            arm["elbow"] = (arm["elbow"][0] + dx, arm["elbow"][1] + dy)
            arm["hand"] = (arm["hand"][0] + dx, arm["hand"][1] + dy)
        elif k in ("kneeR", "kneeL"):
            leg = pose["leg" + k[-1]]
            leg["knee"] = (leg["knee"][0] + dx, leg["knee"][1] + dy)
        elif k in pose.get("held", {}):
            hx, hy = pose["held"][k]
            pose["held"][k] = (hx + dx, hy + dy)
        else:
            raise KeyError(k)
    pose["reach"] = reach_points(b, pose)
    return pose


def reach_points(b, pose):
    r = {}
    for s in "RL":
        arm = pose["arm" + s]
        d = v_sub(arm["hand"], arm["elbow"])
        L = math.hypot(*d) or 1
        r["hand" + s] = v_add(arm["hand"], v_mul(d, b.r_hand * 2 / L))
        r["elbow" + s] = arm["elbow"]
        leg = pose["leg" + s]
        r["ankle" + s] = v_add(leg["ankle"], v_mul(leg["toe"], b.foot))
        r["knee" + s] = leg["knee"]
    h = pose["head"]
    r["hr"] = (h[0], h[1] + pose["hr"])
    for k, p in pose.get("held", {}).items():
        r[k] = p
    return r


# --- a figure painted from a given outline ------------------------------------------------

def paint_outline_figure(cv, poly, parts, head, hr, look, hands=(), feet=()):
    """Paints a figure whose silhouette is the outline `poly`: each part is a
    list of indices into it; the head is painted at its circle; hands and
    feet are (centre, radius) spots clipped to their limb."""
    P = [tuple(poly[i]) for i in range(len(poly))]

    def part(name):
        return [P[i] for i in parts[name]]

    for leg in ("legR", "legL"):
        m = cv.new_mask()
        cv.m_poly(m, part(leg))
        cv.paint(m, look.pants, depth=0.5)
    for c, r in feet:
        m = cv.new_mask()
        cv.m_disc(m, c, r)
        cv.paint(m, look.shoes, depth=0.4)
    skin = cv.new_mask()
    cv.m_poly(skin, part("torso"))
    cv.paint(skin, look.skin, depth=0.5)
    shirt = cv.new_mask()
    tp = part("torso")
    ylo = min(p[1] for p in tp)
    hem = ylo + 12
    xs = [p[0] for p in tp]
    x0, x1 = min(xs) - 4, max(xs) + 4
    teeth = [(x1 + (x0 - x1) * k / 7, hem + (6 if k % 2 else -2)) for k in range(8)]
    cv.m_poly(shirt, [(x0, max(p[1] for p in tp) + 5), (x1, max(p[1] for p in tp) + 5)] + teeth)
    cv.paint(shirt, look.shirt, depth=0.45, clip=skin)
    c = (sum(p[0] for p in tp) / len(tp), max(p[1] for p in tp) - 8)
    paint_stains(cv, c, look)
    for arm in ("armR", "armL"):
        m = cv.new_mask()
        cv.m_poly(m, part(arm))
        cv.paint(m, look.skin, depth=0.5)
    for c2, r in hands:
        m = cv.new_mask()
        cv.m_disc(m, c2, r)
        cv.paint(m, look.skin, depth=0.45)
    m = cv.new_mask()
    cv.m_poly(m, part("head"))
    cv.paint(m, look.skin, depth=0.5)
    paint_head(cv, None, {"head": head, "hr": hr, "jaw": None}, look)
