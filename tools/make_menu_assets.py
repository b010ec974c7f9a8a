#!/usr/bin/python3
"""Writes the art and layouts of the screens around the hub: the landing and
main loading screens, the hub "Menu" with its chapter map, the settings
dialog, and the menu music.

- The three chapter backdrops (CUI/game/ImageView/Checkpoint/ditu0-2.jpg,
  1400 x 800, the map's own coordinates with y up from the lower-left corner):
  terrain, the road that links the fifteen button places region by region, a
  clearing under every button place, the region borders and the escape point.
  Chapters share a picture (ditu0 serves chapters 1, 4 and 7), so level
  numbers and boss marks are on the buttons, not in the picture.
- The six region overlays (0.png ... 1-2-3-4.png, 00.png): regions not yet
  reached lie under fog with a padlock, passed regions are lightly tinted.
- The hub's buttons, top bar, caption plaque, flag, pointers and marker; the
  landing picture CUI/bg1.png and the loading ring; the settings pieces.
- Menu.json, LandingUI.json, Loading.json and Setter.json with every widget
  the screens look up.
The menu music (sounds/mainbgSound.mp3) is tools/gen_sounds.py's.

Deterministic: fixed seeds, no clock. Run from anywhere with Debian's
/usr/bin/python3 and python3-pil; files are rewritten.
"""
import json
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
CHECK = "CUI/game/ImageView/Checkpoint/"
MENU = "CUI/game/menu/"
FONT = "微软雅黑"

# 700 high: scrolled to its lower right corner the map shows level 1 where the
# tutorial points at it.
MAP_W, MAP_H = 1400, 700

# The fifteen button places of a chapter (chapters 2 to 8 order; chapter 1
# uses the same places, in another order inside regions 2 and 3).
PLACES = [(1130, 490), (1000, 420), (900, 485), (946, 336), (1160, 286), (1080, 180), (544, 293), (745, 296),
          (690, 180), (341, 291), (230, 200), (390, 153), (319, 470), (505, 485), (660, 490)]
REGION_OF_PLACE = [1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5]
# Region flags: the first point of each row of the chapter table.
FLAGS = [(1132, 470), (1210, 286), (745, 296), (240, 180), (319, 480)]
# Where the road comes from and where it leads.
ENTRY = (1400, 560)
ESCAPE = (800, 650)
ROADS = [(ENTRY, (1130, 490)), ((1130, 490), (1000, 420)), ((1000, 420), (900, 485)), ((1000, 420), (946, 336)),
         ((946, 336), (1160, 286)), ((1160, 286), (1080, 180)), ((946, 336), (745, 296)), ((745, 296), (690, 180)),
         ((745, 296), (544, 293)), ((544, 293), (341, 291)), ((341, 291), (230, 200)), ((230, 200), (390, 153)),
         ((341, 291), (319, 470)), ((319, 470), (505, 485)), ((505, 485), (660, 490)), ((660, 490), ESCAPE)]


def out(path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def save(img, path):
    if path.endswith(".jpg"):
        img.convert("RGB").save(out(path), "JPEG", quality=88, optimize=True)
    else:
        img.save(out(path), "PNG", optimize=True)


def P(pt):
    """Map coordinates (y up) to picture coordinates (y down)."""
    return (pt[0], MAP_H - pt[1])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


# --- shared drawing helpers --------------------------------------------------------------

def noise_mask(size, cell, rng, lo=0, hi=255, blur=0):
    w, h = size
    gw, gh = w // cell + 2, h // cell + 2
    small = Image.new("L", (gw, gh))
    small.putdata([rng.randint(lo, hi) for _ in range(gw * gh)])
    big = small.resize((gw * cell, gh * cell), Image.BICUBIC).crop((0, 0, w, h))
    return big.filter(ImageFilter.GaussianBlur(blur)) if blur else big


def textured(size, c1, c2, rng, cells=(64, 16), amount=(255, 90)):
    """Two colours mixed by large and fine noise."""
    base = Image.new("RGB", size, c1)
    other = Image.new("RGB", size, c2)
    img = Image.composite(other, base, noise_mask(size, cells[0], rng, 0, amount[0]))
    fine = noise_mask(size, cells[1], rng, 0, amount[1])
    dark = Image.new("RGB", size, mix(c1, (0, 0, 0), 0.25))
    return Image.composite(dark, img, fine)


def bezier(a, b, bend, steps=24):
    ax, ay = a
    bx, by = b
    mx, my = (ax + bx) / 2, (ay + by) / 2
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy) or 1
    cx, cy = mx - dy / length * bend, my + dx / length * bend
    pts = []
    for i in range(steps + 1):
        t = i / steps
        x = (1 - t) ** 2 * ax + 2 * (1 - t) * t * cx + t * t * bx
        y = (1 - t) ** 2 * ay + 2 * (1 - t) * t * cy + t * t * by
        pts.append((x, y))
    return pts


def thick_line(draw, pts, width, fill):
    draw.line(pts, fill=fill, width=width)
    r = width / 2
    for x, y in (pts[0], pts[-1]):
        draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)
    for x, y in pts[1:-1]:
        draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)


