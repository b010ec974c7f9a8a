"""Draws a frame of a written export the way the format defines it: for the
generator's own check that the files show what was meant, and for looking
at the art."""

import json
import math
import os

from PIL import Image

from .export import pose_at


def load(folder, name):
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    sheets = [Image.open(os.path.join(folder, s)).convert("RGBA") for s in doc["sheets"]]
    return doc, sheets


def _matrix(b):
    """Local transform of a bone: scale, then turn clockwise, then move."""
    a = math.radians(-b["rotation"])
    c, s = math.cos(a), math.sin(a)
    sx, sy = b["scaleX"], b["scaleY"]
    return (c * sx, -s * sy, b["x"], s * sx, c * sy, b["y"])


def _mul(m, n):
    a, b, c, d, e, f = m
    g, h, i, j, k, l_ = n
    return (a * g + b * j, a * h + b * k, a * i + b * l_ + c, d * g + e * j, d * h + e * k, d * i + e * l_ + f)


def frame(doc, sheets, anim, f, box=None, scale=1.0):
    """RGBA picture of animation `anim` at frame `f`, y up, one pixel per
    unit times `scale`; `box` (x0, y0, x1, y1) in units, or the union of all
    images."""
    pose = pose_at(doc, anim, f)
    world = {}
    alpha = {}
    order = []
    for i, b in enumerate(doc["bones"]):
        p = pose[b["name"]]
        m = _matrix(p)
        op = p["opacity"] / 255
        if b.get("parent"):
            m = _mul(world[b["parent"]], m)
            op *= alpha[b["parent"]]
        world[b["name"]] = m
        alpha[b["name"]] = op
        order.append((p["z"], i, b["name"], p["display"]))
    order.sort()
    if box is None:
        box = (-400, -300, 400, 500)
    x0, y0, x1, y1 = box
    W, H = int((x1 - x0) * scale), int((y1 - y0) * scale)
    out = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for _, _, bn, disp in order:
        if not disp or alpha[bn] <= 0:
            continue
        im = doc["images"][disp]
        sx, sy, w, h = im["rect"]
        src = sheets[im["sheet"] - 1].crop((sx, sy, sx + w, sy + h))
        px, py = im["pivot"]
        a, b_, c, d, e, f_ = world[bn]
        # image pixel (u, v) -> unit: (u - px, py - v) then the bone matrix,
        # then to output pixels: ((X - x0) * scale, (y1 - Y) * scale)
        # build the inverse: output pixel -> image pixel
        A = (a * scale, -b_ * scale, (c - x0) * scale - a * scale * px + b_ * scale * py)
        B = (-d * scale, e * scale, (y1 - f_) * scale + d * scale * px - e * scale * py)
        det = A[0] * B[1] - A[1] * B[0]
        if abs(det) < 1e-9:
            continue
        ia, ib = B[1] / det, -A[1] / det
        id_, ie = -B[0] / det, A[0] / det
        ic = -(ia * A[2] + ib * B[2])
        if_ = -(id_ * A[2] + ie * B[2])
        layer = src.transform((W, H), Image.AFFINE, (ia, ib, ic, id_, ie, if_), resample=Image.BILINEAR)
        if alpha[bn] < 1:
            r, g, bb, aa = layer.split()
            aa = aa.point(lambda v: int(v * alpha[bn]))
            layer = Image.merge("RGBA", (r, g, bb, aa))
        out.alpha_composite(layer)
    return out
