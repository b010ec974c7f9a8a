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
- box.png (medkit), grenade_1.png;
- the props: Arrow_7.png unlimited bullets, Arrow_4.png no reload, Arrow_5.png
  armour-piercing rounds, Arrow_6.png damage up, Arrow.png fire rate up,
  Arrow_1.png double money, Arrow_2.png double experience, Arrow_3.png double
  critical hits;
- Clip.png (an ammunition clip) and bullet.png (its battle picture).

Drawn at four times the size and scaled down, so edges are smooth. No clock,
no randomness: a re-run writes the same files. Debian's /usr/bin/python3 with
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

def medkit():
    img, d = canvas()
    shadow(d, 32, 54, 50, 8)
    d.rounded_rectangle(k(22, 8, 42, 18), 3 * S, outline=(90, 90, 100), width=3 * S)
    d.rounded_rectangle(k(8, 14, 56, 52), 6 * S, fill=(245, 245, 240), outline=(120, 120, 130), width=2 * S)
    d.rectangle(k(8, 24, 56, 28), fill=(220, 220, 215))
    d.rectangle(k(27, 22, 37, 48), fill=(220, 40, 40))
    d.rectangle(k(19, 30, 45, 40), fill=(220, 40, 40))
    save(img, "box.png")


def grenade():
    img, d = canvas()
    shadow(d, 32, 56, 36, 7)
    d.ellipse(k(14, 18, 50, 56), fill=(78, 104, 52), outline=(34, 48, 22), width=2 * S)
    for x in (22, 32, 42):
        d.line(k(x, 22, x, 52), fill=(50, 70, 32), width=2 * S)
    d.line(k(16, 37, 48, 37), fill=(50, 70, 32), width=2 * S)
    d.rectangle(k(25, 10, 39, 20), fill=(150, 150, 160), outline=(70, 70, 80), width=S)
    d.polygon([k(38, 12), k(54, 8), k(56, 14), k(40, 18)], fill=(170, 170, 180), outline=(70, 70, 80))
    d.ellipse(k(18, 4, 28, 14), outline=(200, 200, 210), width=2 * S)
    d.ellipse(k(22, 26, 30, 32), fill=(130, 160, 100))
    save(img, "grenade_1.png")


# --- the battle props ----------------------------------------------------------------------------

def prop_badge(colour):
    """A rounded badge all props share, in the prop's colour."""
    img, d = canvas()
    d.rounded_rectangle(k(4, 4, 60, 60), 12 * S, fill=tuple(int(c * 0.45) for c in colour), outline=colour,
                        width=3 * S)
    shine = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(shine).rounded_rectangle(k(8, 8, 56, 30), 10 * S, fill=(255, 255, 255, 40))
    img.alpha_composite(shine)
    return img, ImageDraw.Draw(img)


def bullet_shape(d, x, y, w, h, fill=(220, 170, 60)):
    d.rectangle(k(x, y + h * 0.35, x + w, y + h), fill=fill, outline=OUTLINE, width=S)
    d.pieslice(k(x, y - h * 0.05, x + w, y + h * 0.75), 180, 360, fill=(200, 110, 50), outline=OUTLINE, width=S)


def props():
    img, d = prop_badge((90, 170, 240))  # unlimited bullets
    bullet_shape(d, 26, 10, 12, 26)
    label(d, "∞", 32, 46, 20, (255, 240, 150))
    save(img, "Arrow_7.png")

    img, d = prop_badge((120, 200, 120))  # no reload
    d.rectangle(k(22, 14, 38, 48), fill=(70, 70, 80), outline=WHITE, width=S)
    for y in (20, 28, 36):
        d.line(k(25, y, 35, y), fill=(220, 170, 60), width=3 * S)
    d.arc(k(12, 12, 52, 52), 200, 520, fill=(255, 240, 150), width=3 * S)
    d.polygon([k(45, 20), k(53, 24), k(46, 30)], fill=(255, 240, 150))
    save(img, "Arrow_4.png")

    img, d = prop_badge((200, 140, 240))  # armour-piercing
    d.polygon([k(36, 14), k(52, 20), k(50, 40), k(36, 52), k(22, 40), k(20, 20)], fill=(130, 140, 160),
              outline=WHITE)
    d.line(k(8, 48, 56, 16), fill=(255, 220, 120), width=5 * S)
    d.polygon([k(56, 16), k(46, 16), k(52, 24)], fill=(255, 220, 120))
    save(img, "Arrow_5.png")

    img, d = prop_badge((240, 110, 70))  # damage +50 %
    d.polygon([k(32, 10), k(44, 30), k(38, 30), k(40, 50), k(24, 50), k(26, 30), k(20, 30)], fill=(255, 200, 80),
              outline=(120, 40, 20))
    label(d, "+50%", 32, 52, 11)
    save(img, "Arrow_6.png")

    img, d = prop_badge((250, 170, 50))  # fire rate +30 %
    d.polygon([k(36, 8), k(20, 34), k(31, 34), k(26, 56), k(46, 26), k(34, 26), k(40, 8)], fill=(255, 240, 120),
              outline=(140, 80, 10))
    save(img, "Arrow.png")

    img, d = prop_badge((80, 190, 100))  # double money
    d.ellipse(k(12, 14, 40, 42), fill=GOLD, outline=GOLD_D, width=2 * S)
    d.text(k(26, 28), "$", font=font(16), fill=GOLD_D, anchor="mm")
    label(d, "x2", 44, 44, 16, (255, 255, 200))
    save(img, "Arrow_1.png")

    img, d = prop_badge((90, 150, 250))  # double experience
    d.polygon([k(28, 8), k(33, 20), k(46, 20), k(36, 28), k(40, 41), k(28, 33), k(16, 41), k(20, 28), k(10, 20),
               k(23, 20)], fill=(255, 230, 100), outline=(150, 100, 20))
    label(d, "EXP", 26, 50, 10)
    label(d, "x2", 46, 44, 15, (255, 255, 200))
    save(img, "Arrow_2.png")

    img, d = prop_badge((230, 70, 80))  # double critical hits
    d.ellipse(k(12, 12, 40, 40), outline=(255, 230, 230), width=3 * S)
    d.line(k(26, 8, 26, 44), fill=(255, 230, 230), width=2 * S)
    d.line(k(8, 26, 44, 26), fill=(255, 230, 230), width=2 * S)
    d.ellipse(k(23, 23, 29, 29), fill=(255, 60, 60))
    label(d, "x2", 46, 46, 15, (255, 255, 200))
    save(img, "Arrow_3.png")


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
    medkit()
    grenade()
    props()
    ammunition()


if __name__ == "__main__":
    main()