def rounded(size, radius, fill, border=None, bw=3, shade=True):
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=border or fill)
    if border:
        d.rounded_rectangle((bw, bw, w - 1 - bw, h - 1 - bw), max(1, radius - bw), fill=fill)
    if shade:
        # A lighter upper half, as if lit from above.
        top = Image.new("RGBA", size, (255, 255, 255, 0))
        td = ImageDraw.Draw(top)
        td.rounded_rectangle((bw + 2, bw + 2, w - 3 - bw, h // 2), max(1, radius - bw - 2), fill=(255, 255, 255, 40))
        img = Image.alpha_composite(img, top)
    return img


def disc(size, fill, border, bw=3):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, size - 1, size - 1), fill=border)
    d.ellipse((bw, bw, size - 1 - bw, size - 1 - bw), fill=fill)
    return img


# --- the chapter backdrops -------------------------------------------------------------

THEMES = {
    "ditu0": dict(seed=11, ground=(86, 122, 60), ground2=(118, 146, 74), road=(170, 142, 96), edge=(104, 84, 54),
                  pad=(150, 128, 86), deco="forest"),
    "ditu1": dict(seed=23, ground=(184, 156, 108), ground2=(158, 128, 86), road=(96, 92, 88), edge=(60, 58, 56),
                  pad=(128, 120, 108), deco="ruins"),
    "ditu2": dict(seed=37, ground=(214, 222, 230), ground2=(176, 188, 204), road=(126, 116, 108), edge=(86, 80, 76),
                  pad=(160, 156, 150), deco="snow"),
}


def road_points(rng):
    return [bezier(P(a), P(b), rng.uniform(-28, 28)) for a, b in ROADS]


def near_road(x, y, roads, margin):
    for pts in roads:
        for px, py in pts[::3]:
            if (px - x) ** 2 + (py - y) ** 2 < margin * margin:
                return True
    for px, py in [P(p) for p in PLACES] + [P(ESCAPE)]:
        if (px - x) ** 2 + (py - y) ** 2 < (margin + 30) ** 2:
            return True
    return False


def region_labels(scale=4):
    """Each picture cell (scale x scale) labelled with the region of the nearest place or flag."""
    seeds = [(P(p), REGION_OF_PLACE[i]) for i, p in enumerate(PLACES)] + [(P(f), i + 1) for i, f in enumerate(FLAGS)]
    w, h = MAP_W // scale, MAP_H // scale
    labels = []
    for gy in range(h):
        y = gy * scale + scale / 2
        row = []
        for gx in range(w):
            x = gx * scale + scale / 2
            best, region = None, 1
            for (sx, sy), r in seeds:
                d = (sx - x) ** 2 + (sy - y) ** 2
                if best is None or d < best:
                    best, region = d, r
            row.append(region)
        labels.append(row)
    return labels


def region_mask(labels, region, scale=4, soften=3):
    h, w = len(labels), len(labels[0])
    small = Image.new("L", (w, h))
    small.putdata([255 if labels[y][x] == region else 0 for y in range(h) for x in range(w)])
    big = small.resize((w * scale, h * scale), Image.BILINEAR)
    return big.filter(ImageFilter.GaussianBlur(soften))


def draw_decorations(img, theme, roads, rng):
    d = ImageDraw.Draw(img, "RGBA")
    kind = theme["deco"]
    if kind == "forest":
        # A lake in the upper left and woods off the road.
        d.ellipse((40, 40, 240, 170), fill=(64, 110, 150))
        d.ellipse((58, 54, 222, 154), fill=(78, 132, 172))
        for _ in range(260):
            x, y = rng.uniform(0, MAP_W), rng.uniform(0, MAP_H)
            if near_road(x, y, roads, 42) or (x < 260 and y < 190):
                continue
            r = rng.uniform(10, 20)
            d.ellipse((x - r + 3, y - r + 5, x + r + 3, y + r + 5), fill=(30, 50, 24, 120))
            d.ellipse((x - r, y - r, x + r, y + r), fill=(46, 86, 38))
            d.ellipse((x - r * 0.6, y - r * 0.7, x + r * 0.2, y - r * 0.1), fill=(78, 122, 56))
    elif kind == "ruins":
        # Blocks of a town in ruins, craters and wrecks.
        for _ in range(70):
            x, y = rng.uniform(0, MAP_W), rng.uniform(0, MAP_H)
            bw, bh = rng.uniform(36, 90), rng.uniform(30, 70)
            if near_road(x + bw / 2, y + bh / 2, roads, 40 + max(bw, bh) / 2):
                continue
            d.rectangle((x + 6, y + 8, x + bw + 6, y + bh + 8), fill=(60, 48, 36, 110))
            d.rectangle((x, y, x + bw, y + bh), fill=(120, 110, 100))
            d.rectangle((x + 4, y + 4, x + bw - 4, y + bh - 4), fill=(92, 84, 78))
            for _ in range(3):
                rx, ry = x + rng.uniform(0, bw), y + rng.uniform(0, bh)
                d.polygon([(rx, ry), (rx + 12, ry + 4), (rx + 4, ry + 12)], fill=(70, 64, 60))
        for _ in range(40):
            x, y = rng.uniform(0, MAP_W), rng.uniform(0, MAP_H)
            if near_road(x, y, roads, 30):
                continue
            r = rng.uniform(8, 18)
            d.ellipse((x - r, y - r, x + r, y + r), fill=(110, 86, 60))
            d.ellipse((x - r * 0.6, y - r * 0.6, x + r * 0.6, y + r * 0.6), fill=(80, 62, 44))
    else:
        # Frozen ponds and snowy pines.
        for cx, cy, rx, ry in ((160, 110, 120, 60), (1260, 700, 110, 60)):
            d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=(150, 190, 220))
            d.ellipse((cx - rx + 14, cy - ry + 10, cx + rx - 30, cy), fill=(200, 226, 240))
        for _ in range(240):
            x, y = rng.uniform(0, MAP_W), rng.uniform(0, MAP_H)
            if near_road(x, y, roads, 40):
                continue
            s = rng.uniform(12, 22)
            d.polygon([(x + 4, y + 6), (x - s + 4, y + 2 * s + 6), (x + s + 4, y + 2 * s + 6)], fill=(60, 70, 90, 90))
            d.polygon([(x, y), (x - s, y + 2 * s), (x + s, y + 2 * s)], fill=(44, 84, 70))
            d.polygon([(x, y), (x - s * 0.5, y + s), (x + s * 0.5, y + s)], fill=(236, 242, 248))


