"""From designed poses to the hit tables and the armature export of one
monster model, with the checks that bind them.

Each table frame names a pose. A pose is painted; its silhouette is traced
and reduced to the model's number of points, which is that frame's body
outline. So the outline follows the drawing frame by frame. The model's
bounds are met by nudging the limb that reaches furthest in the frame that
reaches furthest, and painting it again; a last step of at most two units
moves the outline's extreme point alone."""

import math

from . import export as E
from . import geom as G
from .frames import Frame, render

MAX_SNAP = 2


class FrameDesign:
    """One table frame: the pose it shows and its head entry.

    r: head radius; head: a centre fixed as given (else the pose's head
    centre, moved by head_off); outline: an outline fixed as given (the
    picture is still painted from the pose); head_outside: the centre lies
    outside the outline here (an open mouth)."""

    def __init__(self, pose, r, head_off=(0, 0), head=None, outline=None, head_outside=False):
        self.pose = pose
        self.r = r
        self.head_off = head_off
        self.head = head
        self.outline = outline
        self.head_outside = head_outside


class Design:
    def __init__(self, name, points, bounds, frames, make_pose, paint, extent, anims, keep=None,
                 head_of=None, fixed_edges=()):
        self.name = name
        self.points = points
        self.bounds = bounds  # x, y, hx, hy, r: (lo, hi)
        self.frames = frames  # list of FrameDesign; frames[0] is frame 1
        self.make_pose = make_pose  # (key, nudge) -> pose
        self.paint = paint  # (canvas, pose)
        self.extent = extent  # pose -> (x0, y0, x1, y1)
        self.anims = anims
        self.keep = keep or (lambda pose: [])  # points the outline must keep
        self.head_of = head_of or (lambda pose: pose["head"])
        self.fixed_edges = set(fixed_edges)  # body edges set by a fixed outline
        self.nudges = {}
        self.head_floor = None  # lowest point a head circle may reach


class Built:
    """The result: per pose its frame (picture) and outline; per table
    frame its outline and head entry."""

    def __init__(self, design):
        self.design = design
        self.frames = {}
        self.outlines = {}
        self.poses = {}
        self.body = []
        self.head = []


def _paint(design, key):
    pose = design.make_pose(key, design.nudges.get(key, {}))
    fr = render(design.extent(pose), lambda cv: design.paint(cv, pose))
    return pose, fr


def paint_here(design, keys):
    """Paints the poses `keys` one after the other: [(pose, frame)]. Each
    picture depends only on its key and its nudges, so a caller may paint
    them anywhere (gen_armature_art.py spreads them over processes)."""
    return [_paint(design, k) for k in keys]


def _repaint(design, b, keys, paint_many):
    keys = list(keys)
    for k, (pose, fr) in zip(keys, paint_many(design, keys)):
        b.poses[k], b.frames[k] = pose, fr


_EDGES = {"x0": (0, -1), "x1": (0, 1), "y0": (1, -1), "y1": (1, 1)}


def _joint_near(pose, p):
    """The joint whose nudge moves the silhouette at p: the closest of the
    hands, feet, head and held things."""
    best, bk = None, None
    for k, j in pose.get("reach", {}).items():
        d = math.hypot(j[0] - p[0], j[1] - p[1])
        if best is None or d < best:
            best, bk = d, k
    return bk


def _head_value(design, b, s, axis):
    hc = design.head_of(b.poses[s.pose])
    return int(round(hc[axis] + s.head_off[axis]))


def _edge_todo(values, want, sgn, held):
    """Which items to move to meet a bound: all that pass it, else (unless
    the bound is met elsewhere) the one that comes nearest."""
    over = [k for k, v in values.items() if (v - want) * sgn > 0]
    if over or held or not values:
        return over
    best = max(values, key=lambda k: (values[k] * sgn, -list(values).index(k)))
    return [best] if values[best] != want else []


def _fit(design, b, traced_keys, target, paint_many):
    bounds = design.bounds
    free = [s for s in design.frames if s.head is None]
    fixed_heads = [s.head for s in design.frames if s.head is not None]
    for _ in range(16):
        changed = False
        dirty = set()
        for edge, (axis, sgn) in _EDGES.items():
            if "hx" not in bounds:
                break
            want = bounds[("hx", "hy")[axis]][sgn > 0]
            held = any(h[axis] == want for h in fixed_heads)
            values = {}
            for s in free:
                values.setdefault(s.pose, _head_value(design, b, s, axis))
            for k in _edge_todo(values, want, sgn, held):
                delta = want - values[k]
                n = design.nudges.setdefault(k, {})
                dx, dy = n.get("head", (0, 0))
                n["head"] = (dx + delta, dy) if axis == 0 else (dx, dy + delta)
                b.poses[k] = design.make_pose(k, n)
                dirty.add(k)
                changed = True
        _repaint(design, b, [k for k in b.poses if k in dirty], paint_many)
        for edge, (axis, sgn) in _EDGES.items():
            want = target[edge]
            idx = (0, 2)[sgn > 0] if axis == 0 else (1, 3)[sgn > 0]
            values = {k: G.bbox(b.frames[k].contour)[idx] for k in traced_keys}
            moved = []
            for k in _edge_todo(values, want, sgn, edge in design.fixed_edges):
                delta = want - values[k]
                pt = max(b.frames[k].contour, key=lambda p: p[axis] * sgn)
                j = _joint_near(b.poses[k], pt)
                if j is None:
                    continue
                n = design.nudges.setdefault(k, {})
                dx, dy = n.get(j, (0, 0))
                n[j] = (dx + delta, dy) if axis == 0 else (dx, dy + delta)
                moved.append(k)
            # the poses moved for one edge are independent of each other
            _repaint(design, b, moved, paint_many)
            changed = changed or bool(moved)
        if not changed:
            return


