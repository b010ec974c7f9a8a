"""The twelve monster models: proportions, looks, poses per table frame and
the animations that show them. Bounds are the models' hit-table bounds."""

import copy
import math

from . import humanoid as H
from .pipeline import Design, FrameDesign


def humanoid(name, b, look, walk_style, roles, frames, bounds, walk, attack, death, jump, weapon=None,
             fixed_edges=(), head_of=None):
    """A walking-dead design. `roles` maps a pose name to make_pose keywords
    or to ('walk', phase in turns); `frames` lists FrameDesign per table frame."""

    def make(key, nudge):
        r = roles[key]
        if isinstance(r, tuple) and r[0] == "walk":
            pose = H.walk_pose(b, walk_style, 2 * math.pi * r[1])
        else:
            pose = H.make_pose(b, **r)
        H.apply_nudge(b, pose, nudge)
        if weapon:
            # the held thing reaches furthest: nudging that hand moves it
            weapon.place(pose)
            pose["reach"]["handR"] = pose["held_tip"]
        return pose

    def paint(cv, pose):
        H.paint_figure(cv, b, pose, look, weapon.paint if weapon else None)

    def extent(pose):
        extra = weapon.extent(pose) if weapon else ()
        return H.pose_extent(b, pose, extra)

    def keep(pose):
        if pose.get("jaw") is None:
            return []
        return [H.jaw_wedge(pose)[0]]

    anims = {
        "Walk_action": (True, walk),
        "Attack_action": (False, attack),
        "Death_action": (False, death),
        "Jump_action": (False, jump),
    }
    d = Design(name, 30, bounds, frames, make, paint, extent, anims, keep=keep, head_of=head_of,
               fixed_edges=fixed_edges)
    # the same poses in another look (a twin model with the same outlines)
    d.painter_for = lambda other: (lambda cv, pose: H.paint_figure(cv, b, pose, other,
                                                                   weapon.paint if weapon else None))
    return d


def standard_anims(f, walk_frames, walk_dur=3):
    """The usual sequences over role -> table frame `f`."""
    walk = [(f[w], walk_dur) for w in walk_frames]
    attack = [(f["A1"], 4), (f["A2"], 3, ("Attack_action_callback",)), (f["A3"], 3), (f["A4"], 3),
              (f[walk_frames[0]], 1, ("Attack_end",))]
    death = [(f["D1"], 3), (f["D2"], 4), (f["D3"], 8)]
    jump = [(f["A4"], 3), (f["J1"], 3, ("Jump_action_callback",)), (f["A4"], 3),
            (f[walk_frames[0]], 1, ("Jump_end",))]
    return walk, attack, death, jump


# --- monster2: the thin one; frame 1 is the model of monster record 1 ---------------------

MONSTER2_FRAME1 = [(-6, 195), (3, 177), (0, 170), (9, 164), (32, 135), (36, 119), (50, 107), (39, 98), (28, 113),
                   (19, 134), (10, 143), (18, 105), (20, 64), (43, -5), (29, -7), (25, 8), (4, 60), (-4, 94),
                   (-25, 28), (-22, 17), (-44, 9), (-35, 24), (-30, 99), (-22, 134), (-26, 142), (-51, 100),
                   (-66, 99), (-52, 118), (-25, 168), (-33, 172)]


MONSTER2_FRAME1_PARTS = {
    "head": [28, 29, 0, 1, 2], "torso": [2, 3, 10, 11, 17, 22, 23, 28], "armR": [3, 4, 5, 6, 7, 8, 9, 10],
    "armL": [23, 24, 25, 26, 27, 28], "legR": [11, 12, 13, 14, 15, 16, 17], "legL": [17, 18, 19, 20, 21, 22]}