def chapter_backdrop(name, theme, labels):
    rng = random.Random(theme["seed"])
    img = textured((MAP_W, MAP_H), theme["ground"], theme["ground2"], rng)
    roads = road_points(rng)
    draw_decorations(img, theme, roads, rng)
    d = ImageDraw.Draw(img, "RGBA")
    # Region borders: dotted lines between cells of different regions.
    scale = 4
    for gy in range(1, len(labels)):
        for gx in range(1, len(labels[0])):
            here = labels[gy][gx]
            if (here != labels[gy][gx - 1] or here != labels[gy - 1][gx]) and (gx + gy) % 3 == 0:
                x, y = gx * scale, gy * scale
                d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(255, 255, 255, 110))
    # The road: a dark edge, the track, and wheel ruts.
    for pts in roads:
        thick_line(d, pts, 34, theme["edge"])
    for pts in roads:
        thick_line(d, pts, 24, theme["road"])
    for pts in roads:
        d.line(pts, fill=mix(theme["road"], (0, 0, 0), 0.18) + (255,), width=2)
    # A clearing with a ring under every button place.
    for x, y in [P(p) for p in PLACES]:
        d.ellipse((x - 50, y - 46, x + 50, y + 50), fill=(0, 0, 0, 60))
        d.ellipse((x - 46, y - 46, x + 46, y + 46), fill=theme["edge"])
        d.ellipse((x - 41, y - 41, x + 41, y + 41), fill=theme["pad"])
        d.ellipse((x - 30, y - 30, x + 30, y + 30), outline=theme["edge"], width=3)
    # The escape point at the end of the road: a helipad.
    ex, ey = P(ESCAPE)
    d.ellipse((ex - 56, ey - 56, ex + 56, ey + 56), fill=(50, 54, 60))
    d.ellipse((ex - 48, ey - 48, ex + 48, ey + 48), outline=(240, 220, 80), width=5)
    d.rectangle((ex - 22, ey - 26, ex - 12, ey + 26), fill=(240, 220, 80))
    d.rectangle((ex + 12, ey - 26, ex + 22, ey + 26), fill=(240, 220, 80))
    d.rectangle((ex - 12, ey - 5, ex + 12, ey + 5), fill=(240, 220, 80))
    # A vignette keeps the map's edges quiet under the hub's bars.
    vignette = Image.new("L", (MAP_W, MAP_H), 0)
    vd = ImageDraw.Draw(vignette)
    for i in range(40):
        vd.rectangle((i, i, MAP_W - 1 - i, MAP_H - 1 - i), outline=int(140 * (1 - i / 40)))
    img = Image.composite(Image.new("RGB", (MAP_W, MAP_H), (20, 20, 24)), img, vignette)
    save(img, CHECK + name + ".jpg")


def padlock(d, x, y):
    d.rounded_rectangle((x - 24, y - 4, x + 24, y + 32), 6, fill=(210, 200, 170, 230), outline=(60, 50, 30, 255), width=3)
    d.arc((x - 16, y - 30, x + 16, y + 6), 180, 360, fill=(210, 200, 170, 230), width=7)
    d.ellipse((x - 5, y + 6, x + 5, y + 16), fill=(60, 50, 30, 255))
    d.rectangle((x - 2, y + 14, x + 2, y + 24), fill=(60, 50, 30, 255))


