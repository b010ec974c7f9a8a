#!/usr/bin/python3
"""Writes the art and layouts of the three screens where the player spends
his dollars and gold bricks: the weapons screen, the shop and the mercenary
screen with its cards.

- CUI/game/WQ_Weapons.json, Stop.json, YB_Mercenaries.json and Head.json with
  every widget the screens look up. Geometry the screens compute with: the
  weapons list's first cell stands at y 370 while the list is at its top
  (cells 110 high under a list whose top is at 480), the shop's at y 327
  (cells 90 high under a top at 417); the stat bars are 305 (weapons) and
  160 (cards) wide with the card rows 42 apart; the carousel is 1114 wide at
  x 0, the cards 546 wide, and the side arrows stand at its middle height.
- The screens' pictures under CUI/game/ImageView/wq/, Stop/ and head/, the
  two rest-button faces under CUI/game/Button/, the prop icons (items 5 to
  12) and the owned-props strip pictures, the partners' card pictures.
- Particles/fire.plist (the stat-bar fronts) and CUI/CJ_Arma/SetterLiter.plist
  (a new star's burst), with their particle pictures.

The top bar reuses the hub's pieces (CUI/game/menu/). Deterministic: fixed
seeds, no clock. Run with Debian's /usr/bin/python3 and python3-pil; files
are rewritten.
"""
import json
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_menu_assets as hub  # noqa: E402
from make_menu_assets import button, image, layout, mix, out, panel, rounded, save, text  # noqa: E402

WQ = "CUI/game/ImageView/wq/"
STOP = "CUI/game/ImageView/Stop/"
HEAD = "CUI/game/ImageView/head/"
BTN = "CUI/game/Button/"
MENU = hub.MENU
GOLD = hub.GOLD
WHITE = hub.WHITE
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
BMF = "CUI/game/font/button.fnt"

STEEL = (38, 44, 58)
EDGE = (214, 190, 120)


def font(size):
    return ImageFont.truetype(FONT_FILE, size)


def blank(size):
    return Image.new("RGBA", size, (0, 0, 0, 0))


def write_text(img, xy, s, size, fill, anchor="mm", stroke=0, stroke_fill=(0, 0, 0)):
    d = ImageDraw.Draw(img)
    d.text(xy, s, font=font(size), fill=fill, anchor=anchor, stroke_width=stroke, stroke_fill=stroke_fill)


def vgradient(size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(top, bottom, y / max(1, h - 1)))
    return img