def monster2():
    b = H.Build(pelvis_h=100, torso=56, neck=11, hr=15, sw=14, hw=11, upper=31, fore=29, thigh=44, shin=58,
                r_upper=5.5, r_fore=4.5, r_hand=5.5, r_thigh=8, r_knee=6.5, r_ankle=5, foot=12, waist=0.9)
    look = H.Look(skin=(208, 198, 178), shirt=(228, 224, 214), pants=(64, 64, 76), shoes=(50, 44, 40),
                  eyes=(255, 70, 40), stains=[(-2, -22, 7), (8, -36, 5)], stitches=True)
    st = dict(depth=12, lift=12, stance=22, knee=3, sway=3, bob=2, lean=2, lean0=-1, head_dx=-5, head_sway=2,
              arm_r=(30, 38), arm_l=(34, 34), swing=6)
    roles = {
        "W1": dict(px=-6, lean=-1, head_at=(-14, 182), arm_r=(30, 38), arm_l=(34, 34), fore_l=1.05,
                   leg_r=(19, -8), leg_l=(9, 12), knee_r=-6, knee_l=2, toe_r=(1.0, -0.3), toe_l=(-1.0, -0.5)),
        "W2": ("walk", 1 / 6), "W3": ("walk", 2 / 6), "W4": ("walk", 3 / 6), "W5": ("walk", 4 / 6),
        "W6": ("walk", 5 / 6),
        "A1": dict(px=-4, head=(-2, 6), arm_r=(140, 160), arm_l=(140, 160), leg_r=(26, 0), leg_l=(26, 4)),
        "A2": dict(px=-2, py=92, squash=0.92, head=(2, -4), hr=16, arm_r=(92, 80), arm_l=(95, 84),
                   leg_r=(26, -2), leg_l=(24, 2)),
        "A3": dict(px=0, py=94, squash=0.9, head=(6, 2), hr=16, arm_r=(70, 48), arm_l=(72, 50),
                   leg_r=(24, -2), leg_l=(22, 2)),
        "A4": dict(px=-3, py=96, squash=0.96, head=(-2, -3), arm_r=(50, 50), arm_l=(50, 52),
                   leg_r=(22, 0), leg_l=(20, 4)),
        "J1": dict(px=-4, py=118, head=(0, 6), arm_r=(160, 172), arm_l=(158, 170), leg_r=(10, 42),
                   leg_l=(10, 46), knee_r=14, knee_l=14),
        "D1": dict(px=8, py=96, lean=18, head=(10, -4), arm_r=(130, 150), arm_l=(100, 80), leg_r=(22, 0),
                   leg_l=(18, 16), knee_l=6),
        "D2": dict(px=-4, py=86, lean=-10, head=(-4, -8), arm_r=(24, 14), arm_l=(30, 18),
                   leg_r=(26, 2), leg_l=(26, 6), knee_r=10, knee_l=10),
        "D3": dict(px=-10, py=80, lean=-34, head_at=(-40, 146), arm_r=(14, 6), arm_l=(40, 10),
                   leg_r=(28, 2), leg_l=(24, 4), knee_r=12, knee_l=8),
    }
    f = {"W1": 1, "D3": 2, "W2": 3, "W3": 4, "W4": 5, "W5": 6, "W6": 7, "A1": 8, "A2": 9, "A3": 10, "A4": 11,
         "J1": 12, "D1": 13, "D2": 14}
    radius = {"W1": 15, "D3": -1, "W2": 15, "W3": 16, "W4": 15, "W5": 15, "W6": 16, "A1": 14, "A2": 18, "A3": 17,
              "A4": 15, "J1": 15, "D1": 14, "D2": 9}
    order = sorted(f, key=lambda k: f[k])
    frames = []
    for k in order:
        if k == "W1":
            frames.append(FrameDesign(k, 15, head=(-14, 182), outline=MONSTER2_FRAME1))
        elif k == "D3":
            frames.append(FrameDesign(k, -1, head=(-40, 146)))
        else:
            frames.append(FrameDesign(k, radius[k]))
    walk, attack, death, jump = standard_anims(f, ["W1", "W2", "W3", "W4", "W5", "W6"])
    bounds = {"x": (-90, 87), "y": (-7, 221), "hx": (-40, 38), "hy": (146, 206), "r": (-1, 18)}
    d = humanoid("monster2", b, look, st, roles, frames, bounds, walk, attack, death, jump, fixed_edges=("y0",))
    d.head_floor = 143  # its head list is also the crow's
    # frame 1 is painted from its given outline
    paint = d.paint

    def paint1(cv, pose):
        if pose.get("given"):
            H.paint_outline_figure(cv, MONSTER2_FRAME1, MONSTER2_FRAME1_PARTS, (-14, 182), 15, look,
                                   hands=[((44, 104), 5.5), ((-60, 102), 5.5)],
                                   feet=[((33, -2), 5), ((-34, 15), 5)])
        else:
            paint(cv, pose)

    make = d.make_pose

    def make1(key, nudge):
        pose = make(key, nudge)
        if key == "W1":
            pose["given"] = True
        return pose

    d.paint, d.make_pose = paint1, make1
    return d


def _frames(f, radius, fixed=None, offsets=None, outside=()):
    fixed = fixed or {}
    offsets = offsets or {}
    out = []
    for k in sorted(f, key=lambda k: f[k]):
        r = radius[k]
        if k in fixed:
            out.append(FrameDesign(k, r, head=fixed[k]))
        else:
            out.append(FrameDesign(k, r, head_off=offsets.get(k, (0, 0)), head_outside=k in outside))
    return out


# --- monster1: the tall shambler, 28 frames -----------------------------------------------