def overlays(labels):
    masks = {r: region_mask(labels, r) for r in range(1, 6)}
    # Where each region's padlock stands: its cell's middle, away from the places.
    centres = {}
    for r in range(1, 6):
        pts = [(x, y) for y, row in enumerate(labels) for x, v in enumerate(row) if v == r]
        cx = sum(p[0] for p in pts) / len(pts) * 4
        cy = sum(p[1] for p in pts) / len(pts) * 4
        centres[r] = (cx, cy)
    hatch = Image.new("RGBA", (MAP_W, MAP_H), (18, 20, 30, 170))
    hd = ImageDraw.Draw(hatch)
    for k in range(-MAP_H, MAP_W, 18):
        hd.line((k, 0, k + MAP_H, MAP_H), fill=(8, 10, 16, 200), width=3)
    freed = Image.new("RGBA", (MAP_W, MAP_H), (255, 236, 160, 34))
    clear = Image.new("RGBA", (MAP_W, MAP_H), (0, 0, 0, 0))
    names = ["0.png", "1.png", "1-2.png", "1-2-3.png", "1-2-3-4.png", "00.png"]
    for reached, name in enumerate(names, start=1):
        img = clear.copy()
        for r in range(1, 6):
            if r < reached:
                img = Image.composite(freed, img, masks[r])
            elif r > reached:
                img = Image.composite(hatch, img, masks[r])
        d = ImageDraw.Draw(img)
        for r in range(1, 6):
            if r > reached:
                padlock(d, *centres[r])
        save(img, CHECK + name)


# --- hub pieces ---------------------------------------------------------------------

