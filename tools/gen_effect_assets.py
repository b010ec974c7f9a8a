#!/usr/bin/env python3
"""Writes the effect frame modules and their sheet images into assets/models/.

Each module <name>.json is
    {"frames": [[sheet, x, y, width, height, offsetX, offsetY], ...],
     "action_map": {"playeffect": [frame numbers from 1, in play order]}}
and sheet k is the image <name>_<k>.png. x, y count from the sheet's top-left
corner in pixels; the offset moves the drawn frame from the sprite's centre
(x right, y up).

Every frame is drawn as a shape filling its rectangle; with --numbered its
frame number stands in the middle, so a wrong cut or a wrong order shows at
once (the committed sheets are drawn without). Only the standard library is
used; the output is the same on every run.

Usage: tools/gen_effect_assets.py [--out DIR] [--numbered]
"""

import argparse
import json
import math
import os
import struct
import zlib

MAX_SHEET_WIDTH = 1024
GAP = 2  # pixels between packed frames
BANDS = 6  # colour steps from centre to rim


# --- module definitions -------------------------------------------------------

def each_twice(n):
    return [k for k in range(1, n + 1) for _ in range(2)]


def in_order(n):
    return list(range(1, n + 1))


# Styles: spikes and depth shape the outline, the colours run from the centre
# to the rim.
STYLES = {
    "ring": dict(spikes=0, depth=0.0, ring=True, inner=(200, 255, 255), outer=(40, 160, 255)),
    "blast": dict(spikes=9, depth=0.35, ring=False, inner=(255, 250, 200), outer=(255, 90, 20)),
    "dust": dict(spikes=7, depth=0.25, ring=False, inner=(235, 220, 190), outer=(120, 95, 70), splat=True),
    "fireball": dict(spikes=11, depth=0.3, ring=False, inner=(255, 255, 230), outer=(230, 60, 10)),
    "blood": dict(spikes=5, depth=0.3, ring=False, inner=(235, 40, 35), outer=(120, 0, 0), splat=True),
    "spark": dict(spikes=6, depth=0.6, ring=False, inner=(255, 255, 255), outer=(255, 210, 60)),
    "flash": dict(spikes=8, depth=0.55, ring=False, inner=(255, 255, 240), outer=(255, 170, 30)),
    "splash": dict(spikes=6, depth=0.2, ring=False, inner=(220, 30, 30), outer=(120, 0, 0)),
}


def authored(sizes, offsets, sheets):
    """Frames given by size, offset and sheet number; placed by the packer."""
    return [dict(w=w, h=h, ox=ox, oy=oy, sheet=s) for (w, h), (ox, oy), s in zip(sizes, offsets, sheets)]


def fixed(records):
    """Frames whose rectangles are fixed already."""
    return [dict(sheet=r[0], x=r[1], y=r[2], w=r[3], h=r[4], ox=r[5], oy=r[6]) for r in records]