def build(design, paint_many=paint_here):
    b = Built(design)
    keys = []
    for s in design.frames:
        if s.pose not in keys:
            keys.append(s.pose)
    _repaint(design, b, keys, paint_many)
    bounds = design.bounds
    target = {"x0": bounds["x"][0], "x1": bounds["x"][1], "y0": bounds["y"][0], "y1": bounds["y"][1]}
    traced_keys = list(dict.fromkeys(s.pose for s in design.frames if s.outline is None))
    _fit(design, b, traced_keys, target, paint_many)
    # outlines
    for k in traced_keys:
        fr = b.frames[k]
        keep = [G.nearest_index(fr.contour, p) for p in design.keep(b.poses[k])]
        b.outlines[k] = [list(p) for p in G.reduce_outline(fr.contour, design.points, keep)]
    # the last step: move extreme points alone by at most MAX_SNAP
    for edge, (axis, sgn) in _EDGES.items():
        want = target[edge]
        vals = [(p[axis], k, i) for k in traced_keys for i, p in enumerate(b.outlines[k])]
        if not vals:
            continue
        ext = max(v for v, _, _ in vals) if sgn > 0 else min(v for v, _, _ in vals)
        if (ext - want) * sgn > 0:
            for v, k, i in vals:
                if (v - want) * sgn > 0:
                    if abs(v - want) > MAX_SNAP:
                        raise ValueError(f"{design.name}: {k} reaches {v} beyond {edge} {want}")
                    b.outlines[k][i][axis] = want
        elif ext != want and edge not in design.fixed_edges:
            if abs(ext - want) > MAX_SNAP:
                raise ValueError(f"{design.name}: {edge} is {ext}, short of {want}")
            v, k, i = next(t for t in vals if t[0] == ext)
            b.outlines[k][i][axis] = want
    for k in traced_keys:
        b.outlines[k] = [tuple(p) for p in b.outlines[k]]
    # table frames
    for n, s in enumerate(design.frames, 1):
        outline = s.outline if s.outline is not None else b.outlines[s.pose]
        if s.head is not None:
            cx, cy = s.head
        else:
            hc = design.head_of(b.poses[s.pose])
            cx, cy = int(round(hc[0] + s.head_off[0])), int(round(hc[1] + s.head_off[1]))
        b.body.append([tuple(p) for p in outline])
        b.head.append(((cx, cy), s.r))
    return b


def check(design, built, extra=()):
    """The rules every model's tables keep; returns the problems."""
    p = []
    bd = design.bounds
    n = design.points
    xs, ys, hx, hy, rs = [], [], [], [], []
    for i, (poly, (c, r)) in enumerate(zip(built.body, built.head), 1):
        if len(poly) != n:
            p.append(f"frame {i}: {len(poly)} points")
        if not G.is_simple(poly):
            p.append(f"frame {i}: outline not simple")
        if G.signed_area(poly) >= 0:
            p.append(f"frame {i}: outline not clockwise")
        xs += [q[0] for q in poly]
        ys += [q[1] for q in poly]
        hx.append(c[0])
        hy.append(c[1])
        rs.append(r)
        if design.head_floor is not None and c[1] - abs(r) < design.head_floor:
            p.append(f"frame {i}: head circle reaches below y {design.head_floor}")
        inside = G.inside_even_odd(poly, c[0], c[1])
        drawn = design.frames[i - 1]
        if n == 30 and inside == drawn.head_outside:
            p.append(f"frame {i}: head centre {'inside' if inside else 'outside'} the outline")
    for key, vals in (("x", xs), ("y", ys), ("hx", hx), ("hy", hy), ("r", rs)):
        if key not in bd:
            continue
        if vals and (min(vals), max(vals)) != tuple(bd[key]):
            p.append(f"{key} runs {min(vals)} to {max(vals)}, not {bd[key][0]} to {bd[key][1]}")
    return p


def silhouette_agreement(built):
    """Per pose: how far the traced outline's box lies from the painted
    picture's opaque box, and the share of picture and outline that agree."""
    out = {}
    for k, poly in built.outlines.items():
        fr = built.frames[k]
        out[k] = (_box_gap(G.bbox(poly), fr.opaque_bounds()), overlap(poly, fr))
    return out


def _box_gap(a, b):
    return max(abs(a[i] - b[i]) for i in range(4))


def overlap(poly, fr):
    """Intersection over union of the outline's inside and the picture's
    opaque pixels, both at one pixel per unit."""
    from PIL import Image, ImageChops, ImageDraw
    w, h = fr.size
    a = Image.frombytes("L", (w, h), bytes(255 if v else 0 for v in fr.mask))
    bimg = Image.new("L", (w, h), 0)
    ImageDraw.Draw(bimg).polygon([(x - fr.x0, fr.y1 - y) for x, y in poly], fill=255)
    inter = ImageChops.multiply(a, bimg).histogram()[255]
    union = ImageChops.lighter(a, bimg).histogram()[255]
    return inter / union if union else 1.0