def icon_button(path, emblem, colour=(52, 66, 96), size=96):
    img = rounded((size, size), 18, colour, (214, 190, 120), 4)
    d = ImageDraw.Draw(img)
    emblem(d, size // 2, size // 2)
    save(img, path)
    pressed = rounded((size, size), 18, mix(colour, (0, 0, 0), 0.35), (180, 156, 96), 4, shade=False)
    emblem(ImageDraw.Draw(pressed), size // 2, size // 2 + 2)
    save(pressed, path.replace(".png", "_p.png"))


GOLD = (246, 214, 110)
WHITE = (240, 240, 236)


def gear(d, x, y):
    for k in range(8):
        a = k * math.pi / 4
        d.polygon([(x + 30 * math.cos(a - 0.18), y + 30 * math.sin(a - 0.18)),
                   (x + 30 * math.cos(a + 0.18), y + 30 * math.sin(a + 0.18)),
                   (x + 20 * math.cos(a + 0.3), y + 20 * math.sin(a + 0.3)),
                   (x + 20 * math.cos(a - 0.3), y + 20 * math.sin(a - 0.3))], fill=WHITE)
    d.ellipse((x - 22, y - 22, x + 22, y + 22), fill=WHITE)
    d.ellipse((x - 9, y - 9, x + 9, y + 9), fill=(52, 66, 96))


def cross(d, x, y):
    d.line((x - 18, y - 18, x + 18, y + 18), fill=WHITE, width=9)
    d.line((x - 18, y + 18, x + 18, y - 18), fill=WHITE, width=9)


def cart(d, x, y):
    d.line((x - 30, y - 18, x - 20, y - 18, x - 12, y + 12, x + 22, y + 12, x + 28, y - 10, x - 16, y - 10),
           fill=WHITE, width=6, joint="curve")
    d.ellipse((x - 14, y + 16, x - 4, y + 26), fill=WHITE)
    d.ellipse((x + 10, y + 16, x + 20, y + 26), fill=WHITE)


def plus(d, x, y):
    d.rectangle((x - 12, y - 3, x + 12, y + 3), fill=WHITE)
    d.rectangle((x - 3, y - 12, x + 3, y + 12), fill=WHITE)


def medal(d, x, y):
    d.polygon([(x - 16, y - 30), (x - 4, y - 30), (x + 4, y - 6), (x - 6, y - 4)], fill=(200, 60, 60))
    d.polygon([(x + 16, y - 30), (x + 4, y - 30), (x - 4, y - 6), (x + 6, y - 4)], fill=(60, 100, 200))
    d.ellipse((x - 18, y - 10, x + 18, y + 26), fill=GOLD)
    d.regular_polygon((x, y + 8, 11), 5, fill=(190, 140, 40))


def helmet(d, x, y):
    d.chord((x - 28, y - 24, x + 28, y + 30), 180, 360, fill=(120, 140, 90))
    d.rectangle((x - 32, y + 2, x + 32, y + 10), fill=(96, 112, 70))
    d.line((x - 14, y - 18, x - 4, y - 4), fill=(150, 170, 110), width=4)
    d.ellipse((x - 10, y + 12, x + 10, y + 28), fill=(230, 196, 160))


def rifle(d, x, y):
    d.polygon([(x - 34, y + 2), (x + 20, y - 6), (x + 34, y - 6), (x + 34, y), (x - 4, y + 6), (x - 10, y + 18),
               (x - 20, y + 18), (x - 18, y + 8), (x - 34, y + 12)], fill=WHITE)
    d.rectangle((x + 2, y + 4, x + 8, y + 20), fill=WHITE)


def slots(d, x, y):
    d.rounded_rectangle((x - 30, y - 24, x + 30, y + 24), 6, fill=(180, 40, 40))
    for k in (-18, 0, 18):
        d.rectangle((x + k - 7, y - 14, x + k + 7, y + 14), fill=WHITE)
        d.ellipse((x + k - 4, y - 4, x + k + 4, y + 4), fill=(200, 160, 30))
    d.line((x + 34, y - 20, x + 34, y + 6), fill=WHITE, width=4)
    d.ellipse((x + 29, y - 28, x + 39, y - 18), fill=GOLD)


def clipboard(d, x, y):
    d.rounded_rectangle((x - 22, y - 28, x + 22, y + 30), 5, fill=(190, 150, 100))
    d.rectangle((x - 16, y - 20, x + 16, y + 24), fill=WHITE)
    d.rectangle((x - 10, y - 34, x + 10, y - 24), fill=(120, 120, 130))
    for k in range(3):
        yy = y - 10 + k * 12
        d.line((x - 12, yy, x - 8, yy + 4, x - 2, yy - 4), fill=(40, 150, 60), width=3)
        d.line((x + 2, yy, x + 12, yy), fill=(90, 90, 90), width=3)


def skull(d, x, y):
    d.ellipse((x - 24, y - 28, x + 24, y + 16), fill=WHITE)
    d.rectangle((x - 14, y + 8, x + 14, y + 26), fill=WHITE)
    d.ellipse((x - 16, y - 12, x - 4, y + 2), fill=(40, 20, 20))
    d.ellipse((x + 4, y - 12, x + 16, y + 2), fill=(40, 20, 20))
    d.polygon([(x, y + 2), (x - 4, y + 10), (x + 4, y + 10)], fill=(40, 20, 20))
    for k in (-8, 0, 8):
        d.line((x + k, y + 16, x + k, y + 26), fill=(40, 20, 20), width=2)


def arrow_button(path, left):
    img = disc(56, (52, 66, 96), (214, 190, 120), 4)
    d = ImageDraw.Draw(img)
    pts = [(36, 14), (36, 42), (16, 28)] if left else [(20, 14), (20, 42), (40, 28)]
    d.polygon(pts, fill=WHITE)
    save(img, path)


def level_button():
    for suffix, fill in (("", (44, 52, 70)), ("_p", (28, 32, 44))):
        img = Image.new("RGBA", (76, 76), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((2, 4, 74, 76), fill=(0, 0, 0, 110))
        d.ellipse((0, 0, 72, 72), fill=(236, 200, 110))
        d.ellipse((5, 5, 67, 67), fill=fill)
        d.arc((10, 10, 62, 62), 200, 340, fill=(255, 255, 255, 90), width=3)
        save(img, MENU + "level_btn" + suffix + ".png")


def flag():
    img = Image.new("RGBA", (44, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((6, 56, 30, 64), fill=(0, 0, 0, 90))
    d.rectangle((14, 4, 18, 60), fill=(90, 70, 50))
    d.polygon([(18, 6), (42, 14), (18, 24)], fill=(60, 190, 90))
    d.line((18, 6, 42, 14, 18, 24), fill=(20, 90, 40), width=2)
    save(img, MENU + "flag.png")


def pointers():
    line = Image.new("RGBA", (MAP_W, 10), (0, 0, 0, 0))
    d = ImageDraw.Draw(line)
    d.rectangle((0, 2, MAP_W, 7), fill=(255, 230, 90, 90))
    d.rectangle((0, 4, MAP_W, 5), fill=(255, 250, 200, 230))
    save(line, MENU + "pointer_line.png")
    ring = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(ring)
    d.ellipse((6, 6, 90, 90), outline=(255, 230, 90, 230), width=5)
    for a, b in ((0, 28), (68, 96)):
        d.line((48, a, 48, b), fill=(255, 230, 90, 230), width=4)
        d.line((a, 48, b, 48), fill=(255, 230, 90, 230), width=4)
    save(ring, MENU + "pointer_ring.png")
    marker = Image.new("RGBA", (48, 44), (0, 0, 0, 0))
    d = ImageDraw.Draw(marker)
    d.polygon([(4, 4), (44, 4), (24, 40)], fill=(255, 80, 60), outline=(255, 240, 220))
    d.polygon([(14, 8), (34, 8), (24, 26)], fill=(255, 150, 120))
    save(marker, MENU + "marker.png")


def top_bar_pieces():
    bar = Image.new("RGBA", (1136, 76), (0, 0, 0, 0))
    d = ImageDraw.Draw(bar)
    for y in range(76):
        d.line((0, y, 1136, y), fill=mix((46, 54, 74), (18, 22, 32), y / 76) + (235,))
    d.line((0, 74, 1136, 74), fill=(214, 190, 120, 255), width=3)
    save(bar, MENU + "topbar.png")
    save(rounded((200, 46), 20, (20, 24, 34), (140, 126, 90), 2, shade=False), MENU + "money_box.png")
    cash = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    d = ImageDraw.Draw(cash)
    d.rounded_rectangle((2, 8, 38, 32), 4, fill=(90, 170, 90), outline=(30, 90, 40), width=2)
    d.ellipse((13, 13, 27, 27), outline=(230, 250, 220), width=2)
    save(cash, MENU + "icon_dollar.png")
    gold = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    d = ImageDraw.Draw(gold)
    d.polygon([(4, 30), (10, 12), (30, 12), (36, 30)], fill=GOLD, outline=(150, 110, 30))
    d.line((12, 16, 28, 16), fill=(255, 245, 200), width=2)
    save(gold, MENU + "icon_gold.png")
    save(rounded((176, 18), 8, (16, 18, 26), (140, 126, 90), 2, shade=False), MENU + "exp_frame.png")
    save(rounded((168, 10), 5, (90, 200, 250), None, shade=False), MENU + "exp_fill.png")
    # Low enough to leave the prize button below it uncovered.
    save(rounded((226, 50), 14, (28, 34, 50), (214, 190, 120), 3), MENU + "medal_board.png")
    save(rounded((480, 56), 24, (24, 28, 42), (214, 190, 120), 3), MENU + "caption.png")
    save(rounded((116, 52), 16, (150, 60, 170), (240, 220, 250), 3), MENU + "more_games.png")
    save(rounded((116, 52), 16, (110, 40, 130), (240, 220, 250), 3, shade=False), MENU + "more_games_p.png")


def setter_pieces():
    # Tall enough to cover the hub's left-hand buttons with their badges and labels.
    save(rounded((330, 480), 22, (30, 36, 54), (214, 190, 120), 5, shade=False), MENU + "setter_bg.png")
    box = rounded((64, 64), 12, (236, 236, 228), (90, 90, 100), 4, shade=False)
    save(box, MENU + "check_bg.png")
    cross_img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(cross_img)
    d.line((16, 16, 48, 48), fill=(200, 40, 40), width=9)
    d.line((16, 48, 48, 16), fill=(200, 40, 40), width=9)
    save(cross_img, MENU + "check_cross.png")
    save(rounded((220, 64), 18, (170, 60, 50), (240, 220, 220), 4), MENU + "btn_exit.png")
    save(rounded((220, 64), 18, (120, 40, 35), (240, 220, 220), 4, shade=False), MENU + "btn_exit_p.png")


def landing_picture():
    rng = random.Random(5)
    w, h = 1136, 640
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line((0, y, w, y), fill=mix((36, 14, 22), (190, 80, 40), (y / h) ** 1.6))
    d.ellipse((760, 250, 960, 450), fill=(250, 190, 110))
    # Skyline.
    x = 0
    while x < w:
        bw, bh = rng.randint(40, 110), rng.randint(120, 300)
        d.rectangle((x, h - 130 - bh, x + bw, h), fill=(30, 18, 24))
        for _ in range(rng.randint(0, 5)):
            wx, wy = x + rng.randint(6, max(7, bw - 12)), h - 130 - bh + rng.randint(10, bh - 10)
            d.rectangle((wx, wy, wx + 6, wy + 9), fill=(210, 170, 80))
        x += bw + rng.randint(0, 12)
    d.rectangle((0, h - 140, w, h), fill=(22, 12, 16))
    # A crowd of the walking dead against the light.
    for _ in range(34):
        zx, zy = rng.randint(-20, w), h - rng.randint(20, 130)
        s = 0.6 + (h - zy) / 260
        body = [(zx, zy - 70 * s), (zx + 16 * s, zy - 64 * s), (zx + 14 * s, zy - 20 * s), (zx + 22 * s, zy),
                (zx + 10 * s, zy), (zx + 4 * s, zy - 18 * s), (zx - 4 * s, zy), (zx - 14 * s, zy),
                (zx - 6 * s, zy - 24 * s), (zx - 8 * s, zy - 62 * s)]
        d.polygon(body, fill=(8, 4, 6))
        d.ellipse((zx - 6 * s, zy - 88 * s, zx + 12 * s, zy - 68 * s), fill=(8, 4, 6))
        d.line((zx + 10 * s, zy - 60 * s, zx + 40 * s, zy - 56 * s), fill=(8, 4, 6), width=max(2, int(6 * s)))
    # The sight the player looks through.
    cx, cy = 190, 400
    d.ellipse((cx - 90, cy - 90, cx + 90, cy + 90), outline=(220, 40, 30), width=6)
    d.line((cx - 115, cy, cx - 24, cy), fill=(220, 40, 30), width=4)
    d.line((cx + 24, cy, cx + 115, cy), fill=(220, 40, 30), width=4)
    d.line((cx, cy - 115, cx, cy - 24), fill=(220, 40, 30), width=4)
    d.line((cx, cy + 24, cx, cy + 115), fill=(220, 40, 30), width=4)
    save(img, "CUI/bg1.png")


def loading_ring():
    for name, colour in (("CUI/game/ImageView/ImageView34.png", (250, 200, 80, 255)),
                         (MENU + "ring_bg.png", (255, 255, 255, 60))):
        img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((4, 4, 92, 92), outline=colour, width=12)
        save(img, name)


# --- layouts -----------------------------------------------------------------------

def text(name, pos, value, size=22, colour=(255, 255, 255, 255), anchor=(0.5, 0.5), **extra):
    w = {"type": "Text", "name": name, "position": list(pos), "anchor": list(anchor), "text": value, "font": FONT,
         "fontSize": size, "textColor": list(colour)}
    w.update(extra)
    return w


def image(name, path, pos, anchor=(0.5, 0.5), children=None, **extra):
    w = {"type": "ImageView", "name": name, "image": path, "position": list(pos), "anchor": list(anchor)}
    w.update(extra)
    if children:
        w["children"] = children
    return w


def button(name, normal, pos, pressed=None, children=None, **extra):
    w = {"type": "Button", "name": name, "normal": normal, "position": list(pos), "anchor": [0.5, 0.5]}
    if pressed:
        w["pressed"] = pressed
    w.update(extra)
    if children:
        w["children"] = children
    return w


def panel(name, pos, size, children=None, **extra):
    w = {"type": "Panel", "name": name, "position": list(pos), "anchor": [0, 0], "size": list(size)}
    w.update(extra)
    if children:
        w["children"] = children
    return w


def badge():
    return image("Image", "CUI/emailNUM.png", (84, 84), visible=False,
                 children=[{"type": "TextBMFont", "name": "BitmapLabel", "position": [15, 15], "anchor": [0.5, 0.5],
                            "text": "0", "fnt": "CUI/game/font/button.fnt"}])


def side_button(name, icon, y, caption, x=60):
    return button(name, MENU + icon + ".png", (x, y), MENU + icon + "_p.png",
                  children=[badge(), text("Label_name", (48, -12), caption, 20, (255, 240, 200, 255))])


def layout(path, panel_widget, comment):
    doc = {"root": {"type": "Panel", "name": "root", "size": [1136, 640], "comment": comment,
                    "children": [panel_widget]}}
    with open(out(path), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def top_bar_widget(right_icon, left=(), **extra):
    """The top bar the hub and the screens around it carry: level, experience bar, dollars with the
    add-money button, gold bricks, and the screen's own button on the right (`left`: buttons before)."""
    return image("ImageView_01", MENU + "topbar.png", (568, 602), **extra, children=[
        *left,
        {"type": "TextBMFont", "name": "LabelBMFont_01", "position": [100, 50], "anchor": [0, 0.5], "text": "LV.1",
         "fnt": "CUI/game/font/number.fnt"},
        image("ImageView_01", MENU + "exp_frame.png", (188, 20), children=[
            {"type": "LoadingBar", "name": "LoadingBar_01", "image": MENU + "exp_fill.png", "position": [88, 9],
             "anchor": [0.5, 0.5], "percent": 0}]),
        image("ImageView_02", MENU + "money_box.png", (430, 38), children=[
            image("Icon", MENU + "icon_dollar.png", (24, 23)),
            text("Label_01", (110, 23), "0", 24)]),
        button("Button_04", MENU + "btn_plus.png", (548, 38), MENU + "btn_plus_p.png", scale=0.5),
        image("ImageView_03", MENU + "money_box.png", (700, 38), children=[
            image("Icon", MENU + "icon_gold.png", (24, 23)),
            text("Label_01", (110, 23), "0", 24)]),
        button("Button_03", MENU + right_icon + ".png", (1088, 38), MENU + right_icon + "_p.png", scale=0.66),
    ])


def menu_layout():
    map_template = panel("Panel_ScrollView", (0, 0), (MAP_W, MAP_H), visible=False, children=[
        image("ImageView_bg", CHECK + "ditu0.jpg", (0, 0), anchor=(0, 0)),
        image("Image", CHECK + "0.png", (0, 0), anchor=(0, 0)),
        button("Button_11", MENU + "level_btn.png", (0, 0), MENU + "level_btn_p.png", visible=False, title="1",
               titleFont=FONT, titleSize=28, titleColor=[255, 250, 235]),
        image("Image_1", MENU + "pointer_line.png", (700, -70), z=10),
        image("Image_2", MENU + "pointer_ring.png", (-70, 360), z=10),
        image("Image_3", MENU + "marker.png", (0, 0), anchor=(0.5, 0), z=10),
    ])
    top_bar = top_bar_widget("btn_shop", [
        button("Button_01", MENU + "btn_settings.png", (46, 38), MENU + "btn_settings_p.png", scale=0.66),
        button("Button_Clear_0_1", MENU + "btn_close.png", (46, 38), MENU + "btn_close_p.png", scale=0.66,
               visible=False),
    ])
    medal_board = button("Button_01", MENU + "medal_board.png", (1012, 538), children=[
        image("Image_1", "CUI/game/ImageView/chenjiu/11.png", (42, 25), scale=0.6),
        image("Image_2", "CUI/game/ImageView/chenjiu/12.png", (113, 25), scale=0.6, visible=False),
        image("Image_3", "CUI/game/ImageView/chenjiu/13.png", (184, 25), scale=0.6, visible=False),
    ])
    caption = image("Image", MENU + "caption.png", (568, 530), children=[
        button("Button_2", MENU + "arrow_left.png", (30, 28), visible=False),
        button("Button_1", MENU + "arrow_right.png", (450, 28), visible=False),
        text("Label", (240, 28), "收复失地一:0/15", 26, (255, 236, 170, 255)),
    ])
    setter = panel("PanelSetter", (0, 0), (1136, 640), backgroundColor=[0, 0, 0, 110], visible=False, children=[
        image("Image_1_0_0", MENU + "setter_bg.png", (-203, 268), children=[
            text("Label_title", (165, 412), "设置", 32, (255, 236, 170, 255)),
            text("Label_music", (96, 322), "音乐", 28),
            {"type": "CheckBox", "name": "CheckBox_2", "position": [236, 322], "anchor": [0.5, 0.5],
             "background": MENU + "check_bg.png", "cross": MENU + "check_cross.png"},
            text("Label_sound", (96, 226), "音效", 28),
            {"type": "CheckBox", "name": "CheckBox_12", "position": [236, 226], "anchor": [0.5, 0.5],
             "background": MENU + "check_bg.png", "cross": MENU + "check_cross.png"},
            text("Label_hint", (165, 166), "打叉为关闭", 18, (200, 200, 200, 255)),
            button("Button_16", MENU + "btn_exit.png", (165, 96), MENU + "btn_exit_p.png", title="退出游戏",
                   titleFont=FONT, titleSize=28),
        ]),
    ])
    root = panel("Panel", (568, 320), (1136, 640), anchor=[0.5, 0.5], children=[
        {"type": "ScrollView", "name": "ScrollView_01", "position": [0, 0], "anchor": [0, 0], "size": [1136, 640],
         "direction": "both", "innerSize": [MAP_W, MAP_H], "bounce": False},
        panel("Panel_4", (0, 0), (1136, 640)),
        map_template,
        image("Image_01", MENU + "flag.png", (0, 0), anchor=(0.5, 0), visible=False),
        caption,
        # The weapons, mercenary and prize buttons stand centred in the tutorial's holes.
        panel("Panel_Lift", (0, 70), (120, 420), children=[
            side_button("Button_05", "btn_achieve", 362, "成就", 95),
            side_button("Button_06", "btn_merc", 217, "佣兵", 95),
            side_button("Button_07", "btn_weapons", 40, "武器", 100),
        ]),
        panel("Panel_Right", (1016, 70), (120, 420), children=[
            side_button("Button_08", "btn_prize", 393, "抽奖", 17),
            side_button("Button_09", "btn_missions", 240, "任务", 17),
            side_button("Button_10", "btn_endless", 87, "无尽", 17),
        ]),
        medal_board,
        button("Button_MoreGames", MENU + "more_games.png", (1072, 34), MENU + "more_games_p.png", title="更多游戏",
               titleFont=FONT, titleSize=22),
        # The open settings panel dims and holds the hub below the top bar, whose
        # close button stands where the settings button was.
        setter,
        top_bar,
    ])
    layout("CUI/game/Menu.json", root, "the hub: chapter map, top bar, entry buttons, settings panel")


def title_texts(y):
    return [text("Label_shadow", (572, y - 4), "DORIVURAVER", 76, (0, 0, 0, 200)),
            text("Label_title", (568, y), "DORIVURAVER", 76, (255, 214, 120, 255)),
            text("Label_sub", (568, y - 62), "丧尸围城 · 突围", 30, (255, 240, 220, 255))]


def landing_layouts():
    layout("CUI/game/LandingUI.json", image("Panel", "CUI/bg1.png", (568, 320), children=[
        image("Image_1", "CUI/bg1.png", (568, 320)),
        *title_texts(470),
        button("Button_1", "CUI/game/common/btn_green.png", (468, 120), "CUI/game/common/btn_green_p.png",
               visible=False, title="登录", titleFont=FONT, titleSize=26),
        button("Button_2", "CUI/game/common/btn_green.png", (668, 120), "CUI/game/common/btn_green_p.png",
               visible=False, title="游客", titleFont=FONT, titleSize=26),
    ]), "the landing screen")
    layout("CUI/game/Loading.json", image("Panel", "CUI/bg1.png", (568, 320), children=[
        *title_texts(470),
        image("Image_ring", MENU + "ring_bg.png", (1061, 579)),
        text("Prent", (568, 84), "loading...0%", 30, (255, 240, 200, 255)),
        text("Label_02", (568, 40), "", 20),
    ]), "the main loading screen")


def setter_layout():
    layout("CUI/game/Setter.json", image("Panel", "CUI/game/common/panel_bg.png", (568, 320), children=[
        text("Label_title", (300, 320), "设置", 32, (255, 236, 170, 255)),
        button("Button_Clear_0_1", "CUI/game/common/btn_close.png", (568, 328)),
        image("Image_1_0", "CUI/game/common/text_area.png", (300, 160), children=[
            text("Label_music", (140, 160), "音乐", 28),
            {"type": "CheckBox", "name": "CheckBox_2", "position": [300, 160], "anchor": [0.5, 0.5],
             "background": MENU + "check_bg.png", "cross": MENU + "check_cross.png"},
            text("Label_sound", (140, 64), "音效", 28),
            {"type": "CheckBox", "name": "CheckBox_12", "position": [300, 64], "anchor": [0.5, 0.5],
             "background": MENU + "check_bg.png", "cross": MENU + "check_cross.png"},
        ]),
    ]), "a settings dialog of its own")


# --- music ---------------------------------------------------------------------------


def main():
    labels = region_labels()
    for name, theme in THEMES.items():
        chapter_backdrop(name, theme, labels)
    overlays(labels)
    for name, emblem in (("btn_settings", gear), ("btn_close", cross), ("btn_shop", cart), ("btn_plus", plus),
                         ("btn_achieve", medal), ("btn_merc", helmet), ("btn_weapons", rifle),
                         ("btn_prize", slots), ("btn_missions", clipboard), ("btn_endless", skull)):
        icon_button(MENU + name + ".png", emblem)
    arrow_button(MENU + "arrow_left.png", True)
    arrow_button(MENU + "arrow_right.png", False)
    level_button()
    flag()
    pointers()
    top_bar_pieces()
    setter_pieces()
    landing_picture()
    loading_ring()
    menu_layout()
    landing_layouts()
    setter_layout()


if __name__ == "__main__":
    main()
