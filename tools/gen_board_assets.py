#!/usr/bin/python3
"""Writes the star board's pictures under assets/.

- The five star tiles "CUI/<colour>.png" and their selected looks
  "CUI/<colour>_heart.png". Each colour also has its own symbol (star, heart,
  leaf, diamond, moon), so players who do not tell the colours apart still
  tell the tiles apart.
- The pop particle "CUI/star.png" (white: the burst tints it).
- The board screens' pictures under "CUI/game/star/": the HUD backdrop, the
  board well, the side panel, the level banner, the skill buttons, the board
  currency's gem, the colour picker's tray, the start screen's backdrop and
  buttons, the continue prompt's panel and clock.
The board's sounds (pop, bomb, paint, rainbow) are tools/gen_sounds.py's.

Pictures are drawn four times larger and scaled down, with Pillow; random
decorations come from a fixed seed, so every run writes the same bytes.
Run from anywhere: /usr/bin/python3 tools/gen_board_assets.py
"""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SS = 4  # supersampling factor

# type: (colour word, base colour, symbol)
COLOURS = {
    1: ("orange", (255, 146, 28), "star"),
    2: ("red", (226, 46, 62), "heart"),
    3: ("green", (58, 186, 76), "leaf"),
    4: ("blue", (52, 118, 236), "diamond"),
    5: ("purple", (152, 70, 204), "moon"),
}


def save(img, path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    # No timestamps or text chunks: the bytes depend on the pixels only.
    img.save(full, format="PNG", optimize=False, compress_level=9)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def canvas(w, h, fill=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * SS, h * SS), fill)


def square(w):
    """A clear supersampled square picture of w pixels: (picture, its side, a pen on it)."""
    img = canvas(w, w)
    return img, w * SS, ImageDraw.Draw(img)


def down(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def vgradient(w, h, top, bottom):
    """A picture of w x h (already supersampled) going from top to bottom colour."""
    g = Image.new("RGBA", (1, h))
    for y in range(h):
        g.putpixel((0, y), mix(top, bottom, y / max(1, h - 1)))
    return g.resize((w, h))


def rounded_mask(w, h, r, inset=0):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), r, fill=255)
    return m


# --- symbols ------------------------------------------------------------------------------


def star_points(cx, cy, outer, inner, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, s):
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 17, cy - y * s / 17 - s * 0.08))
    return pts