def framed(size, top, bottom, border=EDGE, radius=14, bw=3, alpha=235):
    """A rounded box filled with a vertical gradient and a border."""
    w, h = size
    mask = blank(size)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=(255, 255, 255, 255))
    fill = vgradient(size, top + (alpha,), bottom + (alpha,))
    img = blank(size)
    img.paste(fill, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius, outline=border + (255,), width=bw)
    # A faint shine over the upper third, blended over the fill.
    shine = blank(size)
    ImageDraw.Draw(shine).rounded_rectangle((bw + 1, bw + 1, w - 2 - bw, h // 3), max(1, radius - bw),
                                            fill=(255, 255, 255, 18))
    return Image.alpha_composite(img, shine)


def bar_fill(size, c1, c2):
    """A loading-bar fill: a rounded strip with a lighter top half."""
    w, h = size
    img = blank(size)
    d = ImageDraw.Draw(img)
    for x in range(w):
        d.line((x, 0, x, h), fill=mix(c1, c2, x / max(1, w - 1)) + (255,))
    mask = blank(size)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), h // 2, fill=(255, 255, 255, 255))
    out_img = blank(size)
    out_img.paste(img, (0, 0), mask)
    shine = blank(size)
    ImageDraw.Draw(shine).rounded_rectangle((2, 1, w - 3, h // 2 - 1), max(1, h // 4), fill=(255, 255, 255, 70))
    return Image.alpha_composite(out_img, shine)


def backdrop(path, seed, top, bottom, motif):
    rng = random.Random(seed)
    w, h = 1136, 640
    img = vgradient((w, h), top, bottom).convert("RGB")
    d = ImageDraw.Draw(img)
    # Brushed metal or plank grain.
    for _ in range(900):
        y = rng.randint(0, h)
        x = rng.randint(-200, w)
        length = rng.randint(60, 320)
        shade = rng.randint(-14, 14)
        base = mix(top, bottom, y / h)
        c = tuple(max(0, min(255, v + shade)) for v in base)
        d.line((x, y, x + length, y), fill=c, width=1)
    motif(d, rng, w, h)
    img = img.filter(ImageFilter.GaussianBlur(0.6))
    # Darker corners keep the eye on the middle.
    vignette = blank((w, h))
    vd = ImageDraw.Draw(vignette)
    for k in range(40):
        a = int(4 * k)
        vd.rectangle((k * 6, k * 4, w - k * 6, h - k * 4), outline=(0, 0, 0, max(0, 160 - a)), width=6)
    img = Image.alpha_composite(img.convert("RGBA"), vignette.filter(ImageFilter.GaussianBlur(30)))
    save(img.convert("RGB"), path)


def armoury_motif(d, rng, w, h):
    # Pegboard holes and rack rails.
    for y in range(40, h, 48):
        for x in range(30, w, 48):
            d.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(20, 24, 30))
    for y in (150, 330, 510):
        d.rectangle((0, y, w, y + 10), fill=(70, 74, 84))
        d.line((0, y, w, y), fill=(120, 124, 134), width=2)


def shop_motif(d, rng, w, h):
    # Stacked crates behind the counter.
    for _ in range(26):
        x, y = rng.randint(-40, w), rng.randint(60, h - 60)
        s = rng.randint(70, 140)
        c = (rng.randint(80, 110), rng.randint(60, 80), rng.randint(36, 50))
        d.rectangle((x, y, x + s, y + s * 0.7), fill=c, outline=(40, 28, 18), width=3)
        d.line((x, y, x + s, y + s * 0.7), fill=(50, 36, 22), width=3)
        d.line((x + s, y, x, y + s * 0.7), fill=(50, 36, 22), width=3)


def barracks_motif(d, rng, w, h):
    # Searchlight beams over a sandbag wall.
    for cx in (260, 880):
        d.polygon([(cx, h), (cx - 220, 0), (cx + 60, 0)], fill=(58, 64, 56))
    for row in range(3):
        y = 40 + row * 26
        for x in range(-30 + (row % 2) * 40, w, 80):
            d.rounded_rectangle((x, y, x + 76, y + 28), 12, fill=(120, 108, 80), outline=(70, 62, 44), width=2)


# --- shared pieces ------------------------------------------------------------------

def close_button():
    return button("Button_Clear", MENU + "btn_close.png", (46, 602), MENU + "btn_close_p.png", scale=0.66, z=20)


def top_bar(right_icon):
    return hub.top_bar_widget(right_icon, z=10)


def wide_button(path, colour, size=(170, 64)):
    save(framed(size, mix(colour, WHITE, 0.25), colour, (250, 236, 190), 18, 3, 255), path)
    save(framed(size, colour, mix(colour, (0, 0, 0), 0.35), (200, 180, 130), 18, 3, 255),
         path.replace(".png", "_p.png"))


def star_shape(size, fill, border, inner=0.45):
    img = blank((size, size))
    d = ImageDraw.Draw(img)
    c = (size - 1) / 2
    r = size / 2 - 2
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    d.polygon(pts, fill=fill, outline=border)
    d.line(pts + [pts[0]], fill=border, width=2)
    return img


def padlock_img(size, body=(210, 176, 70), shackle=(220, 222, 230)):
    w, h = size
    img = blank(size)
    d = ImageDraw.Draw(img)
    d.arc((w * 0.22, h * 0.04, w * 0.78, h * 0.62), 180, 360, fill=shackle, width=max(3, w // 9))
    d.line((w * 0.25, h * 0.33, w * 0.25, h * 0.48), fill=shackle, width=max(3, w // 9))
    d.line((w * 0.75, h * 0.33, w * 0.75, h * 0.48), fill=shackle, width=max(3, w // 9))
    d.rounded_rectangle((w * 0.1, h * 0.44, w * 0.9, h * 0.98), max(2, w // 10), fill=body, outline=(110, 84, 20),
                        width=2)
    d.ellipse((w * 0.43, h * 0.6, w * 0.57, h * 0.74), fill=(60, 44, 10))
    d.rectangle((w * 0.47, h * 0.7, w * 0.53, h * 0.86), fill=(60, 44, 10))
    return img


def stamp(size, words, colour, text_size):
    img = framed(size, mix(colour, WHITE, 0.2), colour, (255, 244, 210), 10, 3, 255)
    write_text(img, (size[0] / 2, size[1] / 2), words, text_size, (255, 255, 240), stroke=2,
               stroke_fill=mix(colour, (0, 0, 0), 0.5))
    return img


# --- the weapons screen -----------------------------------------------------------------

LEVEL_FILLS = [((70, 200, 90), (160, 240, 120)), ((60, 150, 230), (130, 210, 255)),
               ((160, 80, 220), (220, 150, 255)), ((240, 130, 40), (255, 210, 90))]


def weapons_art():
    backdrop(WQ + "wq_bg.jpg", 41, (46, 52, 62), (18, 20, 26), armoury_motif)
    save(framed((300, 540), (44, 52, 70), (22, 26, 36), EDGE, 16, 3), WQ + "list_frame.png")
    save(framed((400, 250), (56, 64, 84), (26, 30, 42), EDGE, 16, 3), WQ + "display.png")
    save(framed((270, 104), (50, 58, 76), (30, 34, 46), (120, 112, 90), 12, 2), WQ + "cell.png")
    glow = framed((270, 104), (90, 120, 60), (50, 80, 30), (250, 230, 120), 12, 4, 120)
    save(glow, WQ + "cell_sel.png")
    arrow = blank((22, 34))
    ImageDraw.Draw(arrow).polygon([(2, 2), (20, 17), (2, 32)], fill=(250, 230, 120, 255))
    save(arrow, WQ + "cell_arrow.png")
    save(blank((280, 110)), WQ + "cell_hit.png")
    save(padlock_img((34, 40)), WQ + "cell_lock.png")
    save(stamp((84, 30), "装备中", (60, 150, 70), 16), WQ + "equipped.png")
    save(framed((310, 22), (14, 16, 22), (24, 26, 34), (110, 104, 86), 10, 2, 255), WQ + "bar_bg.png")
    for k, (c1, c2) in enumerate(LEVEL_FILLS, start=1):
        save(bar_fill((305, 16), c1, c2), WQ + f"highlever_{k}.png")
    save(bar_fill((305, 16), (150, 150, 160), (220, 220, 230)), WQ + "bar_next.png")
    save(framed((220, 22), (14, 16, 22), (24, 26, 34), (110, 104, 86), 10, 2, 255), WQ + "heat_bg.png")
    save(bar_fill((214, 16), (230, 140, 40), (230, 40, 30)), WQ + "heat_fill.png")
    save(star_shape(32, (60, 62, 70, 255), (120, 120, 130, 255)), WQ + "star_1.png")
    save(star_shape(32, (255, 210, 60, 255), (170, 110, 10, 255)), WQ + "star.png")
    save(star_shape(32, (255, 120, 50, 255), (255, 240, 160, 255)), WQ + "star_3.png")
    save(star_shape(34, (255, 220, 90, 255), (150, 100, 20, 255)), WQ + "star_2.png")
    save(padlock_img((34, 40)), WQ + "Lock.png")
    save(stamp((110, 52), "满级", (200, 90, 30), 26), WQ + "top_level.png")
    for name, colour in (("btn_orange", (210, 120, 30)), ("btn_green", (60, 150, 70)), ("btn_blue", (50, 110, 180)),
                         ("btn_red", (180, 50, 40))):
        wide_button(WQ + name + ".png", colour)
    wide_button(WQ + "btn_cool.png", (50, 130, 190), (86, 38))
    for name, draw in (("clip", clip_icon), ("reserve", reserve_icon)):
        img = blank((32, 32))
        draw(ImageDraw.Draw(img))
        save(img, WQ + name + "_icon.png")
    save(framed((760, 300), (40, 46, 62), (20, 24, 32), EDGE, 20, 4, 255), WQ + "slots_bg.png")
    save(framed((300, 40), (60, 30, 24), (36, 18, 14), (200, 120, 80), 12, 2), WQ + "note.png")
    save(framed((300, 200), (60, 70, 92), (30, 36, 50), (160, 150, 120), 14, 3), WQ + "slot.png")
    closed = framed((300, 200), (34, 36, 42), (20, 22, 26), (100, 100, 100), 14, 3)
    closed.alpha_composite(padlock_img((70, 84)), (115, 40))
    write_text(closed, (150, 168), "未开启", 22, (200, 200, 200))
    save(closed, WQ + "slot_closed.png")


def clip_icon(d):
    d.rectangle((10, 4, 22, 28), fill=(200, 200, 210), outline=(90, 90, 100))
    for y in (8, 14, 20):
        d.line((12, y, 20, y), fill=(120, 100, 40), width=2)


def reserve_icon(d):
    for k, x in enumerate((6, 14, 22)):
        d.rounded_rectangle((x, 8, x + 6, 28), 3, fill=(220, 180, 60), outline=(120, 90, 20))
        d.ellipse((x, 4, x + 6, 12), fill=(200, 120, 60))


def stat_row(name, title, y, bar_x=210, width=370, bar_bg="bar_bg.png", fill="highlever_1.png"):
    return panel(name, (750, y), (width, 36), children=[
        text("title", (30, 18), title, 22, (255, 236, 170, 255)),
        image("Image", WQ + bar_bg, (bar_x, 18), children=[
            {"type": "LoadingBar", "name": "ProgressBar_2", "image": WQ + "bar_next.png", "position": [155, 11],
             "anchor": [0.5, 0.5], "size": [305, 16], "percent": 0, "opacity": 150},
            {"type": "LoadingBar", "name": "ProgressBar_1", "image": WQ + fill, "position": [155, 11],
             "anchor": [0.5, 0.5], "size": [305, 16], "percent": 0},
        ]),
    ])


def sized(widget, size):
    widget["size"] = list(size)
    return widget


def price_button(name, normal, pos, caption, label, icon_name="Icon", children=None):
    kids = [text("caption", (85, 44), caption, 22, (255, 255, 255, 255)),
            image(icon_name, STOP + "cash.png", (56, 20), scale=0.42),
            text(label, (76, 20), "0", 20, (255, 240, 200, 255), anchor=(0, 0.5))]
    return button(name, WQ + normal + ".png", pos, WQ + normal + "_p.png", children=kids + (children or []))


def weapons_layout():
    display = image("Image_02", WQ + "display.png", (334, 300), anchor=(0, 0), children=[
        text("Label_08", (200, 230), "M92F", 26, (255, 230, 150, 255)),
        panel("Panel_01", (110, 184), (180, 32), z=6, children=[
            image(f"Image_{k}", WQ + "star_1.png", (18 + 36 * (k - 1), 16)) for k in range(1, 6)]),
        image("Image_05", WQ + "equipped.png", (350, 228)),
        image("Image_03", WQ + "clip_icon.png", (30, 26), children=[
            text("Label_01", (40, 16), "0", 20, anchor=(0, 0.5))]),
        image("Image_04", WQ + "reserve_icon.png", (230, 26), children=[
            text("Label_01", (40, 16), "0", 20, anchor=(0, 0.5))]),
        sized(text("Label_09", (200, -26), "", 18, (220, 220, 210, 255), hAlign="center"), (400, 44)),
    ])
    content = panel("Image_02", (0, 0), (1136, 564), children=[
        image("Image_01", WQ + "list_frame.png", (16, 12), anchor=(0, 0), children=[
            text("title", (150, 510), "武器库", 26, (255, 230, 150, 255)),
            # Cells 128 apart, the first two where the tutorial's holes on them stand.
            {"type": "ScrollView", "name": "ScrollView", "position": [10, 52], "anchor": [0, 0],
             "size": [280, 450], "direction": "vertical", "innerSize": [280, 1280], "bounce": False},
        ]),
        display,
        stat_row("Label_1", "伤害", 510),
        stat_row("Label_2", "精准", 468),
        stat_row("Label_3", "射速", 426),
        stat_row("Label_4", "换弹", 384),
        stat_row("Label_5", "暴击", 342),
        panel("Label_6", (750, 282), (370, 40), children=[
            text("title", (30, 20), "过热", 22, (255, 170, 120, 255)),
            image("Image_02", WQ + "heat_bg.png", (165, 20), children=[
                {"type": "LoadingBar", "name": "ProgressBar_01", "image": WQ + "heat_fill.png", "position": [110, 11],
                 "anchor": [0.5, 0.5], "size": [214, 16], "percent": 0}]),
            button("Button_05", WQ + "btn_cool.png", (330, 20), WQ + "btn_cool_p.png", title="冷却", titleFont=hub.FONT,
                   titleSize=20),
        ]),
        # The tutorial's holes lie on these places: upgrade at the top, equip (an owned gun's) under it,
        # unlock (a locked gun's) at the bottom.
        price_button("Button_01", "btn_orange", (932, 216), "升级", "Label_02"),
        button("Button_02", WQ + "btn_green.png", (935, 123), WQ + "btn_green_p.png", scale=1.1, children=[
            text("Label_01", (85, 32), "装备枪支", 24)]),
        # Under the gun it fills, clear of the hands and bubbles of the tutorial's steps on this screen.
        price_button("Button_03", "btn_blue", (470, 55), "弹药", "Label_02"),
        # Its price icon switches between dollars and gold bricks; the note tells the level for dollars.
        dict(price_button("Button_04", "btn_red", (929, 62), "解锁", "Label_02", icon_name="Image_02", children=[
            image("Image_03", WQ + "note.png", (85, 94), children=[
                text("Label_1", (150, 20), "", 20, (255, 210, 120, 255))])]), scale=1.1),
        image("Image_34", WQ + "top_level.png", (932, 216)),
    ])
    cell = panel("Panel_ScrollView", (0, 0), (280, 128), visible=False, children=[
        button("Button_01", WQ + "cell_hit.png", (140, 64)),
        image("ImageView_01", WQ + "cell.png", (140, 64), children=[
            image("ImageView_01", WQ + "cell_sel.png", (135, 52)),
            image("Image_4", WQ + "cell_arrow.png", (258, 52)),
            text("Label_01", (100, 16), "M92F", 20, (255, 240, 200, 255)),
        ]),
        image("Image_02", WQ + "cell_lock.png", (240, 79)),
        text("Label_20", (240, 43), "Lv.1", 20, (255, 120, 90, 255)),
        image("Image_13", WQ + "equipped.png", (52, 101), scale=0.8),
    ])
    slot = lambda name, x: image(name, WQ + "slot.png", (x, 140), children=[  # noqa: E731
        panel("Panel_58", (0, 0), (300, 200), children=[
            {"type": "TextBMFont", "name": "BitmapLabel_48", "position": [150, 28], "anchor": [0.5, 0.5],
             "text": "", "fnt": BMF}])])
    equip = panel("Panel_33", (0, -650), (1136, 640), backgroundColor=[0, 0, 0, 200], touchEnabled=True, z=30,
                  children=[
        text("title", (568, 560), "选择武器栏", 32, (255, 230, 150, 255)),
        image("Image_36", WQ + "slots_bg.png", (568, 370), children=[
            text("slot1", (200, 272), "武器栏 1", 22),
            text("slot2", (560, 272), "武器栏 2", 22),
            slot("Image_39", 200), slot("Image_39_0", 560),
            image("Image_47", WQ + "slot_closed.png", (560, 140)),
        ]),
        # Slot 1's button in the tutorial's hole on it; slot 2's lower, under that step's hint.
        panel("Image_37", (188, 105), (760, 90), children=[
            button("Button_42", WQ + "btn_green.png", (218, 66.5), WQ + "btn_green_p.png", title="放入",
                   titleFont=hub.FONT, titleSize=24),
            button("Button_43", WQ + "btn_orange.png", (560, -30), WQ + "btn_orange_p.png", children=[
                {"type": "TextBMFont", "name": "BitmapLabel_45", "position": [72, 32], "anchor": [0.5, 0.5],
                 "text": "开启", "fnt": BMF},
                image("Icon", "CUI/game/ImageView/Stop/gold.png", (122, 32), scale=0.4),
                text("price", (150, 32), "25", 20, (255, 240, 200, 255))]),
        ]),
        button("Button_35", MENU + "btn_close.png", (930, 506), MENU + "btn_close_p.png", scale=0.56, z=2),
    ])
    root = image("Panel", WQ + "wq_bg.jpg", (568, 320), children=[
        content, cell, equip, top_bar("btn_shop"), close_button()])
    layout("CUI/game/WQ_Weapons.json", root, "the weapons screen: gun list, gun display, stat bars, equip panel")


# --- the shop ----------------------------------------------------------------------------

def prop_icon(path, size, draw):
    img = blank((size, size))
    base = framed((size, size), (70, 80, 104), (32, 36, 50), (230, 200, 120), size // 5, 2, 255)
    img.alpha_composite(base)
    d = ImageDraw.Draw(img)
    draw(d, size)
    save(img, path)


def infinite_ammo(d, s):
    c = s / 2
    d.arc((s * 0.12, s * 0.3, c + 2, s * 0.7), 20, 340, fill=GOLD, width=max(2, s // 12))
    d.arc((c - 2, s * 0.3, s * 0.88, s * 0.7), 200, 160, fill=GOLD, width=max(2, s // 12))


def no_reload(d, s):
    d.rounded_rectangle((s * 0.28, s * 0.18, s * 0.56, s * 0.82), 3, fill=(190, 190, 200), outline=(80, 80, 90))
    d.line((s * 0.56, s * 0.55, s * 0.68, s * 0.72, s * 0.86, s * 0.3), fill=(90, 230, 90), width=max(2, s // 10))


def piercing(d, s):
    d.polygon([(s * 0.14, s * 0.5), (s * 0.58, s * 0.36), (s * 0.86, s * 0.5), (s * 0.58, s * 0.64)], fill=GOLD)
    for k in range(3):
        x = s * (0.2 + 0.18 * k)
        d.line((x, s * 0.2, x, s * 0.8), fill=(140, 150, 170), width=max(1, s // 20))


def damage(d, s):
    d.polygon([(s * 0.5, s * 0.12), (s * 0.62, s * 0.4), (s * 0.88, s * 0.44), (s * 0.66, s * 0.62),
               (s * 0.74, s * 0.9), (s * 0.5, s * 0.74), (s * 0.26, s * 0.9), (s * 0.34, s * 0.62),
               (s * 0.12, s * 0.44), (s * 0.38, s * 0.4)], fill=(240, 90, 40), outline=(255, 220, 120))


def fire_rate(d, s):
    for k in range(3):
        x = s * (0.2 + 0.2 * k)
        d.polygon([(x, s * 0.25), (x + s * 0.22, s * 0.5), (x, s * 0.75), (x + s * 0.08, s * 0.5)],
                  fill=(120, 210, 255))


def double_coin(d, s):
    for dx, dy in ((-0.1, 0.06), (0.08, -0.06)):
        cx, cy = s * (0.5 + dx), s * (0.5 + dy)
        r = s * 0.24
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=GOLD, outline=(150, 110, 20), width=2)
        d.text((cx, cy), "$", font=font(int(s * 0.3)), fill=(150, 110, 20), anchor="mm")


def double_exp(d, s):
    pts = []
    for i in range(10):
        r = s * (0.36 if i % 2 == 0 else 0.16)
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((s / 2 + r * math.cos(a), s / 2 + r * math.sin(a)))
    d.polygon(pts, fill=(120, 220, 255), outline=(240, 250, 255))
    d.text((s * 0.74, s * 0.8), "x2", font=font(int(s * 0.26)), fill=WHITE, anchor="mm")


def double_crit(d, s):
    c = s / 2
    d.ellipse((c - s * 0.3, c - s * 0.3, c + s * 0.3, c + s * 0.3), outline=(255, 80, 60), width=max(2, s // 16))
    d.line((c, s * 0.12, c, s * 0.36), fill=(255, 80, 60), width=2)
    d.line((c, s * 0.64, c, s * 0.88), fill=(255, 80, 60), width=2)
    d.line((s * 0.12, c, s * 0.36, c), fill=(255, 80, 60), width=2)
    d.line((s * 0.64, c, s * 0.88, c), fill=(255, 80, 60), width=2)
    d.text((s * 0.74, s * 0.8), "x2", font=font(int(s * 0.26)), fill=WHITE, anchor="mm")


# Item id: (icon of the shop and the item table, strip picture or None, drawing).
PROP_ICONS = {5: ("Arrow_7", None, infinite_ammo), 6: ("Arrow_4", None, no_reload), 7: ("Arrow_5", None, piercing),
              8: ("Arrow_6", "Arrow_14", damage), 9: ("Arrow", "Arrow_8", fire_rate),
              10: ("Arrow_1", "Arrow_9", double_coin), 11: ("Arrow_2", "Arrow_10", double_exp),
              12: ("Arrow_3", "Arrow_11", double_crit)}


def medkit(d, s):
    d.rounded_rectangle((s * 0.14, s * 0.28, s * 0.86, s * 0.84), 6, fill=(236, 236, 230), outline=(120, 120, 120),
                        width=2)
    d.rectangle((s * 0.38, s * 0.18, s * 0.62, s * 0.28), fill=(120, 120, 120))
    d.rectangle((s * 0.44, s * 0.38, s * 0.56, s * 0.74), fill=(210, 40, 40))
    d.rectangle((s * 0.32, s * 0.5, s * 0.68, s * 0.62), fill=(210, 40, 40))


def grenade(d, s):
    d.ellipse((s * 0.22, s * 0.3, s * 0.74, s * 0.86), fill=(70, 110, 50), outline=(30, 50, 20), width=2)
    for k in range(3):
        y = s * (0.44 + 0.12 * k)
        d.line((s * 0.26, y, s * 0.7, y), fill=(40, 70, 30), width=2)
    d.rectangle((s * 0.4, s * 0.18, s * 0.56, s * 0.32), fill=(150, 150, 160), outline=(80, 80, 90))
    d.arc((s * 0.5, s * 0.1, s * 0.8, s * 0.36), 180, 360, fill=(200, 200, 210), width=2)


def item_icon(path, draw, size=64):
    img = blank((size, size))
    draw(ImageDraw.Draw(img), size)
    save(img, path)


def shop_art():
    backdrop(STOP + "shop_bg.jpg", 53, (70, 52, 38), (24, 18, 14), shop_motif)
    # cash.png and gold.png are tools/make_item_icons.py's, with their bundles.
    for name, draw in (("box", medkit), ("grenade_1", grenade)):
        item_icon(STOP + name + ".png", draw)
    for icon, strip_pic, draw in PROP_ICONS.values():
        prop_icon(STOP + icon + ".png", 64, draw)
        if strip_pic:
            prop_icon(STOP + strip_pic + ".png", 44, draw)
    save(framed((1100, 548), (52, 44, 40), (26, 22, 20), EDGE, 22, 4), STOP + "shop_frame.png")
    save(framed((200, 56), (236, 190, 90), (180, 120, 40), (255, 240, 200), 14, 3, 255), STOP + "tab_on.png")
    save(framed((200, 56), (70, 64, 60), (40, 36, 34), (130, 120, 100), 14, 3, 255), STOP + "tab_off.png")
    save(framed((1060, 460), (30, 28, 30), (18, 16, 18), (110, 100, 80), 16, 2), STOP + "page_bg.png")
    save(framed((1000, 50), (60, 52, 46), (40, 34, 30), (130, 120, 100), 12, 2), STOP + "owned_bar.png")
    save(framed((970, 84), (66, 58, 52), (40, 34, 30), (150, 134, 100), 12, 2), STOP + "cell_bg.png")
    wide_button(STOP + "btn_buy.png", (60, 150, 70), (150, 60))
    lock = framed((190, 60), (40, 40, 46), (24, 24, 28), (110, 110, 120), 12, 2, 245)
    lock.alpha_composite(padlock_img((28, 34)), (14, 13))
    save(lock, STOP + "lock_overlay.png")
    save(stamp((140, 52), "已拥有", (150, 110, 40), 24), STOP + "bought.png")
    save(framed((40, 400), (40, 36, 34), (24, 22, 20), (120, 110, 90), 14, 2), STOP + "slider_frame.png")
    save(framed((360, 12), (20, 18, 18), (36, 32, 30), (100, 90, 70), 6, 1, 255), STOP + "slider_bar.png")
    save(bar_fill((360, 12), (180, 130, 50), (240, 200, 90)), STOP + "slider_fill.png")
    ball = blank((30, 30))
    d = ImageDraw.Draw(ball)
    d.ellipse((1, 1, 28, 28), fill=(240, 210, 120), outline=(120, 90, 30), width=3)
    d.ellipse((8, 6, 16, 12), fill=(255, 250, 220))
    save(ball, STOP + "slider_ball.png")


def shop_layout():
    tab_box = lambda name, x, caption: {  # noqa: E731
        "type": "CheckBox", "name": name, "position": [x, 32], "anchor": [0.5, 0.5],
        "background": STOP + "tab_on.png", "cross": STOP + "tab_off.png",
        "children": [text("caption", (100, 28), caption, 24, (255, 250, 235, 255))]}
    list_frame = lambda: panel("Image_02", (30, 5), (1000, 390), children=[  # noqa: E731
        {"type": "ScrollView", "name": "ScrollView", "position": [10, 10], "anchor": [0, 0], "size": [980, 370],
         "direction": "vertical", "innerSize": [980, 720], "bounce": False}])
    page1 = panel("Panel_1", (0, 0), (1060, 460), children=[
        image("Image_01", STOP + "owned_bar.png", (530, 430), children=[
            text("owned", (170, 25), "拥有", 22, (255, 230, 160, 255)),
            image("ImageView_01", STOP + "grenade_1.png", (360, 25), scale=0.6, children=[
                text("Label_01", (90, 32), "x0", 36, anchor=(0, 0.5))]),
            image("ImageView_03", STOP + "box.png", (640, 25), scale=0.6, children=[
                text("Label_01", (90, 32), "x0", 36, anchor=(0, 0.5))]),
        ]),
        list_frame(),
    ])
    page2 = panel("Panel_2", (0, 0), (1060, 460), children=[
        image("Image_01", STOP + "owned_bar.png", (530, 430), children=[
            text("owned", (110, 25), "拥有", 22, (255, 230, 160, 255)),
            {"type": "ScrollView", "name": "ScrollView", "position": [190, 0], "anchor": [0, 0], "size": [800, 50],
             "direction": "horizontal", "innerSize": [900, 50], "bounce": False}]),
        list_frame(),
    ])
    # A third page no tab turns to: the service-phone line.
    page3 = panel("Panel_3", (0, 0), (1060, 460), visible=False, children=[
        text("Label", (530, 30), "", 20, (220, 220, 220, 255))])
    frame = image("Image_bg", STOP + "shop_frame.png", (568, 286), children=[
        panel("Image_01", (0, 482), (1060, 64), children=[
            tab_box("CheckBox_01", 120, "补给"), tab_box("CheckBox_02", 330, "道具")]),
        image("Image_02", STOP + "page_bg.png", (530, 250), children=[page1, page2, page3]),
        image("Image_6", STOP + "slider_frame.png", (1080, 250), children=[
            {"type": "Slider", "name": "Slider_01", "position": [20, 200], "anchor": [0.5, 0.5], "rotation": 90,
             "bar": STOP + "slider_bar.png", "progressBar": STOP + "slider_fill.png",
             "ball": STOP + "slider_ball.png", "percent": 0}]),
    ])
    cell = panel("ScrollViewPanel", (0, 0), (980, 90), visible=False, children=[
        image("bg", STOP + "cell_bg.png", (490, 45)),
        button("Button", STOP + "btn_buy.png", (880, 45), STOP + "btn_buy_p.png", children=[
            image("Image", STOP + "gold.png", (42, 30), scale=0.5),
            text("Label_33", (70, 30), "0", 24, anchor=(0, 0.5))]),
        {"type": "ScrollView", "name": "ScrollView", "position": [20, 5], "anchor": [0, 0], "size": [700, 80],
         "direction": "horizontal", "innerSize": [700, 80], "bounce": False},
        panel("Panel", (0, 0), (980, 90), children=[
            image("Image", STOP + "Arrow.png", (60, 45)),
            text("Label_2", (120, 62), "", 24, (255, 230, 160, 255), anchor=(0, 0.5)),
            text("Label_1", (120, 28), "", 20, (230, 230, 220, 255), anchor=(0, 0.5)),
        ]),
        image("Image", STOP + "lock_overlay.png", (880, 45), children=[
            text("Label", (110, 30), "", 22, (255, 200, 120, 255))]),
        image("Image_02", STOP + "bought.png", (880, 45)),
    ])
    item = panel("ScrollViewPanelEx", (0, 0), (170, 80), visible=False, children=[
        image("Image", STOP + "grenade_1.png", (40, 40)),
        text("Label_1", (100, 40), "X1", 24, anchor=(0.5, 0.5)),
        text("Label_ADD", (156, 40), "+", 34, (255, 220, 120, 255)),
    ])
    strip = panel("ScrollViewPanelExx", (0, 0), (160, 50), visible=False, children=[
        image("Image", STOP + "Arrow_14.png", (30, 25)),
        text("Label", (64, 25), "x0", 22, anchor=(0, 0.5)),
    ])
    root = image("Panel", STOP + "shop_bg.jpg", (568, 320), children=[
        frame, cell, item, strip, top_bar("btn_weapons"), close_button()])
    layout("CUI/game/Stop.json", root, "the shop: two tabs of packs and props, the owned counts, the slider")


# --- the mercenary screen ------------------------------------------------------------------

# Partner portraits by picture name: skin, hair, uniform, whether a woman, a beret.
PORTRAITS = {
    "head": ((224, 180, 140), (60, 40, 30), (80, 96, 60), False, False),
    "head_4": ((236, 196, 164), (150, 60, 40), (200, 200, 210), True, False),
    "head_3": ((170, 120, 90), (30, 24, 20), (70, 70, 76), False, True),
    "head_2": ((240, 204, 170), (230, 190, 90), (90, 60, 110), True, True),
    "head_1": ((200, 150, 110), (90, 90, 90), (120, 90, 50), False, False),
}
FACES = {"man": "head", "woman": "head_4", "man_1": "head_3", "woman_1": "head_2", "man_2": "head_1"}


def bust(img, cx, cy, scale, look):
    skin, hair, uniform, woman, beret = look
    d = ImageDraw.Draw(img)
    s = scale
    # Shoulders and chest.
    neck = mix(skin, (0, 0, 0), 0.12)
    d.rectangle((cx - 18 * s, cy + 30 * s, cx + 18 * s, cy + 74 * s), fill=neck)
    d.rounded_rectangle((cx - 110 * s, cy + 66 * s, cx + 110 * s, cy + 230 * s), int(50 * s), fill=uniform)
    # The open collar and its lapels.
    d.polygon([(cx - 22 * s, cy + 66 * s), (cx, cy + 104 * s), (cx + 22 * s, cy + 66 * s)], fill=neck)
    lapel = mix(uniform, (0, 0, 0), 0.3)
    d.line((cx - 22 * s, cy + 66 * s, cx, cy + 104 * s), fill=lapel, width=max(2, int(6 * s)))
    d.line((cx + 22 * s, cy + 66 * s, cx, cy + 104 * s), fill=lapel, width=max(2, int(6 * s)))
    # Pockets and a badge.
    for side in (-1, 1):
        px = cx + side * 60 * s
        d.rectangle((px - 20 * s, cy + 130 * s, px + 20 * s, cy + 160 * s), outline=lapel, width=max(1, int(3 * s)))
    d.ellipse((cx + 44 * s, cy + 96 * s, cx + 60 * s, cy + 112 * s), fill=GOLD)
    if woman:
        d.ellipse((cx - 68 * s, cy - 70 * s, cx + 68 * s, cy + 80 * s), fill=hair)
    d.ellipse((cx - 52 * s, cy - 70 * s, cx + 52 * s, cy + 50 * s), fill=skin)
    # Eyes, brows, mouth.
    for side in (-1, 1):
        ex = cx + side * 20 * s
        d.ellipse((ex - 7 * s, cy - 16 * s, ex + 7 * s, cy - 6 * s), fill=WHITE)
        d.ellipse((ex - 3.5 * s, cy - 14 * s, ex + 3.5 * s, cy - 7 * s), fill=(40, 40, 50))
        d.line((ex - 10 * s, cy - 24 * s, ex + 10 * s, cy - 26 * s + side * 0), fill=hair, width=max(2, int(4 * s)))
    d.arc((cx - 16 * s, cy + 6 * s, cx + 16 * s, cy + 28 * s), 20, 160, fill=(140, 70, 60), width=max(2, int(3 * s)))
    if beret:
        d.ellipse((cx - 64 * s, cy - 96 * s, cx + 56 * s, cy - 40 * s), fill=mix(uniform, (0, 0, 0), 0.3))
        d.ellipse((cx + 20 * s, cy - 80 * s, cx + 36 * s, cy - 64 * s), fill=GOLD)
    elif not woman:
        d.chord((cx - 54 * s, cy - 76 * s, cx + 54 * s, cy - 10 * s), 180, 360, fill=hair)


def portraits():
    for name, look in PORTRAITS.items():
        rng = random.Random(name)
        card = framed((546, 373), mix(look[2], (30, 34, 44), 0.6), (16, 18, 24), EDGE, 22, 4, 255)
        d = ImageDraw.Draw(card)
        for _ in range(60):
            x, y = rng.randint(10, 170), rng.randint(10, 360)
            d.line((x, y, x + rng.randint(10, 60), y - rng.randint(10, 60)), fill=(255, 255, 255, 10), width=3)
        bust(card, 120, 150, 0.95, look)
        # The stat side is darker, under the rows.
        d.rounded_rectangle((282, 78, 540, 298), 14, fill=(0, 0, 0, 120))
        save(card, HEAD + name + ".png")
    for face, picture in FACES.items():
        img = blank((44, 44))
        ImageDraw.Draw(img).ellipse((0, 0, 43, 43), fill=(30, 34, 44, 255), outline=EDGE + (255,), width=2)
        inner = blank((44, 44))
        bust(inner, 22, 18, 0.2, PORTRAITS[picture])
        mask = blank((44, 44))
        ImageDraw.Draw(mask).ellipse((3, 3, 40, 40), fill=(255, 255, 255, 255))
        img.paste(inner, (0, 0), mask)
        save(img, HEAD + face + ".png")


def mercenary_art():
    backdrop(HEAD + "merc_bg.jpg", 67, (50, 56, 48), (18, 20, 16), barracks_motif)
    portraits()
    frame = blank((52, 52))
    ImageDraw.Draw(frame).ellipse((1, 1, 50, 50), outline=(255, 220, 90, 255), width=4)
    save(frame, HEAD + "Frame.png")
    save(stamp((150, 36), "出战中", (190, 60, 40), 22), HEAD + "war.png")
    save(stamp((150, 36), "休息中", (70, 90, 110), 22), HEAD + "Unlocked.png")
    save(stamp((150, 36), "未雇佣", (90, 90, 96), 22), HEAD + "hire.png")
    save(framed((160, 44), (60, 60, 70), (30, 30, 36), (180, 160, 110), 12, 2), HEAD + "strip.png")
    save(framed((200, 44), (120, 90, 40), (70, 50, 20), (255, 230, 150), 12, 2), HEAD + "name_plate.png")
    save(framed((300, 34), (30, 32, 40), (20, 22, 28), (90, 86, 76), 10, 1, 200), HEAD + "row.png")
    save(framed((164, 18), (14, 16, 22), (24, 26, 34), (110, 104, 86), 8, 2, 255), HEAD + "bar_bg.png")
    save(bar_fill((160, 14), (200, 200, 210), (255, 255, 255)), HEAD + "bar_base.png")
    save(bar_fill((160, 14), (150, 150, 160), (220, 220, 230)), HEAD + "bar_next.png")
    save(padlock_img((90, 108)), HEAD + "suo.png")
    shade = blank((64, 16))
    d = ImageDraw.Draw(shade)
    for x in range(64):
        d.line((x, 0, x, 16), fill=(0, 0, 0, int(200 * (1 - x / 63))))
    save(shade, HEAD + "shade.png")
    save(framed((220, 70), (210, 80, 60), (150, 40, 30), (255, 230, 200), 20, 3, 255), BTN + "Button_big.png")
    save(framed((220, 70), (80, 170, 80), (40, 110, 40), (230, 255, 220), 20, 3, 255), BTN + "Button14.png")
    wide_button(HEAD + "btn_lvup.png", (200, 130, 40), (240, 70))
    save(stamp((180, 60), "已满级", (200, 90, 30), 28), HEAD + "max_level.png")
    save(framed((420, 56), (40, 44, 56), (20, 22, 28), EDGE, 16, 2), HEAD + "note.png")
    save(framed((220, 34), (150, 40, 30), (100, 24, 18), (255, 200, 140), 10, 2, 235), HEAD + "ribbon.png")
    save(framed((130, 22), (14, 16, 22), (24, 26, 34), (110, 104, 86), 8, 2, 255), HEAD + "bar_row.png")


def head_layout():
    # A card beside the current one shows only its half next to the current
    # card (the left half on the right, the right half on the left), so each
    # text stands wholly in one half: the portrait, name, lock, hint and
    # description on the left, the status and the stat rows on the right. The
    # side arrows fall on the rows' middle band, between the titles and the
    # bars, so they never cover a bar. The left half's pieces end by x 241 and
    # the right half's start from x 273: a side card drawn at 0.7 beside the
    # current one shows x 241 to 546 on the left and 0 to 273 on the right.
    rows = []
    titles = ["生命", "命中", "爆头", "伤害", "射速"]
    for k in range(1, 6):
        y = 268 - 42 * (k - 1)
        rows.append(text(f"Label_title_{k}", (304, y), titles[k - 1], 20, (255, 236, 170, 255)))
        rows.append(panel(f"Image_{k}", (406, y - 11), (130, 22), children=[
            image("bar", HEAD + "bar_row.png", (65, 11)),
            {"type": "LoadingBar", "name": f"ProgressBar_{k}_1", "image": HEAD + "bar_next.png", "position": [65, 11],
             "anchor": [0.5, 0.5], "size": [124, 14], "percent": 0, "opacity": 150},
            {"type": "LoadingBar", "name": f"ProgressBar_{k}", "image": HEAD + "bar_base.png", "position": [65, 11],
             "anchor": [0.5, 0.5], "size": [124, 14], "percent": 0},
        ]))
    portrait = image("Image_head", HEAD + "head.png", (273, 186.5), children=[
        sized(text("Label", (124, 40), "", 18, (240, 236, 220, 255), hAlign="center"), (224, 52)),
        image("Image_name", HEAD + "name_plate.png", (120, 338), children=[
            text("Label_name", (100, 22), "", 24, (255, 250, 230, 255))]),
        image("Image_suo", HEAD + "suo.png", (120, 152)),
        image("Image_tiao", HEAD + "strip.png", (440, 338), children=[
            image("Image_zt", HEAD + "hire.png", (80, 22))]),
        image("Label_1", HEAD + "ribbon.png", (125, 92), children=[
            text("hint", (110, 17), "登录第2天免费获得", 18, (255, 220, 150, 255))]),
        *rows,
    ])
    doc = {"root": {"type": "Panel", "name": "root", "size": [546, 373], "comment": "a partner's card",
                    "children": [panel("Panel", (0, 0), (546, 373), children=[portrait])]}}
    with open(out("CUI/game/Head.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def mercenary_layout():
    root = image("Panel", HEAD + "merc_bg.jpg", (568, 320), children=[
        {"type": "ScrollView", "name": "ScrollView", "position": [0, 140], "anchor": [0, 0], "size": [1114, 373],
         "direction": "horizontal", "innerSize": [3298, 373], "bounce": False},
        panel("Panel_explain", (368, 24), (400, 64), children=[
            image("bg", HEAD + "note.png", (200, 32)),
            text("Label_84", (150, 32), "雇佣兵需要等级", 24, (255, 230, 160, 255)),
            text("Label_85", (300, 32), "3级", 26, (255, 140, 90, 255))]),
        panel("Panel_lock", (420, 34), (300, 56), children=[
            image("bg", HEAD + "note.png", (150, 28), scale=0.72),
            text("Label_lv", (70, 28), "5级", 24, (255, 140, 90, 255)),
            text("Label_note", (180, 28), "后可用美金雇佣", 20, (240, 230, 210, 255))]),
        # Where the tutorial's hire step points.
        button("Button_lvup", HEAD + "btn_lvup.png", (262, 52), HEAD + "btn_lvup_p.png", children=[
            image("Image_icon", WQ + "Lock.png", (34, 35)),
            text("Label_name", (136, 48), "解锁雇佣兵", 24),
            text("Label_mony", (100, 20), "0", 20, (255, 240, 200, 255), anchor=(0, 0.5)),
            # Placed by the code right after the price; the anchor keeps the picture clear of the digits.
            image("Image_icon1", STOP + "cash.png", (150, 20), anchor=(-0.3, 0.5), scale=0.4)]),
        button("Button_rest", BTN + "Button14.png", (720, 58), BTN + "Button14.png", children=[
            text("Label", (110, 35), "参战", 28)]),
        image("Image_lv", HEAD + "max_level.png", (262, 52), visible=False),
        top_bar("btn_shop"),
        close_button(),
    ])
    layout("CUI/game/YB_Mercenaries.json", root, "the mercenary screen: the card carousel and its two buttons")


# --- particles -----------------------------------------------------------------------------

def particles():
    spark = blank((32, 32))
    for r in range(16, 0, -1):
        a = int(255 * (1 - r / 16) ** 1.4)
        ImageDraw.Draw(spark).ellipse((16 - r, 16 - r, 16 + r, 16 + r), fill=(255, 200, 120, a))
    save(spark, "Particles/fire.png")
    fire = {"texture": "Particles/fire.png", "maxParticles": 60, "duration": -1, "emissionRate": 70,
            "mode": "gravity", "life": [0.45, 0.15], "angle": [90, 25], "speed": [40, 15], "gravity": [0, 60],
            "startSize": [18, 6], "endSize": [4, 2], "startColor": [255, 190, 70, 255],
            "startColorVar": [0, 30, 20, 0], "endColor": [255, 60, 20, 0], "positionVar": [3, 5],
            "blend": "additive"}
    with open(out("Particles/fire.plist"), "w") as f:
        json.dump(fire, f, indent=1)
        f.write("\n")
    star = star_shape(24, (255, 240, 170, 255), (255, 255, 255, 255))
    save(star, "CUI/CJ_Arma/SetterLiter.png")
    burst = {"texture": "CUI/CJ_Arma/SetterLiter.png", "maxParticles": 40, "duration": 0.5, "emissionRate": 80,
             "mode": "gravity", "life": [0.5, 0.2], "angle": [90, 180], "speed": [120, 40], "gravity": [0, -80],
             "startSize": [22, 8], "endSize": [4, 2], "startSpin": [0, 90], "endSpin": [180, 90],
             "startColor": [255, 230, 140, 255], "endColor": [255, 160, 40, 0], "blend": "additive"}
    with open(out("CUI/CJ_Arma/SetterLiter.plist"), "w") as f:
        json.dump(burst, f, indent=1)
        f.write("\n")


def main():
    weapons_art()
    weapons_layout()
    shop_art()
    shop_layout()
    mercenary_art()
    head_layout()
    mercenary_layout()
    particles()


if __name__ == "__main__":
    main()
