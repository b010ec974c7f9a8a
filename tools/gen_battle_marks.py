#!/usr/bin/env python3
"""Writes the battle's marks under assets/CUI/game/ImageView/PlayUI/: the
hit-point bar a monster and the partner carry ("Color_2.png", a red bar that
stretches) and the headshot mark that floats up from a head ("Headshot_1.png":
a skull under a red reticle on a dark badge).

Debian's python3 with python3-pil; drawn at four times the size and reduced,
so the edges are smooth; the same bytes on every run.

Usage: tools/gen_battle_marks.py [--root DIR] [--check]
"""

import argparse
import io
import os
import sys

from PIL import Image, ImageDraw

OUT = os.path.join("assets", "CUI", "game", "ImageView", "PlayUI")
SS = 4  # supersampling


def smooth(img, size):
    return img.resize(size, Image.LANCZOS)


def bar():
    w, h = 20, 10
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w * SS - 1, h * SS - 1], radius=3 * SS, fill=(40, 6, 6, 255))
    for y in range(SS, h * SS - SS):
        t = (y - SS) / (h * SS - 2 * SS)
        shade = 1.0 - 0.45 * abs(t - 0.3) / 0.7
        colour = (round(235 * shade), round(40 * shade), round(30 * shade), 255)
        d.line([(2 * SS, y), (w * SS - 2 * SS - 1, y)], fill=colour)
    d.line([(3 * SS, 2 * SS), (w * SS - 3 * SS, 2 * SS)], fill=(255, 170, 150, 255), width=SS)
    return smooth(img, (w, h))


def headshot():
    w, h = 150, 96
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = SS
    d.rounded_rectangle([4 * s, 10 * s, (w - 4) * s, (h - 10) * s], radius=18 * s, fill=(60, 8, 8, 220),
                        outline=(255, 210, 80, 255), width=3 * s)
    cx, cy = w // 2 * s, h // 2 * s
    # The skull: cranium, jaw, eyes, nose and teeth.
    d.ellipse([cx - 24 * s, cy - 30 * s, cx + 24 * s, cy + 14 * s], fill=(245, 240, 225, 255))
    d.rounded_rectangle([cx - 14 * s, cy + 4 * s, cx + 14 * s, cy + 24 * s], radius=5 * s, fill=(245, 240, 225, 255))
    for ex in (-10, 10):
        d.ellipse([cx + (ex - 7) * s, cy - 12 * s, cx + (ex + 7) * s, cy + 2 * s], fill=(50, 10, 10, 255))
    d.polygon([(cx, cy + 3 * s), (cx - 4 * s, cy + 10 * s), (cx + 4 * s, cy + 10 * s)], fill=(50, 10, 10, 255))
    for tx in (-8, -3, 2, 7):
        d.line([(cx + tx * s, cy + 14 * s), (cx + tx * s, cy + 23 * s)], fill=(120, 100, 90, 255), width=s)
    # The reticle over it.
    red = (255, 40, 30, 255)
    d.ellipse([cx - 36 * s, cy - 36 * s, cx + 36 * s, cy + 36 * s], outline=red, width=4 * s)
    for a, b in (((-46, 0), (-26, 0)), ((26, 0), (46, 0)), ((0, -46), (0, -26)), ((0, 26), (0, 46))):
        d.line([(cx + a[0] * s, cy + a[1] * s), (cx + b[0] * s, cy + b[1] * s)], fill=red, width=4 * s)
    # Flashes at the badge's ends.
    for sx in (1, -1):
        x0 = cx + sx * 58 * s
        d.polygon([(x0, cy - 14 * s), (x0 + sx * 10 * s, cy), (x0, cy + 14 * s), (x0 - sx * 6 * s, cy)],
                  fill=(255, 210, 80, 255))
    return smooth(img, (w, h))


IMAGES = {"Color_2.png": bar, "Headshot_1.png": headshot}


def encoded(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--root", default=os.path.join(here, ".."))
    p.add_argument("--check", action="store_true", help="compare with the files on disk")
    args = p.parse_args()
    folder = os.path.join(args.root, OUT)
    os.makedirs(folder, exist_ok=True)
    faults = 0
    for name, make in IMAGES.items():
        data = encoded(make())
        path = os.path.join(folder, name)
        if args.check:
            if not os.path.isfile(path) or open(path, "rb").read() != data:
                print("%s differs from what tools/gen_battle_marks.py makes" % os.path.join(OUT, name))
                faults += 1
        else:
            with open(path, "wb") as fh:
                fh.write(data)
            print("wrote %s" % os.path.join(OUT, name))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