def monster1():
    b = H.Build(pelvis_h=114, torso=70, neck=14, hr=20, sw=22, hw=13, upper=40, fore=36, thigh=54, shin=60,
                r_upper=8, r_fore=6.5, r_hand=7.5, r_thigh=11, r_knee=8.5, r_ankle=7, foot=15)
    look = H.Look(skin=(150, 178, 128), shirt=(92, 118, 168), sleeve=(92, 118, 168), pants=(118, 92, 66),
                  shoes=(60, 48, 40), eyes=(255, 226, 60), hair=(60, 54, 44), stains=[(10, -30, 8)])
    st = dict(depth=2, lift=14, stance=20, knee=5, sway=5, bob=3, lean=3, head_dx=0, head_sway=4,
              arm_r=(62, 82), arm_l=(62, 82), swing=9, fore=0.85)
    roles = {f"W{k + 1}": ("walk", k / 12) for k in range(12)}
    roles.update({
        "A1": dict(px=-2, head=(0, 6), arm_r=(135, 150), arm_l=(135, 150), leg_r=(26, 0), leg_l=(26, 4)),
        "A2": dict(px=-4, head=(-2, 10), arm_r=(160, 170), arm_l=(160, 172), leg_r=(24, 0), leg_l=(24, 2)),
        "A3": dict(px=-6, py=106, squash=0.92, head=(-2, -4), hr=22, arm_r=(96, 88), arm_l=(98, 90),
                   leg_r=(28, -2), leg_l=(26, 2)),
        "A4": dict(px=-6, py=102, squash=0.88, head=(0, -8), hr=23, arm_r=(72, 52), arm_l=(74, 54),
                   leg_r=(28, -2), leg_l=(26, 2)),
        "A5": dict(px=-4, py=108, squash=0.94, head=(0, -4), arm_r=(58, 60), arm_l=(60, 62), leg_r=(24, 0),
                   leg_l=(22, 4)),
        "A6": dict(px=-2, py=112, head=(0, -1), arm_r=(60, 74), arm_l=(60, 76), leg_r=(22, 0), leg_l=(21, 3)),
        "J1": dict(px=0, py=98, squash=0.9, head=(0, -6), arm_r=(40, 30), arm_l=(40, 30), leg_r=(30, 0),
                   leg_l=(30, 0), knee_r=10, knee_l=10),
        "J2": dict(px=0, py=128, head=(0, 8), arm_r=(165, 175), arm_l=(165, 175), leg_r=(10, 48), leg_l=(10, 50),
                   knee_r=16, knee_l=16),
        "D1": dict(px=6, py=112, lean=-10, head=(16, 0), arm_r=(130, 150), arm_l=(110, 100), leg_r=(22, 0),
                   leg_l=(18, 12)),
        "D2": dict(px=12, py=110, lean=16, head=(40, -6), arm_r=(100, 80), arm_l=(150, 170), leg_r=(26, 4),
                   leg_l=(16, 0)),
        "D3": dict(px=8, py=104, lean=20, head=(52, -14), arm_r=(60, 40), arm_l=(120, 120), leg_r=(28, 2),
                   leg_l=(20, 2), knee_l=6),
        "D4": dict(px=0, py=96, lean=-8, head=(-10, -16), arm_r=(40, 30), arm_l=(70, 50), leg_r=(30, 2),
                   leg_l=(28, 2), knee_r=10, knee_l=10),
        "D5": dict(px=-8, py=90, lean=-24, head=(-30, -12), arm_r=(30, 16), arm_l=(40, 24), leg_r=(32, 2),
                   leg_l=(30, 2), knee_r=14, knee_l=12),
        "D6": dict(px=-10, py=86, lean=-30, head=(-36, -14), arm_r=(20, 8), arm_l=(36, 14), leg_r=(34, 2),
                   leg_l=(30, 2), knee_r=16, knee_l=14),
        "D7": dict(px=-10, py=82, lean=-34, head=(-40, -6), arm_r=(16, 4), arm_l=(30, 10), leg_r=(34, 2),
                   leg_l=(32, 2), knee_r=18, knee_l=16),
        "D8": dict(px=-10, py=80, lean=-36, head=(-42, -36), arm_r=(14, 2), arm_l=(28, 6), leg_r=(34, 2),
                   leg_l=(32, 2), knee_r=18, knee_l=16),
    })
    order = [f"W{k + 1}" for k in range(12)] + ["A1", "A2", "A3", "A4", "A5", "A6", "J1", "J2"] + \
        [f"D{k + 1}" for k in range(8)]
    f = {k: n for n, k in enumerate(order, 1)}
    radius = {f"W{k + 1}": (20, 21, 21, 20, 19, 20, 20, 21, 21, 20, 19, 20)[k] for k in range(12)}
    radius.update({"A1": 20, "A2": 19, "A3": 22, "A4": 23, "A5": 21, "A6": 20, "J1": 21, "J2": 19,
                   "D1": 19, "D2": 18, "D3": 16, "D4": 15, "D5": 13, "D6": 11, "D7": 9, "D8": 7})
    frames = _frames(f, radius)
    walk = [(f[f"W{k + 1}"], 2) for k in range(12)]
    attack = [(f["A1"], 3), (f["A2"], 3), (f["A3"], 2, ("Attack_action_callback",)), (f["A4"], 3), (f["A5"], 2),
              (f["A6"], 2), (f["W1"], 1, ("Attack_end",))]
    death = [(f[f"D{k + 1}"], 2) for k in range(7)] + [(f["D8"], 6)]
    jump = [(f["J1"], 3), (f["J2"], 3, ("Jump_action_callback",)), (f["J1"], 3), (f["W1"], 1, ("Jump_end",))]
    bounds = {"x": (-132, 118), "y": (-2, 254), "hx": (-51, 78), "hy": (150, 238), "r": (7, 23)}
    d = humanoid("monster1", b, look, st, roles, frames, bounds, walk, attack, death, jump)
    d.head_floor = 143  # its head list is also the canister's, whose circles stay above y 143
    return d


# --- monster3: the bloated brute with one huge arm (and its hazmat twin monster12) ---------------

