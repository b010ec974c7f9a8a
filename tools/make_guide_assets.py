#!/usr/bin/env python3
"""Writes the tutorial overlay's layout (assets/CUI/game/Guide.json) and its
pictures under assets/CUI/game/guide/: the pointing hand, the speech bubble
and the drag hint shown with the first battle step.

The overlay places the hand and the bubble itself, in screen coordinates, so
"Panel" covers the design screen (1136x640) from its lower left corner. The
hand points left at rotation 0 with its fingertip on the anchor; the bubble is
no wider than the narrowest gap the steps leave between a bubble and its hand
(320), holding the longest hint in two lines. Run from the repository
root with /usr/bin/python3; the output is the same on every run.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_assets import ROOT, png  # noqa: E402

W, H = 1136, 640
GUIDE = "CUI/game/guide/"
HAND = (80, 54)
BUBBLE = (320, 118)
DRAG = (240, 120)
FONT = "微软雅黑"


def clamp(v):
    return max(0, min(255, int(round(v))))


def hand(px_, py_):
    """A gloved hand with the forefinger pointing left, fingertip at (0, h/2),
    drawn on a 96 x 64 grid and scaled to HAND."""
    x, y = px_ * 96 / HAND[0], py_ * 64 / HAND[1]
    w, h = 96, 64
    cy = h / 2
    outline = (40, 30, 20, 255)
    skin = (255, 214, 160, 255)
    cuff = (60, 140, 230, 255)
    # The forefinger: a rounded bar from the tip to the palm.
    def in_finger(px, py, grow=0):
        r = 9 + grow
        if px < r:
            return math.hypot(px - r, py - cy) <= r
        return px <= 58 and abs(py - cy) <= r
    # The palm and the folded fingers below the forefinger.
    def in_palm(px, py, grow=0):
        return math.hypot((px - 62) / (22 + grow), (py - (cy + 8)) / (20 + grow)) <= 1
    def in_cuff(px, py, grow=0):
        return 78 - grow <= px <= 95 and abs(py - (cy + 6)) <= 22 + grow
    inside = in_finger(x, y) or in_palm(x, y) or in_cuff(x, y)
    border = in_finger(x, y, 2.5) or in_palm(x, y, 2.5) or in_cuff(x, y, 2.5)
    if inside:
        if in_cuff(x, y):
            return cuff
        # Knuckle lines across the folded fingers.
        if in_palm(x, y) and not in_finger(x, y, 1) and int(x) in (52, 61, 70) and y > cy + 6:
            return outline
        shade = 1 - 0.18 * max(0.0, (y - cy) / h)
        return (clamp(skin[0] * shade), clamp(skin[1] * shade), clamp(skin[2] * shade), 255)
    if border:
        return outline
    return (0, 0, 0, 0)


def bubble(x, y):
    """A rounded white bubble with a blue rim; the slices keep the corners."""
    w, h = BUBBLE
    r = 22
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    if d > r - 4 or x < 4 or y < 4 or x >= w - 4 or y >= h - 4:
        return (70, 150, 235, 255)
    return (252, 250, 240, 240)


def drag(x, y):
    """Two arrows pointing away from a dot: press, then slide."""
    w, h = DRAG
    cx, cy = w / 2, h / 2
    ink = (255, 236, 120, 255)
    edge = (90, 60, 10, 255)
    def shape(px, py, grow=0):
        if math.hypot(px - cx, py - cy) <= 16 + grow:
            return True
        dx = abs(px - cx)
        if 24 - grow <= dx <= w / 2 - 40 and abs(py - cy) <= 6 + grow:
            return True
        # The heads: triangles at both ends.
        tip = w / 2 - 6
        if w / 2 - 44 - grow <= dx <= tip + grow:
            return abs(py - cy) <= (tip - dx) * 0.8 + grow
        return False
    if shape(x, y):
        return ink
    if shape(x, y, 3):
        return edge
    return (0, 0, 0, 0)


def image(name, picture, pos, anchor, children=None, **fields):
    n = {"type": "ImageView", "name": name, "image": picture, "position": list(pos), "anchor": list(anchor)}
    n.update(fields)
    if children:
        n["children"] = children
    return n


def layout():
    bw, bh = BUBBLE
    label = {
        "type": "Text", "name": "Label", "text": "", "font": FONT, "fontSize": 20,
        "textColor": [40, 40, 60, 255], "hAlign": "left", "vAlign": "center",
        "position": [bw / 2, bh / 2], "anchor": [0.5, 0.5], "size": [bw - 44, bh - 24],
    }
    panel = {
        "type": "Panel", "name": "Panel", "position": [0, 0], "anchor": [0, 0], "size": [W, H],
        "children": [
            image("Image_36", GUIDE + "drag.png", (195, 440), (0.5, 0.5)),
            # The hand under the bubble: where a step's frame puts the bubble close to the hand, the
            # hand's wrist goes under it and the hint stays whole.
            image("Image_hand", GUIDE + "hand.png", (W / 2, H / 2), (0, 0.5)),
            image("Image_57", GUIDE + "bubble.png", (W / 2, H / 2), (0.5, 0.5), [label],
                  scale9=True, capInsets=[24, 24, bw - 48, bh - 48], size=[bw, bh]),
        ],
    }
    return {"root": {"type": "Panel", "name": "root", "size": [W, H], "children": [panel]}}


def main():
    for name, (w, h), pixel in (("hand.png", HAND, hand), ("bubble.png", BUBBLE, bubble), ("drag.png", DRAG, drag)):
        # Rows are written top first; the shapes above are drawn y-down too.
        png(GUIDE + name, w, h, pixel)
    with open(os.path.join(ROOT, "CUI", "game", "Guide.json"), "w", encoding="utf-8") as f:
        json.dump(layout(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
