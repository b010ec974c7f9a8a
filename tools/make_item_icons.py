#!/usr/bin/python3
"""Writes the item icons under assets/CUI/game/ImageView/Stop/: what the item
table, the prize wheels and the login rewards name for dollars, gold bricks,
medkits, grenades, the eight battle props and ammunition.

Every icon is 64 x 64 (the size the layouts place them at; screens that want
them larger scale the widget):
- cash.png, cash_1.png, cash_2.png, cash_3.png: one banknote, two, a banded
  bundle, a heap of bundles;
- gold.png, gold_1.png, gold_2.png, gold_3.png: one gold brick, two, a
  pyramid of three, a heap;
- Clip.png (an ammunition clip) and bullet.png (its battle picture).

Drawn at four times the size and scaled down, so edges are smooth. No clock,
no randomness: a re-run writes the same files. The medkit (box.png), the
grenade (grenade_1.png) and the props' icons (Arrow*.png) are
tools/make_shop_assets.py's. Debian's /usr/bin/python3 with
python3-pil; the digits use fonts-wqy-microhei.
"""
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
STOP = "CUI/game/ImageView/Stop/"
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
S = 4  # supersampling
SIZE = 64

GREEN, GREEN_D, GREEN_L = (74, 160, 84), (28, 92, 40), (176, 226, 168)
GOLD, GOLD_D, GOLD_L = (240, 190, 60), (150, 100, 20), (255, 240, 170)
WHITE = (255, 255, 255)
OUTLINE = (30, 24, 20)


def font(px):
    return ImageFont.truetype(FONT_FILE, px * S)


def canvas():
    img = Image.new("RGBA", (SIZE * S, SIZE * S), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def save(img, name):
    path = os.path.join(ROOT, STOP + name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.resize((SIZE, SIZE), Image.LANCZOS).save(path, "PNG", optimize=True)


def k(*v):
    """Icon units (0..64) to canvas pixels."""
    return tuple(int(round(x * S)) for x in v)


def shadow(d, cx, cy, w, h):
    d.ellipse(k(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), fill=(0, 0, 0, 80))


def label(d, text, cx, cy, px, fill=WHITE, stroke=OUTLINE):
    d.text(k(cx, cy), text, font=font(px), fill=fill, anchor="mm", stroke_width=max(1, px // 6) * S,
           stroke_fill=stroke)


# --- dollars --------------------------------------------------------------------------

def note(d, x, y, w=40, h=22, tilt=0):
    pts = [(x, y + tilt), (x + w, y), (x + w, y + h - tilt), (x, y + h)]
    d.polygon([k(*p) for p in pts], fill=GREEN, outline=GREEN_D)
    d.line([k(*pts[0]), k(*pts[1]), k(*pts[2]), k(*pts[3]), k(*pts[0])], fill=GREEN_D, width=2 * S)
    d.rectangle(k(x + 4, y + 4, x + w - 4, y + h - 4), outline=GREEN_L, width=S)
    cx, cy = x + w / 2, y + h / 2
    d.ellipse(k(cx - 6, cy - 6, cx + 6, cy + 6), fill=GREEN_L, outline=GREEN_D, width=S)
    d.text(k(cx, cy), "$", font=font(10), fill=GREEN_D, anchor="mm")


def bundle(d, x, y, w=40, h=22):
    for i in range(3, 0, -1):
        d.rectangle(k(x + i, y - i * 2, x + w + i, y + h - i * 2), fill=GREEN_D)
    note(d, x, y, w, h)
    d.rectangle(k(x + w / 2 - 5, y - 1, x + w / 2 + 5, y + h + 1), fill=(236, 214, 150), outline=(120, 90, 40))


def cash_icons():
    img, d = canvas()
    shadow(d, 32, 50, 46, 8)
    note(d, 12, 20, 40, 24, 2)
    save(img, "cash.png")

    img, d = canvas()
    shadow(d, 32, 52, 50, 8)
    note(d, 6, 14, 40, 22, 2)
    note(d, 18, 26, 40, 22, -2)
    save(img, "cash_1.png")

    img, d = canvas()
    shadow(d, 32, 52, 52, 9)
    bundle(d, 12, 24, 40, 22)
    save(img, "cash_2.png")

    img, d = canvas()
    shadow(d, 32, 54, 58, 10)
    bundle(d, 4, 32, 34, 18)
    bundle(d, 26, 32, 34, 18)
    bundle(d, 15, 14, 34, 18)
    save(img, "cash_3.png")


# --- gold bricks -------------------------------------------------------------------------

def brick(d, x, y, w=30, h=16):
    top = [(x + 5, y), (x + w - 5, y), (x + w, y + h * 0.45), (x, y + h * 0.45)]
    front = [(x, y + h * 0.45), (x + w, y + h * 0.45), (x + w, y + h), (x, y + h)]
    d.polygon([k(*p) for p in front], fill=GOLD, outline=GOLD_D)
    d.polygon([k(*p) for p in top], fill=GOLD_L, outline=GOLD_D)
    d.line(k(x + 3, y + h * 0.6, x + w * 0.5, y + h * 0.6), fill=(255, 250, 220), width=S)


def gold_icons():
    img, d = canvas()
    shadow(d, 32, 48, 44, 8)
    brick(d, 12, 24, 40, 22)
    save(img, "gold.png")

    img, d = canvas()
    shadow(d, 32, 50, 52, 8)
    brick(d, 4, 30, 30, 17)
    brick(d, 30, 30, 30, 17)
    save(img, "gold_1.png")

    img, d = canvas()
    shadow(d, 32, 52, 56, 9)
    brick(d, 4, 34, 28, 16)
    brick(d, 32, 34, 28, 16)
    brick(d, 18, 20, 28, 16)
    save(img, "gold_2.png")

    img, d = canvas()
    shadow(d, 32, 55, 60, 10)
    for x, y in ((2, 40), (22, 40), (42, 40), (12, 28), (32, 28), (22, 16)):
        brick(d, x, y, 20, 12)
    d.polygon([k(28, 4), k(30, 10), k(36, 10), k(31, 13), k(33, 19), k(28, 15), k(23, 19), k(25, 13), k(20, 10),
               k(26, 10)], fill=(255, 255, 230))
    save(img, "gold_3.png")


# --- consumables ---------------------------------------------------------------------------




def bullet_shape(d, x, y, w, h, fill=(220, 170, 60)):
    d.rectangle(k(x, y + h * 0.35, x + w, y + h), fill=fill, outline=OUTLINE, width=S)
    d.pieslice(k(x, y - h * 0.05, x + w, y + h * 0.75), 180, 360, fill=(200, 110, 50), outline=OUTLINE, width=S)



def ammunition():
    img, d = canvas()
    shadow(d, 32, 57, 34, 6)
    d.polygon([k(20, 16), k(42, 16), k(46, 54), k(24, 54)], fill=(80, 84, 92), outline=(30, 30, 34))
    d.rectangle(k(22, 8, 40, 18), fill=(60, 62, 70), outline=(30, 30, 34), width=S)
    for x in (25, 31, 37):
        bullet_shape(d, x - 2, 2, 5, 12)
    d.line(k(24, 26, 42, 26), fill=(150, 154, 162), width=2 * S)
    save(img, "Clip.png")

    img, d = canvas()
    bullet_shape(d, 24, 8, 16, 46)
    d.rectangle(k(24, 48, 40, 54), fill=(160, 120, 40), outline=OUTLINE, width=S)
    save(img, "bullet.png")


def main():
    cash_icons()
    gold_icons()
    ammunition()


if __name__ == "__main__":
    main()