def monster3_parts():
    b = H.Build(pelvis_h=98, torso=66, neck=8, hr=18, sw=28, hw=17, upper=38, fore=36, thigh=46, shin=50,
                r_upper=9, r_fore=7.5, r_hand=8, r_thigh=13, r_knee=10, r_ankle=8, foot=16, belly=30,
                arm_l=1.45, waist=1.2)
    st = dict(depth=24, lift=12, stance=22, knee=4, sway=6, bob=2, lean=4, head_dx=-2, head_sway=3,
              arm_r=(40, 30), arm_l=(34, 24), swing=6, squash=0.97)
    roles = {
        "W1": ("walk", 0), "W2": ("walk", 1 / 6), "W3": ("walk", 2 / 6), "W4": ("walk", 3 / 6),
        "W5": ("walk", 4 / 6), "W6": ("walk", 5 / 6),
        "A1": dict(px=2, head=(6, 8), jaw=10, arm_r=(60, 40), arm_l=(150, 165), upper_l=1.15, fore_l=1.15,
                   leg_r=(24, 0), leg_l=(26, 2)),
        "A2": dict(px=-6, py=92, squash=0.92, head=(8, -2), jaw=0, hr=20, arm_r=(70, 60), arm_l=(100, 96),
                   upper_l=1.2, fore_l=1.3, leg_r=(28, -6), leg_l=(28, 4)),
        "A4": dict(px=-4, py=94, squash=0.95, head=(2, -4), arm_r=(50, 40), arm_l=(60, 50), leg_r=(26, -2),
                   leg_l=(24, 2)),
        "J1": dict(px=0, py=108, head=(0, 6), arm_r=(150, 165), arm_l=(150, 168), leg_r=(12, 40), leg_l=(12, 44),
                   knee_r=14, knee_l=14),
        "D1": dict(px=6, py=96, lean=-12, head=(14, 0), arm_r=(120, 140), arm_l=(100, 80), leg_r=(22, 0),
                   leg_l=(20, 14)),
        "D2": dict(px=-2, py=84, lean=8, head=(8, -8), arm_r=(30, 18), arm_l=(40, 24), leg_r=(30, 2),
                   leg_l=(30, 4), knee_r=12, knee_l=12),
        "D3": dict(px=-8, py=76, lean=-22, head=(-20, -14), arm_r=(18, 6), arm_l=(36, 12), leg_r=(32, 2),
                   leg_l=(28, 4), knee_r=14, knee_l=10),
    }
    f = {"W1": 1, "A1": 2, "W2": 3, "W3": 4, "A2": 5, "W4": 7, "W5": 8, "W6": 9, "A4": 10, "J1": 11, "D1": 12,
         "D2": 13, "D3": 14}
    radius = {"W1": 18, "A1": 17, "W2": 18, "W3": 19, "A2": 21, "W4": 18, "W5": 18, "W6": 19, "A4": 18,
              "J1": 17, "D1": 16, "D2": 14, "D3": 10}
    frames = _frames(f, radius, offsets={"A2": (-7, 7)}, outside=("A1",))
    # frame 6: the same body as frame 5, the head zone down in the open mouth
    frames.insert(5, FrameDesign("A2", 20, head_off=(0, 0), head_outside=True))
    walk = [(f[w], 3) for w in ("W1", "W2", "W3", "W4", "W5", "W6")]
    attack = [(2, 4), (5, 3), (6, 3, ("Attack_action_callback",)), (10, 3), (1, 1, ("Attack_end",))]
    death = [(12, 3), (13, 4), (14, 8)]
    jump = [(10, 3), (11, 3, ("Jump_action_callback",)), (10, 3), (1, 1, ("Jump_end",))]
    bounds = {"x": (-129, 79), "y": (-23, 239), "hx": (-39, 33), "hy": (152, 210), "r": (10, 21)}
    return b, st, roles, frames, bounds, (walk, attack, death, jump)


def monster3():
    b, st, roles, frames, bounds, anims = monster3_parts()
    look = H.Look(skin=(170, 150, 190), shirt=(120, 130, 80), pants=(80, 76, 96), shoes=(54, 44, 44),
                  eyes=(255, 240, 90), stains=[(-14, -24, 9)], torn=True)
    return humanoid("monster3", b, look, st, roles, frames, bounds, *anims)


MONSTER3_LOOKS = {
    "monster12": H.Look(skin=(200, 200, 90), shirt=(200, 200, 90), sleeve=(200, 200, 90), pants=(200, 200, 90),
                        shoes=(50, 50, 50), gloves=(60, 60, 60), eyes=(120, 255, 120), mask=(70, 70, 70),
                        torn=False, stains=[(-10, -20, 6)]),
}


# --- monster4: the big-headed mutant (and its riot twin monster13, target monster14) ---------------

def monster4_parts():
    b = H.Build(pelvis_h=82, torso=52, neck=9, hr=21, sw=19, hw=13, upper=30, fore=28, thigh=40, shin=46,
                r_upper=7, r_fore=6, r_hand=7, r_thigh=10.5, r_knee=8, r_ankle=7, foot=14)
    st = dict(depth=40, lift=14, stance=18, knee=4, sway=5, bob=3, lean=5, head_dx=0, head_sway=5,
              arm_r=(50, 70), arm_l=(50, 70), swing=10)
    roles = {
        "W1": ("walk", 0), "W2": ("walk", 1 / 6), "W3": ("walk", 2 / 6), "W4": ("walk", 3 / 6),
        "W5": ("walk", 4 / 6), "W6": ("walk", 5 / 6),
        "A1": dict(px=0, head=(0, 8), arm_r=(140, 160), arm_l=(140, 160), leg_r=(22, 0), leg_l=(22, 4)),
        "A2": dict(px=-2, py=74, squash=0.88, head=(-4, -10), hr=23, arm_r=(90, 70), arm_l=(92, 72),
                   leg_r=(24, -8), leg_l=(22, 0)),
        "A3": dict(px=-4, py=70, squash=0.84, head=(-6, -16), hr=23, arm_r=(70, 40), arm_l=(70, 42),
                   leg_r=(24, -8), leg_l=(22, 0)),
        "A4": dict(px=-2, py=78, squash=0.94, head=(-2, -6), arm_r=(55, 60), arm_l=(56, 60), leg_r=(20, -2),
                   leg_l=(20, 2)),
        "J1": dict(px=0, py=92, head=(0, 4), arm_r=(150, 170), arm_l=(150, 170), leg_r=(8, 36), leg_l=(8, 38),
                   knee_r=12, knee_l=12),
        "D1": dict(px=-6, py=80, lean=10, head=(-30, 0), arm_r=(100, 80), arm_l=(140, 160), leg_r=(20, 8),
                   leg_l=(22, 0)),
        "D2": dict(px=4, py=70, lean=-6, head=(10, -10), arm_r=(30, 16), arm_l=(30, 16), leg_r=(26, 2),
                   leg_l=(26, 2), knee_r=12, knee_l=12),
        "D3": dict(px=6, py=66, lean=26, head_at=(44, 138), hr=15, ears="left", arm_r=(30, 10), arm_l=(16, 4),
                   leg_r=(24, 4), leg_l=(28, 2), knee_r=8, knee_l=14),
    }
    f = {"W1": 1, "W2": 2, "W3": 3, "W4": 4, "W5": 5, "W6": 6, "A1": 7, "A2": 8, "A3": 9, "A4": 10, "J1": 11,
         "D3": 12, "D1": 13, "D2": 14}
    radius = {"W1": 21, "W2": 21, "W3": 22, "W4": 21, "W5": 21, "W6": 22, "A1": 20, "A2": 24, "A3": 23,
              "A4": 21, "J1": 20, "D3": 0, "D1": 19, "D2": 16}
    frames = _frames(f, radius, fixed={"D3": (44, 138)})
    walk, attack, death, jump = standard_anims(f, ["W1", "W2", "W3", "W4", "W5", "W6"])
    attack = [(f["A1"], 4), (f["A2"], 3), (f["A3"], 3, ("Attack_action_callback",)), (f["A4"], 3),
              (f["W1"], 1, ("Attack_end",))]
    death = [(f["D1"], 3), (f["D2"], 4), (f["D3"], 8)]
    bounds = {"x": (-80, 58), "y": (-42, 207), "hx": (-43, 44), "hy": (132, 186), "r": (0, 24)}
    return b, st, roles, frames, bounds, (walk, attack, death, jump)