def symbol_mask(kind, size):
    """A mask of the colour's symbol, centred in a square of `size` (supersampled)."""
    m = Image.new("L", (size, size), 0)
    d = ImageDraw.Draw(m)
    c = size / 2
    if kind == "star":
        d.polygon(star_points(c, c + size * 0.03, size * 0.40, size * 0.17), fill=255)
    elif kind == "heart":
        d.polygon(heart_points(c, c, size * 0.36), fill=255)
    elif kind == "leaf":
        # A leaf: the lens where two discs overlap, with a stem and a midrib, leaning right.
        r, off = size * 0.27, size * 0.12
        a = Image.new("L", (size, size), 0)
        b = Image.new("L", (size, size), 0)
        ImageDraw.Draw(a).ellipse((c - off - r, c - r, c - off + r, c + r), fill=255)
        ImageDraw.Draw(b).ellipse((c + off - r, c - r, c + off + r, c + r), fill=255)
        m = ImageChops.multiply(a, b)
        d = ImageDraw.Draw(m)
        w = max(1, int(size * 0.045))
        d.line((c, c + size * 0.22, c, c + size * 0.42), fill=255, width=w)
        d.line((c, c - size * 0.16, c, c + size * 0.20), fill=0, width=max(1, w // 2))
        m = m.rotate(-40, resample=Image.BICUBIC, center=(c, c))
    elif kind == "diamond":
        d.polygon([(c, c - size * 0.41), (c + size * 0.31, c), (c, c + size * 0.41), (c - size * 0.31, c)], fill=255)
    elif kind == "moon":
        r = size * 0.36
        d.ellipse((c - r, c - r, c + r, c + r), fill=255)
        r2 = r * 0.86
        dx = r * 0.52
        d.ellipse((c - r2 + dx, c - r2 - r * 0.22, c + r2 + dx, c + r2 - r * 0.22), fill=0)
    return m


# --- tiles --------------------------------------------------------------------------------


def tile(base, kind, selected):
    w = h = 60
    W, H = w * SS, h * SS
    img = canvas(w, h)
    if selected:
        base = mix(base, (255, 255, 255), 0.30)
    top = mix(base, (255, 255, 255), 0.28)
    bottom = mix(base, (0, 0, 0), 0.22)
    body = vgradient(W, H, top + (255,), bottom + (255,))
    outer = rounded_mask(W, H, 13 * SS, 1 * SS)
    img.paste(body, (0, 0), outer)
    # A darker rim and a gloss over the upper half.
    d = ImageDraw.Draw(img)
    rim = mix(base, (0, 0, 0), 0.45) + (255,)
    d.rounded_rectangle((SS, SS, W - 1 - SS, H - 1 - SS), 13 * SS, outline=rim, width=2 * SS)
    gloss = Image.new("RGBA", (W, H), (255, 255, 255, 0))
    gm = Image.new("L", (W, H), 0)
    ImageDraw.Draw(gm).rounded_rectangle((5 * SS, 4 * SS, W - 5 * SS, H * 0.46), 9 * SS, fill=70)
    gloss.putalpha(gm)
    img = Image.alpha_composite(img, gloss)
    # The symbol: a light shape with a dark edge, readable on every colour.
    s = 40 * SS
    sm = symbol_mask(kind, s)
    edge = sm.filter(ImageFilter.MaxFilter(2 * SS + 1))
    off = ((W - s) // 2, (H - s) // 2)
    shade = Image.new("RGBA", (s, s), mix(base, (0, 0, 0), 0.55) + (230,))
    img.paste(shade, off, edge)
    light = Image.new("RGBA", (s, s), (255, 250, 236, 255))
    img.paste(light, off, sm)
    if selected:
        # The selected look: a bright double ring round the tile.
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((SS, SS, W - 1 - SS, H - 1 - SS), 13 * SS, outline=(255, 255, 255, 255), width=3 * SS)
        d.rounded_rectangle((4 * SS, 4 * SS, W - 1 - 4 * SS, H - 1 - 4 * SS), 10 * SS,
                            outline=(255, 236, 120, 255), width=2 * SS)
    return down(img, w, h)


def particle():
    w = h = 32
    W = w * SS
    glow = Image.new("L", (W, W), 0)
    ImageDraw.Draw(glow).polygon(star_points(W / 2, W / 2 + SS, W * 0.46, W * 0.20), fill=255)
    soft = glow.filter(ImageFilter.GaussianBlur(3 * SS))
    alpha = ImageChops.lighter(glow, soft)
    img = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    img.putalpha(alpha)
    return down(img, w, h)


# --- screens ------------------------------------------------------------------------------


def sky(w, h, top, bottom, seed, count):
    W, H = w * SS, h * SS
    img = vgradient(W, H, top + (255,), bottom + (255,))
    rnd = random.Random(seed)
    d = ImageDraw.Draw(img)
    for _ in range(count):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        r = rnd.choice((1, 1, 1, 2, 2, 3)) * SS * 0.6
        a = rnd.randint(90, 220)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 235, a))
    return img


def panel(w, h, fill, border, radius, bw):
    W, H = w * SS, h * SS
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, W - 1, H - 1), radius * SS, fill=border)
    d.rounded_rectangle((bw * SS, bw * SS, W - 1 - bw * SS, H - 1 - bw * SS), (radius - bw) * SS, fill=fill)
    return down(img, w, h)


def hud_backdrop():
    w, h = 1136, 640
    img = sky(w, h, (16, 20, 50), (44, 26, 72), 20, 160)
    return down(img, w, h)


def board_well():
    # The board's cells are 64 units apart, drawn at 0.9 on the HUD: 57.6 pixels.
    w = h = 600
    img, W, d = square(w)
    d.rounded_rectangle((0, 0, W - 1, W - 1), 22 * SS, fill=(120, 110, 170, 255))
    d.rounded_rectangle((5 * SS, 5 * SS, W - 1 - 5 * SS, W - 1 - 5 * SS), 18 * SS, fill=(12, 14, 34, 235))
    step = 57.6 * SS
    start = (W - 10 * step) / 2
    for i in range(10):
        for j in range(10):
            x0, y0 = start + i * step, start + j * step
            d.rounded_rectangle((x0 + 3 * SS, y0 + 3 * SS, x0 + step - 3 * SS, y0 + step - 3 * SS), 9 * SS,
                                fill=(30, 34, 66, 255))
    return down(img, w, h)