def grow_shrink(n, small, large):
    """Sizes that grow to `large` two thirds of the way through, then shrink a little."""
    out = []
    peak = max(1, (2 * n) // 3)
    for k in range(n):
        if k <= peak:
            t = k / peak
        else:
            t = 1 - 0.35 * (k - peak) / max(1, n - 1 - peak)
        out.append((round(small[0] + (large[0] - small[0]) * t), round(small[1] + (large[1] - small[1]) * t)))
    return out


def rising(n, start, end):
    return [(0, round(start + (end - start) * k / max(1, n - 1))) for k in range(n)]


def mercenary_fire(scale, sway):
    """A muzzle flash shaped like the first one, resized."""
    base = [(152, 156, -8, 5), (116, 118, 0, -3), (46, 46, 1, -3)]
    sizes = [(round(w * scale), round(h * scale)) for w, h, _, _ in base]
    offsets = [(round(ox * scale) + sway, round(oy * scale)) for _, _, ox, oy in base]
    return authored(sizes, offsets, [1, 1, 1])


MODULES = [
    dict(name="effect1", style="ring", steps=each_twice(12),
         frames=authored([(96 + 8 * k, 96 + 8 * k) for k in range(12)], [(0, 0)] * 12, [1] * 12)),
    dict(name="effect_Grenade_hurt", style="blast", steps=in_order(10),
         frames=authored(grow_shrink(10, (140, 150), (290, 300)), rising(10, 10, 45), [1] * 10)),
    dict(name="effect_Grenade_no_hurt", style="dust", steps=in_order(10),
         frames=authored(grow_shrink(10, (150, 110), (300, 220)), rising(10, 20, 60), [1] * 10)),
    dict(name="effect_boom", style="fireball", steps=in_order(8),
         frames=fixed([
             (1, 0, 0, 230, 298, 10, 23), (1, 230, 0, 324, 336, 8, 40), (1, 554, 0, 376, 364, 8, 58),
             (1, 0, 364, 400, 392, -4, 75), (1, 400, 364, 384, 398, 6, 81), (2, 0, 0, 358, 388, 3, 77),
             (2, 358, 0, 382, 386, -3, 87), (2, 0, 388, 318, 342, -11, 109),
         ])),
    # Frame 11 is cut but never listed.
    dict(name="effect_headshoot", style="blood", steps=each_twice(10),
         frames=authored(grow_shrink(11, (110, 100), (240, 220)), rising(11, 0, 20),
                         [1] * 5 + [2] * 4 + [3] * 2)),
    dict(name="effect_headshoot_no", style="blood", steps=each_twice(9),
         frames=authored(grow_shrink(9, (70, 70), (150, 140)), rising(9, 0, 10), [1] * 9)),
    dict(name="effect_nohurt", style="spark", steps=in_order(4),
         frames=authored([(48, 48), (64, 64), (72, 72), (60, 60)], [(0, 0)] * 4, [1] * 4)),
    dict(name="effect_nohurt_floor", style="dust", steps=in_order(11),
         frames=authored(grow_shrink(11, (80, 50), (160, 100)), rising(11, 20, 40), [1] * 11)),
    dict(name="mercenary_fire1", style="flash", steps=in_order(3),
         frames=fixed([(1, 0, 0, 152, 156, -8, 5), (1, 152, 0, 116, 118, 0, -3), (1, 268, 0, 46, 46, 1, -3)])),
]
for _k, (_scale, _sway) in enumerate([(1.1, 0), (1.25, 2), (0.9, -2), (1.4, 0),
                                      (0.8, 0), (0.95, 3), (1.15, -3)], start=2):
    MODULES.append(dict(name="mercenary_fire%d" % _k, style="flash", steps=in_order(3),
                        frames=mercenary_fire(_scale, _sway)))
for _k, _size in enumerate([(300, 400), (320, 360), (280, 380)], start=1):
    MODULES.append(dict(name="playhurt%d" % _k, style="splash", steps=[1],
                        frames=authored([_size], [(0, 0)], [1])))
MODULES.append(dict(name="playhurt4", style="splash", steps=[1], frames=fixed([(1, 0, 0, 298, 394, 25, 35)])))


# --- packing ------------------------------------------------------------------

def pack(frames):
    """Places unplaced frames in rows on their sheets; gives each sheet's size."""
    cursor = {}  # sheet -> (x, y, row height)
    for f in frames:
        if "x" in f:
            continue
        x, y, row = cursor.get(f["sheet"], (0, 0, 0))
        if x > 0 and x + f["w"] > MAX_SHEET_WIDTH:
            x, y, row = 0, y + row + GAP, 0
        f["x"], f["y"] = x, y
        cursor[f["sheet"]] = (x + f["w"] + GAP, y, max(row, f["h"]))
    sizes = {}
    for f in frames:
        w, h = sizes.get(f["sheet"], (0, 0))
        sizes[f["sheet"]] = (max(w, f["x"] + f["w"]), max(h, f["y"] + f["h"]))
    return sizes


# --- drawing ------------------------------------------------------------------

DIGITS = {
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
}


class Sheet:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height * 4)

    def put(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.pixels[i:i + 4] = bytes(rgba)

    def png(self):
        stride = self.width * 4
        raw = b"".join(b"\x00" + bytes(self.pixels[r * stride:(r + 1) * stride]) for r in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw_splat(sheet, f, style, index, count):
    """A spatter: a small core that grows and a ring of drops flung outwards,
    fading as it goes, well inside the frame's rectangle."""
    w, h = f["w"], f["h"]
    cx, cy = f["x"] + w / 2, f["y"] + h / 2
    progress = index / max(1, count - 1)
    fade = 1.0 - 0.6 * progress
    core = 0.16 + 0.14 * math.sqrt(progress)
    blobs = [(0.0, 0.0, core)]
    for k in range(style["spikes"] + 2):
        angle = 2 * math.pi * k / (style["spikes"] + 2) + 0.7 * math.sin(3.1 * k)
        reach = (0.22 + 0.5 * progress) * (0.75 + 0.25 * math.sin(5.3 * k + 1.0))
        size = max(0.025, (0.09 - 0.05 * progress) * (0.7 + 0.3 * math.cos(2.3 * k)))
        blobs.append((reach * math.cos(angle), reach * math.sin(angle), size))
    rx, ry = w / 2 - 2, h / 2 - 2
    for py in range(f["y"], f["y"] + h):
        ny = (py + 0.5 - cy) / ry
        for px in range(f["x"], f["x"] + w):
            nx = (px + 0.5 - cx) / rx
            best = None
            for bx, by, r in blobs:
                d = math.hypot(nx - bx, ny - by) / r
                if d <= 1 and (best is None or d < best):
                    best = d
            if best is None:
                continue
            t = math.floor(best * BANDS) / BANDS
            r, g, b = lerp(style["inner"], style["outer"], t)
            sheet.put(px, py, (r, g, b, round(255 * fade * (1.0 - 0.4 * t * t))))


def draw_shape(sheet, f, style, index, count):
    """The frame's shape, inside its rectangle and clear of its edges."""
    if style.get("splat"):
        draw_splat(sheet, f, style, index, count)
        return
    w, h = f["w"], f["h"]
    rx, ry = max(1.0, w / 2 - 2), max(1.0, h / 2 - 2)
    cx, cy = f["x"] + w / 2, f["y"] + h / 2
    progress = index / max(1, count - 1)
    fade = 1.0 - 0.45 * progress
    phase = index * 0.45
    for py in range(f["y"], f["y"] + h):
        ny = (py + 0.5 - cy) / ry
        for px in range(f["x"], f["x"] + w):
            nx = (px + 0.5 - cx) / rx
            rho = math.hypot(nx, ny)
            if rho > 1.0:
                continue
            theta = math.atan2(ny, nx)
            if style["spikes"]:
                edge = 1.0 - style["depth"] * (0.5 - 0.5 * math.cos(style["spikes"] * theta + phase))
            else:
                edge = 1.0
            if rho > edge:
                continue
            t = rho / edge
            t = math.floor(t * BANDS) / BANDS  # flat bands keep the images small
            if style["ring"] and abs(t - (0.55 + 0.3 * progress)) > 0.18:
                continue
            r, g, b = lerp(style["inner"], style["outer"], t)
            a = round(255 * fade * (1.0 - 0.5 * t * t))
            sheet.put(px, py, (r, g, b, a))


def draw_number(sheet, f, number):
    """Black digits with a white rim, about a quarter of the frame high."""
    text = str(number)
    cells_w = 4 * len(text) - 1
    scale = max(1, min(12, f["h"] // 20, (f["w"] - 4) // (cells_w + 2)))
    tw, th = cells_w * scale, 5 * scale
    x0 = f["x"] + (f["w"] - tw) // 2
    y0 = f["y"] + (f["h"] - th) // 2
    rim = max(1, scale // 3)
    cells = set()
    for n, ch in enumerate(text):
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    cells.add((4 * n + col, row))
    for grow, colour in ((rim, (255, 255, 255, 255)), (0, (0, 0, 0, 255))):
        for col, row in cells:
            for y in range(y0 + row * scale - grow, y0 + (row + 1) * scale + grow):
                for x in range(x0 + col * scale - grow, x0 + (col + 1) * scale + grow):
                    if f["x"] <= x < f["x"] + f["w"] and f["y"] <= y < f["y"] + f["h"]:
                        sheet.put(x, y, colour)


# --- output -------------------------------------------------------------------

def module_json(frames, steps):
    lines = ["{", '  "frames": [']
    for i, f in enumerate(frames):
        rec = [f["sheet"], f["x"], f["y"], f["w"], f["h"], f["ox"], f["oy"]]
        lines.append("    " + json.dumps(rec) + ("," if i + 1 < len(frames) else ""))
    lines.append("  ],")
    lines.append('  "action_map": {"playeffect": ' + json.dumps(steps) + "}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def build(module, out_dir, numbered=False):
    frames = module["frames"]
    style = STYLES[module["style"]]
    sizes = pack(frames)
    sheets = {k: Sheet(*sizes[k]) for k in sorted(sizes)}
    if sorted(sheets) != list(range(1, len(sheets) + 1)):
        raise SystemExit("%s: sheets must be numbered 1..n, got %s" % (module["name"], sorted(sheets)))
    for i, f in enumerate(frames):
        draw_shape(sheets[f["sheet"]], f, style, i, len(frames))
        if numbered:
            draw_number(sheets[f["sheet"]], f, i + 1)
    for k, sheet in sheets.items():
        with open(os.path.join(out_dir, "%s_%d.png" % (module["name"], k)), "wb") as fh:
            fh.write(sheet.png())
    with open(os.path.join(out_dir, module["name"] + ".json"), "w", encoding="utf-8") as fh:
        fh.write(module_json(frames, module["steps"]))
    return len(sheets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Write the effect frame modules and sheet images.")
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "models"), help="output folder")
    parser.add_argument("--numbered", action="store_true", help="draw each frame's number on it")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for module in MODULES:
        total += build(module, args.out, args.numbered)
    print("wrote %d modules and %d sheet images to %s" % (len(MODULES), total, os.path.normpath(args.out)))


if __name__ == "__main__":
    main()