def monster4():
    b, st, roles, frames, bounds, anims = monster4_parts()
    look = H.Look(skin=(132, 176, 120), shirt=(170, 110, 80), pants=(70, 80, 110), shoes=(50, 44, 38),
                  eyes=(255, 90, 60), brain=True, stains=[(6, -18, 7)])
    return humanoid("monster4", b, look, st, roles, frames, bounds, *anims)


MONSTER4_LOOKS = {
    "monster13": H.Look(skin=(150, 160, 140), shirt=(40, 60, 110), vest=(40, 60, 110), sleeve=(40, 60, 110),
                        pants=(40, 44, 60), shoes=(25, 25, 30), gloves=(30, 30, 34), eyes=(255, 60, 40),
                        brain=True, helmet=(50, 70, 120), torn=False),
    "monster14": H.Look(skin=(214, 178, 128), eyes=(40, 30, 20), brain=True, target=True, torn=False),
}


# --- dog1 ---------------------------------------------------------------------------------------

def dog1():
    from . import dog as G

    def gallop(k):
        # k: 0, 1, 2 of the gallop; the front paws reach forward (lower on
        # the picture) in turn, the head bobs, the tail swings
        bob = (0, 5, 2)[k]
        fr = (6, -3, 1)[k]
        return G.pose(head=(2 + (0, 2, -1)[k], 56 + bob), hr=14 + (0, 1, 0)[k], chest=(0, 34 + bob),
                      chest_r=(20, 17), back=(0, 64 + bob * 1.2), back_r=(19, 14),
                      tail=((0, 74 + bob), (10 - 8 * k, 100 + bob)), ears=(30 + 6 * k, 26 - 4 * k), ear_len=17,
                      front=(((13, 34 + bob), (16 + k, -fr)), ((-13, 34 + bob), (-16 - k, fr - 3))),
                      hind=(((21, 42 + bob), (27, 6 + (4, 0, 2)[k])), ((-21, 42 + bob), (-27, 6 + (0, 4, 2)[k]))))

    poses = {
        "G1": gallop(0), "G2": gallop(1), "G3": gallop(2),
        "R": G.pose(head=(16, 163), hr=15, chest=(8, 112), chest_r=(20, 30), back=(6, 92), back_r=(18, 16),
                    tail=((4, 70), (-8, 40)), ears=(18, 14),
                    front=(((24, 124), (38, 146)), ((-8, 124), (-28, 142))),
                    hind=(((18, 76), (22, 2)), ((-6, 76), (-14, 2)))),
        "D1": G.pose(head=(10, 92), hr=14, chest=(4, 56), chest_r=(22, 22), back=(-4, 90), back_r=(22, 16),
                     tail=((-6, 100), (-26, 120)), ears=(60, 40),
                     front=(((20, 60), (38, 26)), ((-12, 58), (-30, 16))),
                     hind=(((24, 70), (40, 6)), ((-20, 70), (-36, 4)))),
        "D2": G.pose(head=(-6, 47), hr=13, chest=(0, 30), chest_r=(26, 16), back=(0, 48), back_r=(30, 14),
                     tail=((14, 52), (38, 62)), ears=(80, 80), ear_len=16,
                     front=(((16, 28), (36, 4)), ((-16, 28), (-36, 2))),
                     hind=(((26, 40), (40, -4)), ((-26, 40), (-38, -4)))),
        "L1": G.pose(head=(0, 50), hr=16, chest=(0, 32), chest_r=(24, 18), back=(0, 62), back_r=(26, 16),
                     tail=((0, 74), (10, 100)), ears=(40, 40),
                     front=(((16, 34), (22, -6)), ((-16, 34), (-22, -6))),
                     hind=(((26, 48), (34, 0)), ((-26, 48), (-34, 0)))),
        "L2": G.pose(head=(2, 106), hr=17, chest=(2, 76), chest_r=(22, 26), back=(0, 60), back_r=(20, 16),
                     tail=((0, 48), (4, 24)), ears=(30, 30),
                     front=(((20, 84), (34, 110)), ((-16, 84), (-30, 108))),
                     hind=(((16, 50), (22, 6)), ((-14, 50), (-20, 4)))),
        "L3": G.pose(head=(4, 150), hr=18, chest=(4, 108), chest_r=(22, 30), back=(2, 84), back_r=(18, 16),
                     tail=((0, 70), (-6, 44)), ears=(20, 20),
                     front=(((24, 120), (40, 150)), ((-16, 120), (-34, 146))),
                     hind=(((16, 76), (20, 30)), ((-12, 76), (-16, 28)))),
        "L4": G.pose(head=(6, 160), hr=20, chest=(4, 112), chest_r=(22, 30), back=(2, 88), back_r=(18, 16),
                     tail=((0, 72), (-6, 46)), ears=(16, 16), jaw=-90,
                     front=(((24, 124), (42, 138)), ((-16, 124), (-36, 134))),
                     hind=(((16, 80), (20, 34)), ((-12, 80), (-16, 32)))),
    }

    def make(key, nudge):
        import copy
        return G.apply_nudge(copy.deepcopy(poses[key]), nudge)

    f = {"G1": 1, "G2": 2, "R": 3, "G3": 4, "D1": 5, "D2": 6, "L1": 7, "L2": 8, "L3": 9, "L4": 10}
    radius = {"G1": 14, "G2": 15, "R": 15, "G3": 14, "D1": 14, "D2": 13, "L1": 16, "L2": 17, "L3": 18, "L4": 20}
    frames = _frames(f, radius, fixed={"R": (16, 163)}, outside=("L4",))
    frames += [FrameDesign(s.pose, s.r, head_off=s.head_off, head=s.head, head_outside=s.head_outside)
               for s in frames[6:10]]
    walk = [(1, 3), (2, 3), (4, 3), (2, 3)]
    attack = [(7, 3), (3, 3), (8, 2), (9, 2), (10, 3, ("Attack_action_callback",)), (7, 3),
              (1, 1, ("Attack_end",))]
    death = [(5, 4), (6, 10)]
    jump = [(11, 3), (12, 3, ("Jump_action_callback",)), (13, 2), (14, 2), (11, 3), (1, 1, ("Jump_end",))]
    bounds = {"x": (-40, 48), "y": (-9, 182), "hx": (-11, 16), "hy": (47, 163), "r": (13, 20)}

    def keep(p):
        if p["jaw"] is None:
            return []
        return [H.jaw_wedge(dict(p, jaw_half=24))[0]]

    return Design("dog1", 30, bounds, frames, make, G.paint, G.extent,
                  {"Walk_action": (True, walk), "Attack_action": (False, attack),
                   "Death_action": (False, death), "Jump_action": (False, jump)}, keep=keep)