def banner():
    # The level banner: a ribbon with folded ends and a row of small stars.
    w, h = 680, 180
    W, H = w * SS, h * SS
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    tail = (200, 60, 70, 255)
    fold = (130, 30, 44, 255)
    # The ribbon's two tails, each with a notch cut into its outer end.
    left = [(0, 50), (120, 50), (120, 150), (0, 150), (34, 100)]
    right = [(w - 120, 50), (w, 50), (w - 34, 100), (w, 150), (w - 120, 150)]
    for pts in (left, right):
        d.polygon([(x * SS, y * SS) for x, y in pts], fill=tail)
    d.polygon([(90 * SS, 150 * SS), (120 * SS, 150 * SS), (120 * SS, 170 * SS)], fill=fold)
    d.polygon([(W - 90 * SS, 150 * SS), (W - 120 * SS, 150 * SS), (W - 120 * SS, 170 * SS)], fill=fold)
    body = vgradient(W - 180 * SS, 150 * SS, (250, 90, 96, 255), (186, 40, 58, 255))
    mask = rounded_mask(W - 180 * SS, 150 * SS, 16 * SS)
    img.paste(body, (90 * SS, 10 * SS), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((90 * SS, 10 * SS, W - 90 * SS, 160 * SS), 16 * SS, outline=(255, 214, 110, 255),
                        width=4 * SS)
    d.rounded_rectangle((102 * SS, 22 * SS, W - 102 * SS, 148 * SS), 10 * SS, outline=(255, 232, 170, 140),
                        width=2 * SS)
    for i, (word, base, _) in enumerate(COLOURS.values()):
        cx = W / 2 + (i - 2) * 44 * SS
        d.polygon(star_points(cx, 17 * SS, 14 * SS, 6 * SS), fill=mix(base, (255, 255, 255), 0.2) + (255,),
                  outline=(255, 240, 200, 255))
    return down(img, w, h)


def skill_icon(kind, pressed):
    w = h = 100
    img, W, d = square(w)
    ring = (255, 214, 110, 255) if not pressed else (255, 255, 255, 255)
    fill = (52, 46, 92, 255) if not pressed else (84, 74, 140, 255)
    d.ellipse((0, 0, W - 1, W - 1), fill=ring)
    d.ellipse((5 * SS, 5 * SS, W - 1 - 5 * SS, W - 1 - 5 * SS), fill=fill)
    c = W / 2
    if kind == "bomb":
        r = 26 * SS
        d.ellipse((c - r, c - r + 6 * SS, c + r, c + r + 6 * SS), fill=(28, 28, 36, 255), outline=(200, 200, 220, 255),
                  width=2 * SS)
        d.ellipse((c - 14 * SS, c - 10 * SS, c - 4 * SS, c), fill=(120, 120, 150, 255))
        d.rectangle((c + 8 * SS, c - 30 * SS, c + 20 * SS, c - 16 * SS), fill=(90, 90, 110, 255))
        d.line((c + 14 * SS, c - 30 * SS, c + 26 * SS, c - 40 * SS), fill=(230, 200, 140, 255), width=3 * SS)
        d.polygon(star_points(c + 28 * SS, c - 40 * SS, 9 * SS, 4 * SS), fill=(255, 200, 40, 255))
    elif kind == "paint":
        # A brush laid across, its tip wet with paint.
        d.line((c - 24 * SS, c + 26 * SS, c + 20 * SS, c - 20 * SS), fill=(190, 130, 70, 255), width=10 * SS)
        d.line((c + 14 * SS, c - 14 * SS, c + 22 * SS, c - 22 * SS), fill=(200, 200, 210, 255), width=12 * SS)
        d.polygon([(c + 20 * SS, c - 30 * SS), (c + 34 * SS, c - 34 * SS), (c + 30 * SS, c - 20 * SS)],
                  fill=(240, 70, 90, 255))
        d.ellipse((c - 34 * SS, c + 16 * SS, c - 14 * SS, c + 36 * SS), fill=(60, 160, 240, 255))
    elif kind == "rainbow":
        bands = [(236, 64, 64), (250, 150, 40), (250, 220, 60), (70, 190, 90), (60, 130, 240), (150, 80, 210)]
        for i, col in enumerate(bands):
            r = (36 - 5 * i) * SS
            d.arc((c - r, c - r + 10 * SS, c + r, c + r + 10 * SS), 180, 360, fill=col + (255,), width=5 * SS)
    return down(img, w, h)


def pick_cancel():
    w = h = 56
    img, W, d = square(w)
    d.ellipse((0, 0, W - 1, W - 1), fill=(255, 214, 110, 255))
    d.ellipse((4 * SS, 4 * SS, W - 1 - 4 * SS, W - 1 - 4 * SS), fill=(70, 60, 110, 255))
    a, b = 18 * SS, W - 18 * SS
    for line in (((a, a), (b, b)), ((a, b), (b, a))):
        d.line(line, fill=(255, 250, 236, 255), width=5 * SS)
    return down(img, w, h)


def pick_ring():
    # Marks the star the paint will colour.
    w = h = 70
    img, W, d = square(w)
    d.rounded_rectangle((0, 0, W - 1, W - 1), 16 * SS, outline=(255, 255, 255, 255), width=4 * SS)
    d.rounded_rectangle((5 * SS, 5 * SS, W - 1 - 5 * SS, W - 1 - 5 * SS), 12 * SS, outline=(255, 214, 110, 255),
                        width=3 * SS)
    return down(img, w, h)


def gem():
    w = h = 44
    img, W, d = square(w)
    top, mid, bot = 6 * SS, 16 * SS, 40 * SS
    d.polygon([(10 * SS, top), (34 * SS, top), (42 * SS, mid), (W / 2, bot), (2 * SS, mid)], fill=(70, 200, 240, 255))
    d.polygon([(10 * SS, top), (34 * SS, top), (28 * SS, mid), (16 * SS, mid)], fill=(170, 240, 255, 255))
    d.polygon([(16 * SS, mid), (28 * SS, mid), (W / 2, bot)], fill=(40, 150, 210, 255))
    d.line([(10 * SS, top), (34 * SS, top), (42 * SS, mid), (W / 2, bot), (2 * SS, mid), (10 * SS, top)],
           fill=(230, 250, 255, 255), width=2 * SS)
    return down(img, w, h)


def main_backdrop():
    w, h = 1136, 640
    W, H = w * SS, h * SS
    img = sky(w, h, (20, 24, 62), (70, 34, 92), 5, 220)
    # A heap of tiles along the bottom, each colour with its symbol.
    rnd = random.Random(11)
    tiles = {t: tile(base, kind, False) for t, (_, base, kind) in COLOURS.items()}
    small = down(img, w, h)
    # Low in the middle, where the buttons stand; higher towards both sides.
    for col in range(18):
        height = 1 + int(abs(col - 8.5) / 1.6) + rnd.randint(0, 1)
        for row in range(height):
            t = tiles[rnd.randint(1, 5)]
            small.alpha_composite(t, (col * 64 - 8, h - 62 - row * 62))
    return small


def clock_face():
    w = h = 110
    img, W, d = square(w)
    d.ellipse((0, 0, W - 1, W - 1), fill=(255, 214, 110, 255))
    d.ellipse((6 * SS, 6 * SS, W - 1 - 6 * SS, W - 1 - 6 * SS), fill=(40, 36, 80, 255))
    for i in range(12):
        a = math.radians(i * 30)
        r1, r2 = W / 2 - 10 * SS, W / 2 - 16 * SS
        d.line((W / 2 + r1 * math.cos(a), W / 2 + r1 * math.sin(a), W / 2 + r2 * math.cos(a),
                W / 2 + r2 * math.sin(a)), fill=(255, 232, 170, 255), width=2 * SS)
    return down(img, w, h)


def button(w, h, base):
    W, H = w * SS, h * SS
    img = canvas(w, h)
    body = vgradient(W, H, mix(base, (255, 255, 255), 0.3) + (255,), mix(base, (0, 0, 0), 0.25) + (255,))
    img.paste(body, (0, 0), rounded_mask(W, H, H // 2))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, W - 1, H - 1), H // 2, outline=(255, 240, 200, 255), width=3 * SS)
    return down(img, w, h)


# --- sounds -------------------------------------------------------------------------------


def main():
    for t, (word, base, kind) in COLOURS.items():
        save(tile(base, kind, False), f"CUI/{word}.png")
        save(tile(base, kind, True), f"CUI/{word}_heart.png")
    save(particle(), "CUI/star.png")
    star = "CUI/game/star/"
    save(hud_backdrop(), star + "hud_bg.png")
    save(board_well(), star + "board_well.png")
    save(panel(440, 600, (26, 28, 62, 225), (150, 130, 200, 255), 24, 4), star + "side_panel.png")
    save(panel(420, 96, (36, 34, 76, 240), (255, 214, 110, 255), 20, 3), star + "picker_bg.png")
    save(panel(400, 100, (30, 30, 70, 235), (255, 214, 110, 255), 18, 3), star + "tips_bg.png")
    save(panel(580, 360, (34, 32, 74, 248), (255, 214, 110, 255), 26, 5), star + "bad_panel.png")
    save(banner(), star + "banner.png")
    for kind in ("bomb", "paint", "rainbow"):
        save(skill_icon(kind, False), star + f"skill_{kind}.png")
        save(skill_icon(kind, True), star + f"skill_{kind}_on.png")
    save(gem(), star + "gem.png")
    save(pick_cancel(), star + "pick_cancel.png")
    save(pick_ring(), star + "pick_ring.png")
    save(main_backdrop(), star + "main_bg.png")
    save(clock_face(), star + "clock.png")
    save(button(280, 84, (240, 170, 40)), star + "btn_gold.png")
    save(button(280, 84, (200, 130, 20)), star + "btn_gold_p.png")
    save(button(280, 84, (80, 130, 230)), star + "btn_blue.png")
    save(button(280, 84, (50, 95, 190)), star + "btn_blue_p.png")


if __name__ == "__main__":
    main()