# --- boss1: the hulking brute ---------------------------------------------------------------

def boss1():
    b = H.Build(pelvis_h=92, torso=96, neck=0, hr=20, sw=42, hw=20, upper=50, fore=50, thigh=46, shin=44,
                r_upper=15, r_fore=12.5, r_hand=14, r_thigh=17, r_knee=13, r_ankle=11, foot=18, hunch=16,
                belly=30, waist=1.1)
    look = H.Look(skin=(168, 96, 110), shirt=(70, 56, 50), pants=(60, 50, 46), shoes=(40, 34, 30),
                  eyes=(255, 240, 60), plates=(150, 150, 160), spikes=(220, 220, 210), torn=True,
                  stains=[(-20, -30, 10), (18, -50, 7)])
    st = dict(depth=6, lift=14, stance=18, knee=6, sway=8, bob=3, lean=4, head_dx=0, head_sway=3,
              arm_r=(24, 14), arm_l=(24, 14), swing=8, squash=1.0)
    roles = {
        "W1": ("walk", 0), "W2": ("walk", 1 / 6), "W3": ("walk", 2 / 6), "W4": ("walk", 3 / 6),
        "W5": ("walk", 4 / 6), "W6": ("walk", 5 / 6),
        "A1": dict(px=0, head=(0, 2), arm_r=(150, 172), arm_l=(150, 172), leg_r=(24, 0), leg_l=(24, 2)),
        "A2": dict(px=-4, py=86, squash=0.94, head=(0, -6), hr=21, arm_r=(100, 60), arm_l=(100, 62),
                   leg_r=(28, -4), leg_l=(26, 0)),
        "A3": dict(px=-4, py=80, squash=0.9, head=(0, -10), hr=21, arm_r=(60, 20), arm_l=(62, 22),
                   leg_r=(28, -4), leg_l=(26, 0), knee_r=6, knee_l=6),
        "A4": dict(px=-2, py=88, squash=0.96, head=(0, -4), arm_r=(36, 20), arm_l=(36, 20), leg_r=(22, -2),
                   leg_l=(22, 2)),
        "J1": dict(px=0, py=100, head=(0, 4), arm_r=(120, 150), arm_l=(120, 150), leg_r=(10, 34), leg_l=(10, 36),
                   knee_r=12, knee_l=12),
        "D1": dict(px=-4, py=90, lean=-10, head=(-18, 0), arm_r=(140, 160), arm_l=(60, 40), leg_r=(22, 10),
                   leg_l=(24, 0)),
        "D2": dict(px=2, py=74, lean=6, head=(10, -14), arm_r=(20, 8), arm_l=(24, 10), leg_r=(30, 2),
                   leg_l=(30, 2), knee_r=12, knee_l=12),
        "D3": dict(px=0, py=64, squash=0.85, lean=2, head=(4, -24), arm_r=(14, 4), arm_l=(16, 4), leg_r=(32, 2),
                   leg_l=(32, 2), knee_r=16, knee_l=16),
    }
    f = {"W1": 1, "W2": 2, "W3": 3, "W4": 4, "W5": 5, "W6": 6, "A1": 7, "A2": 8, "A3": 9, "A4": 10, "J1": 11,
         "D1": 12, "D2": 13, "D3": 14}
    radius = {"W1": 20, "W2": 20, "W3": 19, "W4": 20, "W5": 20, "W6": 19, "A1": 18, "A2": 21, "A3": 21,
              "A4": 19, "J1": 18, "D1": 16, "D2": 11, "D3": 6}
    frames = _frames(f, radius)
    walk, attack, death, jump = standard_anims(f, ["W1", "W2", "W3", "W4", "W5", "W6"], walk_dur=4)
    attack = [(f["A1"], 6), (f["A2"], 3), (f["A3"], 4, ("Attack_action_callback",)), (f["A4"], 4),
              (f["W1"], 1, ("Attack_end",))]
    bounds = {"x": (-100, 89), "y": (-5, 280), "hx": (-23, 28), "hy": (134, 210), "r": (6, 21)}
    return humanoid("boss1", b, look, st, roles, frames, bounds, walk, attack, death, jump)


# --- boss2: the butcher with his cleaver --------------------------------------------------------

class Cleaver:
    """A butcher's cleaver in the right hand, its blade along the forearm."""

    def __init__(self, length=74, width=34, grip=16):
        self.length, self.width, self.grip = length, width, grip

    def _geom(self, pose):
        arm = pose["armR"]
        d = H.v_sub(arm["hand"], arm["elbow"])
        L = math.hypot(*d) or 1
        u = (d[0] / L, d[1] / L)
        n = (-u[1], u[0])
        if n[1] < 0:
            n = (-n[0], -n[1])  # the blade hangs below the line of the arm
        a = H.v_add(arm["hand"], H.v_mul(u, 4))
        hilt = H.v_add(a, H.v_mul(u, self.grip))
        tip = H.v_add(hilt, H.v_mul(u, self.length))
        return a, hilt, tip, u, n

    def place(self, pose):
        a, hilt, tip, u, n = self._geom(pose)
        pose["held_tip"] = H.v_add(tip, H.v_mul(n, -self.width))

    def extent(self, pose):
        a, hilt, tip, u, n = self._geom(pose)
        return [tip, H.v_add(tip, H.v_mul(n, -self.width - 6)), H.v_add(hilt, H.v_mul(n, -self.width - 6))]

    def paint(self, cv, pose):
        a, hilt, tip, u, n = self._geom(pose)
        m = cv.new_mask()
        cv.m_capsule(m, a, hilt, 3.5, 3.5)
        cv.paint(m, (90, 60, 40), depth=0.4)
        w = self.width
        back0, back1 = H.v_add(hilt, H.v_mul(n, 3)), H.v_add(tip, H.v_mul(n, 3))
        edge0, edge1 = H.v_add(hilt, H.v_mul(n, -w)), H.v_add(tip, H.v_mul(n, -w - 4))
        m = cv.new_mask()
        cv.m_poly(m, [back0, back1, edge1, edge0])
        cv.paint(m, (190, 196, 204), depth=0.35, light=0.6, rim=1.2, rim_colour=(60, 64, 70))
        edge = cv.new_mask()
        cv.m_line(edge, [H.lerp(edge0, back0, 0.12), H.lerp(edge1, back1, 0.1)], 2.2)
        cv.detail(edge, (240, 244, 250))
        blood = cv.new_mask()
        cv.m_disc(blood, H.lerp(edge1, back1, 0.35), 5)
        cv.m_disc(blood, H.lerp(H.lerp(edge0, edge1, 0.6), back1, 0.2), 4)
        cv.detail(blood, (140, 10, 10), alpha=210)
        hole = cv.new_mask()
        cv.m_disc(hole, H.lerp(H.lerp(back0, back1, 0.85), H.lerp(edge0, edge1, 0.85), 0.25), 3.2)
        cv.cut(hole)


def boss2():
    b = H.Build(pelvis_h=94, torso=86, neck=4, hr=22, sw=36, hw=18, upper=44, fore=42, thigh=46, shin=46,
                r_upper=13, r_fore=11, r_hand=12, r_thigh=15, r_knee=12, r_ankle=10, foot=17, hunch=8,
                belly=34, waist=1.15)
    look = H.Look(skin=(200, 160, 140), shirt=(210, 200, 190), apron=(226, 222, 214), pants=(50, 50, 60),
                  shoes=(34, 30, 30), eyes=(255, 60, 40), mask=(200, 190, 170), torn=False,
                  stains=[(-10, -40, 11), (14, -60, 8), (0, -76, 6)])
    weapon = Cleaver()
    st = dict(depth=8, lift=14, stance=18, knee=6, sway=6, bob=3, lean=4, head_dx=6, head_sway=3,
              arm_r=(40, 60), arm_l=(30, 20), swing=6)
    roles = {
        "W1": ("walk", 0), "W2": ("walk", 1 / 6), "W3": ("walk", 2 / 6), "W4": ("walk", 3 / 6),
        "W5": ("walk", 4 / 6), "W6": ("walk", 5 / 6),
        "A1": dict(px=4, head=(4, 4), arm_r=(160, 150), arm_l=(40, 30), leg_r=(24, 0), leg_l=(24, 2)),
        "A2": dict(px=14, py=88, lean=22, head=(20, -4), hr=26, arm_r=(110, 90), arm_l=(60, 40),
                   leg_r=(28, -6), leg_l=(26, 2)),
        "A3": dict(px=12, py=84, lean=18, head=(16, -8), hr=24, arm_r=(70, 40), arm_l=(50, 30),
                   leg_r=(28, -6), leg_l=(26, 2)),
        "A4": dict(px=6, py=90, lean=6, head=(8, -4), arm_r=(50, 60), arm_l=(34, 24), leg_r=(22, -2),
                   leg_l=(22, 2)),
        "J1": dict(px=0, py=104, head=(4, 4), arm_r=(140, 120), arm_l=(120, 150), leg_r=(10, 34),
                   leg_l=(10, 36), knee_r=12, knee_l=12),
        "D1": dict(px=-4, py=92, lean=-10, head=(-10, 0), arm_r=(120, 130), arm_l=(100, 70), leg_r=(22, 10),
                   leg_l=(24, 0)),
        "D2": dict(px=2, py=80, lean=4, head=(6, -10), arm_r=(30, 20), arm_l=(24, 10), leg_r=(30, 2),
                   leg_l=(30, 2), knee_r=12, knee_l=12),
        "D3": dict(px=4, py=74, squash=0.9, lean=8, head=(10, -16), arm_r=(20, 10), arm_l=(16, 4),
                   leg_r=(32, 2), leg_l=(32, 2), knee_r=14, knee_l=14),
    }
    f = {"W1": 1, "W2": 2, "W3": 3, "W4": 4, "W5": 5, "W6": 6, "A1": 7, "A2": 8, "A3": 9, "A4": 10, "J1": 11,
         "D1": 12, "D2": 13, "D3": 14}
    radius = {"W1": 22, "W2": 22, "W3": 21, "W4": 22, "W5": 22, "W6": 21, "A1": 20, "A2": 26, "A3": 24,
              "A4": 22, "J1": 20, "D1": 18, "D2": 12, "D3": 7}
    frames = _frames(f, radius)
    walk, attack, death, jump = standard_anims(f, ["W1", "W2", "W3", "W4", "W5", "W6"], walk_dur=4)
    attack = [(f["A1"], 6), (f["A2"], 3, ("Attack_action_callback",)), (f["A3"], 4), (f["A4"], 4),
              (f["W1"], 1, ("Attack_end",))]
    bounds = {"x": (-100, 155), "y": (-9, 233), "hx": (-11, 64), "hy": (152, 190), "r": (7, 26)}
    return humanoid("boss2", b, look, st, roles, frames, bounds, walk, attack, death, jump, weapon=weapon)


# --- monster10: the thrown canister; monster11: the crow -------------------------------------------

def _flyer_anims(spin):
    walk = [(k, 2) for k in spin]
    attack = [(k, 1) for k in spin] + [(spin[0], 2, ("Attack_action_callback",)), (spin[1], 1),
                                       (spin[0], 1, ("Attack_end",))]
    death = [(7, 3), (8, 10)]
    jump = [(spin[0], 2), (spin[1], 2, ("Jump_action_callback",)), (spin[2], 2), (spin[0], 1, ("Jump_end",))]
    return {"Walk_action": (True, walk), "Attack_action": (False, attack), "Death_action": (False, death),
            "Jump_action": (False, jump)}


def monster10():
    from . import flyers as F
    outlines = F.canister_outlines()
    c = F.centroid(F.CANISTER_FRAME1)

    def make(key, nudge):
        return {"outline": outlines[key - 1], "splash": key >= 7, "reach": {}}

    def paint(cv, p):
        if p["splash"]:
            F.paint_splash(cv, p["outline"], F.centroid(p["outline"]))
        else:
            F.paint_canister(cv, p["outline"])

    def extent(p):
        xs = [q[0] for q in p["outline"]]
        ys = [q[1] for q in p["outline"]]
        return (min(xs) - 6, min(ys) - 6, max(xs) + 6, max(ys) + 6)

    frames = [FrameDesign(k, 0, head=(0, 0), outline=outlines[k - 1]) for k in range(1, 9)]
    bounds = {"x": (-48, 42), "y": (-4, 87)}
    del c
    return Design("monster10", 15, bounds, frames, make, paint, extent, _flyer_anims([1, 2, 3, 4, 5, 6]))


def monster11():
    from . import flyers as F
    poses = {
        1: F.crow_pose(55), 2: F.crow_pose(30, body=(0, 34)), 3: F.crow_pose(0, body=(0, 32)),
        4: F.crow_pose(-30, body=(0, 36)), 5: F.crow_pose(-50, body=(0, 40)), 6: F.crow_pose(10, body=(0, 38)),
        7: F.crow_pose(70, body=(0, 34), tilt=25, fold=0.35, beak_open=1),
        8: F.crow_pose(40, body=(0, 36), tilt=60, fold=0.5, scale=0.62, beak_open=1),
    }

    def make(key, nudge):
        p = copy.deepcopy(poses[key])
        p["nudge"] = dict(nudge)
        p["reach"] = F.crow_reach(p)
        return p

    frames = [FrameDesign(k, 0, head=(0, 0)) for k in range(1, 9)]
    bounds = {"x": (-40, 39), "y": (-2, 76)}
    return Design("monster11", 15, bounds, frames, make, F.paint_crow, F.crow_extent,
                  _flyer_anims([1, 2, 3, 4, 5, 6]))
