#!/usr/bin/python3
"""Writes the layouts and art of the reward screens: the prize machine
(CJ_Lottery.json), the missions (RW_Assignment.json), the combat record and
achievements (CJ_Achievement.json), the seven-day login reward
(DLPrompt.json with its day cell Award.json).

- Layouts hold every widget the screens look up, at the places their rules
  rely on: the prize machine's reel panel stands at (100, 120) on the screen,
  so a reel's end-of-spin burst at (reel x + 100, 295) lands on its row 4;
  the missions list's first row rests with its lower edge at y 370 and the
  achievements list's at y 292, the heights the lists page against.
- Art under CUI/game/reward/ (frames, buttons, tabs, lamps, plaques), the
  machine backgrounds CUI/game/ImageView/choujiangdi.png and choujiangdi2.png,
  the percent plate and check mark CUI/game/Button/button15.png and gou.png,
  the login cells' backgrounds CUI/game/ImageView/qita/ship_1..3.png and the
  achievement medals CUI/game/ImageView/chenjiu/*.png.
- The prize bursts CUI/CJ_Arma/special1..3.plist (dollars, gold bricks,
  everything else) with their particle pictures.

The top bar reuses the hub's pieces (tools/make_menu_assets.py), the item
icons are tools/make_item_icons.py's. Deterministic (no clock, no
randomness); Debian's /usr/bin/python3 with python3-pil and fonts-wqy-microhei.
"""
import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
ART = "CUI/game/reward/"
MENU = "CUI/game/menu/"
STOP = "CUI/game/ImageView/Stop/"
FONT = "微软雅黑"
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
NUMBER_FNT = "CUI/game/font/number.fnt"
BUTTON_FNT = "CUI/game/font/button.fnt"

GOLD = (236, 200, 110)
CREAM = (255, 240, 200, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 226, 120, 255)


def out(path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def save(img, path):
    img.save(out(path), "PNG", optimize=True)


def font(px):
    return ImageFont.truetype(FONT_FILE, px)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vertical(size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(top, bottom, y / max(1, h - 1)))
    return img


def rounded(size, radius, fill, border=None, bw=3, shade=True, top=None):
    """A rounded box; with `top` the fill runs from `top` down to `fill`."""
    w, h = size
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=255)
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    if border:
        img.paste(Image.new("RGBA", size, border), (0, 0), mask)
    inner = Image.new("L", size, 0)
    ImageDraw.Draw(inner).rounded_rectangle((bw, bw, w - 1 - bw, h - 1 - bw), max(1, radius - bw), fill=255)
    body = vertical(size, top or fill, fill) if top else Image.new("RGBA", size, fill)
    img.paste(body, (0, 0), inner if border else mask)
    if shade:
        glow = Image.new("RGBA", size, (0, 0, 0, 0))
        ImageDraw.Draw(glow).rounded_rectangle((bw + 2, bw + 2, w - 3 - bw, h // 2), max(1, radius - bw - 2),
                                               fill=(255, 255, 255, 36))
        img = Image.alpha_composite(img, glow)
    return img


def over(base, top, at=(0, 0)):
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    layer.paste(top, at, top)
    return Image.alpha_composite(base, layer)


def write(img, xy, text, px, fill=(255, 255, 255), anchor="mm", stroke=0, stroke_fill=(0, 0, 0)):
    d = ImageDraw.Draw(img)
    d.text(xy, text, font=font(px), fill=fill, anchor=anchor, stroke_width=stroke, stroke_fill=stroke_fill)


def button_pair(name, size, fill, border, radius=18):
    save(rounded(size, radius, fill, border, 4, top=mix(fill, (255, 255, 255), 0.25)), ART + name + ".png")
    save(rounded(size, radius, mix(fill, (0, 0, 0), 0.3), border, 4, shade=False), ART + name + "_p.png")


# --- the prize machine ------------------------------------------------------------------

REEL_X = (90, 460, 795)
PANEL_W, PANEL_H = 885, 444
ROW4 = 175


def machine_background(path, base, strip, band, accent, banner):
    """The reels' backdrop: three drums, the win line across row 4."""
    img = vertical((PANEL_W, PANEL_H), mix(base, (0, 0, 0), 0.45), base)
    d = ImageDraw.Draw(img)
    for x in REEL_X:
        drum = Image.new("RGBA", (150, PANEL_H))
        dd = ImageDraw.Draw(drum)
        for i in range(150):
            t = abs(i - 75) / 75
            dd.line((i, 0, i, PANEL_H), fill=mix(strip, mix(strip, (0, 0, 0), 0.6), t ** 1.6))
        img.paste(drum, (x - 75, 0))
        d.rectangle((x - 77, 0, x - 75, PANEL_H), fill=mix(accent, (0, 0, 0), 0.3))
        d.rectangle((x + 75, 0, x + 77, PANEL_H), fill=mix(accent, (0, 0, 0), 0.3))
    # The win line: a lit band across row 4 with arrows at both ends.
    y = PANEL_H - ROW4
    glow = Image.new("RGBA", (PANEL_W, PANEL_H), (0, 0, 0, 0))
    ImageDraw.Draw(glow).rectangle((0, y - 60, PANEL_W, y + 60), fill=band + (70,))
    img = Image.alpha_composite(img, glow)
    d = ImageDraw.Draw(img)
    for yy in (y - 60, y + 58):
        d.rectangle((0, yy, PANEL_W, yy + 2), fill=accent)
    for x0, sgn in ((2, 1), (PANEL_W - 3, -1)):
        d.polygon([(x0, y - 18), (x0 + sgn * 22, y), (x0, y + 18)], fill=accent)
    # Shade towards the top and bottom edges, as on a drum.
    fade = Image.new("RGBA", (PANEL_W, PANEL_H), (0, 0, 0, 0))
    fd = ImageDraw.Draw(fade)
    for i in range(70):
        a = int(150 * (1 - i / 70) ** 2)
        fd.line((0, i, PANEL_W, i), fill=(0, 0, 0, a))
        fd.line((0, PANEL_H - 1 - i, PANEL_W, PANEL_H - 1 - i), fill=(0, 0, 0, a))
    img = Image.alpha_composite(img, fade)
    if banner:
        write(img, (PANEL_W / 2, 22), banner, 22, accent + (255,), stroke=2)
    save(img, path)


def machine_art():
    machine_background("CUI/game/ImageView/choujiangdi.png", (40, 46, 86), (236, 232, 220), (255, 214, 90),
                       (255, 200, 80), None)
    machine_background("CUI/game/ImageView/choujiangdi2.png", (110, 28, 30), (250, 238, 210), (255, 180, 60),
                       (255, 220, 110), None)
    # The cabinet round the reels.
    w, h = 1000, 470
    frame = rounded((w, h), 40, (120, 40, 40), (250, 214, 120), 8, shade=False, top=(180, 70, 60))
    hole = Image.new("L", (w, h), 0)
    ImageDraw.Draw(hole).rounded_rectangle((28, 22, 28 + PANEL_W + 8, 22 + PANEL_H + 4), 12, fill=255)
    frame.paste((0, 0, 0, 0), (0, 0), hole)
    d = ImageDraw.Draw(frame)
    d.rounded_rectangle((26, 20, 30 + PANEL_W + 8, 24 + PANEL_H + 4), 14, outline=(250, 214, 120), width=4)
    for x in range(60, w - 40, 70):
        d.ellipse((x - 5, h - 16, x + 5, h - 6), fill=(255, 240, 190))
    save(frame, ART + "machine.png")
    # The lamp columns left and right: dark bulbs, and the lit ones over them.
    for name, lit in (("lamp_off", False), ("lamp_on", True)):
        img = Image.new("RGBA", (40, 420), (0, 0, 0, 0))
        dd = ImageDraw.Draw(img)
        if not lit:
            dd.rounded_rectangle((2, 0, 37, 419), 16, fill=(70, 24, 24), outline=(250, 214, 120), width=3)
        for i in range(8):
            cy = 30 + i * 51
            if lit:
                halo = Image.new("RGBA", (40, 420), (0, 0, 0, 0))
                ImageDraw.Draw(halo).ellipse((2, cy - 18, 38, cy + 18), fill=(255, 230, 120, 110))
                img = Image.alpha_composite(img, halo.filter(ImageFilter.GaussianBlur(4)))
                dd = ImageDraw.Draw(img)
                dd.ellipse((10, cy - 10, 30, cy + 10), fill=(255, 246, 180), outline=(255, 200, 60), width=2)
            else:
                dd.ellipse((10, cy - 10, 30, cy + 10), fill=(110, 80, 60), outline=(60, 40, 30), width=2)
        save(img, ART + name + ".png")
    # The start buttons, the price sticker, the post-battle spin button and the tray.
    button_pair("btn_start", (210, 62), (60, 150, 70), (230, 250, 220))
    button_pair("btn_spin", (260, 76), (210, 90, 30), (255, 236, 170), 26)
    save(rounded((78, 32), 14, (40, 30, 20), (255, 214, 100), 3, shade=False), ART + "price_tag.png")
    tray = rounded((1000, 96), 30, (60, 22, 24), (250, 214, 120), 5, shade=False, top=(110, 40, 40))
    save(tray, ART + "tray.png")
    # What lights up while reels run: the frame of the win line.
    glow = Image.new("RGBA", (PANEL_W, 128), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.rounded_rectangle((2, 2, PANEL_W - 3, 125), 16, outline=(255, 250, 200, 255), width=5)
    glow = Image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(5)), glow)
    save(glow, ART + "win_frame.png")
    plaque = rounded((86, 30), 12, (40, 46, 70), (214, 190, 120), 2, shade=False)
    write(plaque, (43, 15), "商城", 18, (255, 236, 170))
    save(plaque, ART + "shop_plaque.png")


def particles():
    """The prize bursts: dollar sparks, gold sparks, stars."""
    def spark(path, colour, star=False):
        n = 48
        img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
        for y in range(n):
            for x in range(n):
                dx, dy = (x - n / 2 + 0.5) / (n / 2), (y - n / 2 + 0.5) / (n / 2)
                r = math.hypot(dx, dy)
                a = max(0.0, 1 - r) ** 1.6
                if star:
                    a = max(a, max(0.0, 1 - abs(dx) * 8) * max(0.0, 1 - abs(dy)) ** 2,
                            max(0.0, 1 - abs(dy) * 8) * max(0.0, 1 - abs(dx)) ** 2)
                img.putpixel((x, y), colour + (int(255 * min(1.0, a)),))
        save(img, path)

    spark("CUI/CJ_Arma/spark_cash.png", (170, 255, 150))
    spark("CUI/CJ_Arma/spark_gold.png", (255, 220, 110))
    spark("CUI/CJ_Arma/spark_star.png", (220, 235, 255), star=True)
    for kind, tex, start, end, what in (
            (1, "spark_cash.png", [150, 255, 140, 255], [40, 160, 60, 0], "dollars"),
            (2, "spark_gold.png", [255, 230, 120, 255], [240, 130, 30, 0], "gold bricks"),
            (3, "spark_star.png", [210, 230, 255, 255], [150, 120, 255, 0], "medkits, grenades and props")):
        doc = {
            "comment": f"The prize machine's burst when a reel stops on {what}.",
            "texture": "CUI/CJ_Arma/" + tex,
            "maxParticles": 200,
            "duration": 1,
            "emissionRate": 180,
            "mode": "gravity",
            "life": [1.0, 0.3],
            "angle": [90, 180],
            "speed": [110, 40],
            "gravity": [0, -80],
            "startSize": [30, 10],
            "endSize": [6, 3],
            "startSpin": [0, 90],
            "endSpin": [180, 90],
            "startColor": start,
            "startColorVar": [20, 20, 20, 0],
            "endColor": end,
            "positionVar": [30, 20],
            "blend": "additive",
        }
        with open(out(f"CUI/CJ_Arma/special{kind}.plist"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")


# --- missions, achievements, login ---------------------------------------------------------

def plate_and_check():
    plate = rounded((120, 48), 20, (30, 40, 64), (120, 160, 220), 3, top=(60, 80, 120))
    save(plate, "CUI/game/Button/button15.png")
    check = Image.new("RGBA", (60, 52), (0, 0, 0, 0))
    d = ImageDraw.Draw(check)
    d.line((6, 28, 22, 44, 54, 8), fill=(20, 60, 20), width=14, joint="curve")
    d.line((8, 28, 22, 42, 52, 9), fill=(100, 220, 90), width=9, joint="curve")
    save(check, "CUI/game/Button/gou.png")


def dialog_art():
    save(rounded((820, 520), 28, (30, 36, 56), (214, 190, 120), 6, shade=False, top=(46, 56, 84)),
         ART + "missions_bg.png")
    save(rounded((730, 92), 16, (44, 52, 78), (100, 112, 150), 2, top=(58, 68, 98)), ART + "row.png")
    save(rounded((910, 118), 18, (44, 52, 78), (100, 112, 150), 2, top=(58, 68, 98)), ART + "row_wide.png")
    button_pair("btn_claim", (120, 50), (220, 120, 30), (255, 236, 170), 20)
    button_pair("btn_big", (220, 70), (60, 150, 70), (230, 250, 220), 24)
    # The vertical slider's pieces (the slider turns a quarter in the layouts).
    save(rounded((380, 14), 7, (20, 24, 36), (90, 100, 130), 2, shade=False), ART + "slider_bar.png")
    save(rounded((380, 14), 7, (120, 150, 220), None, shade=False), ART + "slider_fill.png")
    ball = Image.new("RGBA", (30, 30), (0, 0, 0, 0))
    ImageDraw.Draw(ball).ellipse((1, 1, 28, 28), fill=(236, 210, 130), outline=(120, 90, 40), width=3)
    save(ball, ART + "slider_ball.png")
    # Missions' clipboard mark at the head of every row.
    clip = Image.new("RGBA", (56, 64), (0, 0, 0, 0))
    d = ImageDraw.Draw(clip)
    d.rounded_rectangle((4, 6, 52, 62), 6, fill=(190, 150, 100))
    d.rectangle((10, 14, 46, 56), fill=(250, 248, 240))
    d.rectangle((18, 0, 38, 12), fill=(120, 120, 130))
    for i in range(3):
        y = 24 + i * 11
        d.line((14, y, 18, y + 4, 24, y - 3), fill=(40, 150, 60), width=3)
        d.line((28, y, 42, y), fill=(90, 90, 90), width=3)
    save(clip, ART + "mission_mark.png")
    # The achievements screen: page frame, list frame, tabs, statistics plaques, grades.
    save(rounded((1040, 470), 26, (28, 34, 52), (214, 190, 120), 6, shade=False), ART + "page.png")
    save(rounded((940, 392), 16, (20, 24, 38), (80, 90, 120), 2, shade=False), ART + "list_frame.png")
    for name, fill, border in (("tab", (44, 52, 74), (120, 126, 150)), ("tab_on", (170, 110, 40), (255, 230, 160))):
        save(rounded((220, 58), 20, fill, border, 4, top=mix(fill, (255, 255, 255), 0.2)), ART + name + ".png")
    save(rounded((380, 430), 22, (36, 44, 68), (120, 130, 170), 3, shade=False, top=(52, 62, 94)),
         ART + "record_card.png")
    save(rounded((200, 64), 20, (120, 60, 30), (255, 214, 120), 3), ART + "level_plaque.png")
    save(rounded((300, 30), 12, (16, 18, 26), (140, 126, 90), 2, shade=False), ART + "exp_frame.png")
    save(rounded((290, 20), 9, (90, 200, 250), None, shade=False), ART + "exp_fill.png")
    save(rounded((560, 50), 16, (40, 48, 72), (100, 112, 150), 2), ART + "stat_plaque.png")
    save(rounded((580, 96), 18, (34, 40, 60), (100, 112, 150), 2, shade=False), ART + "grade_strip.png")
    for letter, colour in (("S", (250, 200, 60)), ("A", (240, 120, 60)), ("B", (90, 170, 240)),
                           ("C", (120, 200, 120)), ("D", (170, 170, 180))):
        img = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.ellipse((2, 2, 61, 61), fill=mix(colour, (0, 0, 0), 0.5), outline=colour, width=4)
        write(img, (32, 31), letter, 38, colour, stroke=2, stroke_fill=(30, 20, 10))
        save(img, ART + f"grade_{letter}.png")
    # Soldier emblem of the record card.
    emblem = Image.new("RGBA", (140, 140), (0, 0, 0, 0))
    d = ImageDraw.Draw(emblem)
    d.polygon([(70, 4), (134, 30), (124, 100), (70, 136), (16, 100), (6, 30)], fill=(60, 80, 60),
              outline=(214, 190, 120))
    for i in range(3):
        y = 50 + i * 22
        d.line((34, y, 70, y + 18, 106, y), fill=(255, 220, 120), width=8)
    save(emblem, ART + "emblem.png")
    # The login popup.
    save(rounded((900, 470), 30, (60, 30, 34), (250, 214, 120), 6, shade=False, top=(96, 44, 44)),
         ART + "login_bg.png")
    for i, fill in enumerate(((40, 80, 150), (120, 60, 160), (170, 90, 30)), start=1):
        card = rounded((120, 220), 18, fill, (255, 230, 160), 4, top=mix(fill, (255, 255, 255), 0.3))
        d = ImageDraw.Draw(card)
        d.ellipse((18, 62, 102, 146), fill=mix(fill, (0, 0, 0), 0.35))
        save(card, f"CUI/game/ImageView/qita/ship_{i}.png")


# The medals: family colour and emblem per file.
MEDALS = {
    # career kills: chevrons by rank
    "1.png": ("kills", 1), "2.png": ("kills", 2), "3.png": ("kills", 3), "4.png": ("kills", 4),
    "5.png": ("kills", 5), "12.png": ("kills", 6),
    # boss kills: a skull and stars
    "17.png": ("boss", 1), "6.png": ("boss", 2), "8.png": ("boss", 3), "10.png": ("boss", 4),
    # the prop medals, each with its prop's colour
    "7.png": ("prop", (90, 170, 240)), "14.png": ("prop", (120, 200, 120)), "18.png": ("prop", (200, 140, 240)),
    "13.png": ("prop", (240, 110, 70)), "15.png": ("prop", (250, 170, 50)), "16.png": ("prop", (80, 190, 100)),
    "9.png": ("prop", (90, 150, 250)), "11.png": ("prop", (230, 70, 80)),
}


def medal(family, value):
    S = 4
    n = 64 * S
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    ribbon = (180, 40, 50) if family == "kills" else (60, 60, 70) if family == "boss" else (40, 90, 160)
    d.polygon([(18 * S, 0), (30 * S, 0), (36 * S, 26 * S), (24 * S, 26 * S)], fill=ribbon)
    d.polygon([(46 * S, 0), (34 * S, 0), (28 * S, 26 * S), (40 * S, 26 * S)], fill=mix(ribbon, (255, 255, 255), 0.2))
    rim = (240, 200, 90) if family != "boss" else (200, 200, 210)
    body = (150, 100, 30) if family == "kills" else (70, 70, 84) if family == "boss" else mix(value, (0, 0, 0), 0.45)
    d.ellipse((8 * S, 14 * S, 56 * S, 62 * S), fill=rim)
    d.ellipse((12 * S, 18 * S, 52 * S, 58 * S), fill=body)
    cx, cy = 32 * S, 38 * S
    if family == "kills":
        for i in range(min(value, 3)):
            y = cy - 8 * S + i * 7 * S
            d.line((cx - 12 * S, y, cx, y + 7 * S, cx + 12 * S, y), fill=(255, 230, 140), width=4 * S)
        for i in range(max(0, value - 3)):
            x = cx + (i - (value - 4) / 2) * 9 * S
            d.regular_polygon((x, cy + 14 * S, 4 * S), 5, fill=(255, 250, 200))
    elif family == "boss":
        d.ellipse((cx - 11 * S, cy - 13 * S, cx + 11 * S, cy + 7 * S), fill=(240, 240, 230))
        d.rectangle((cx - 6 * S, cy + 4 * S, cx + 6 * S, cy + 11 * S), fill=(240, 240, 230))
        d.ellipse((cx - 8 * S, cy - 6 * S, cx - 2 * S, cy), fill=(40, 20, 20))
        d.ellipse((cx + 2 * S, cy - 6 * S, cx + 8 * S, cy), fill=(40, 20, 20))
        for i in range(value):
            x = cx + (i - (value - 1) / 2) * 8 * S
            d.regular_polygon((x, cy + 16 * S, 3.5 * S), 5, fill=(255, 220, 120))
    else:
        d.regular_polygon((cx, cy, 15 * S), 6, fill=value, outline=(255, 250, 220))
        d.regular_polygon((cx, cy, 7 * S), 5, fill=(255, 250, 220))
    return img.resize((64, 64), Image.LANCZOS)


def medals():
    for name, (family, value) in MEDALS.items():
        save(medal(family, value), "CUI/game/ImageView/chenjiu/" + name)


# --- layouts -------------------------------------------------------------------------------------

def node(kind, name, pos, anchor=(0.5, 0.5), children=None, **fields):
    n = {"type": kind, "name": name, "position": list(pos), "anchor": list(anchor)}
    n.update(fields)
    if children:
        n["children"] = children
    return n


def text(name, words, pos, pt=22, colour=WHITE, anchor=(0.5, 0.5), **fields):
    return node("Text", name, pos, anchor, text=words, font=FONT, fontSize=pt, textColor=list(colour), **fields)


def bitmap(name, words, pos, fnt=BUTTON_FNT, anchor=(0.5, 0.5), **fields):
    return node("TextBMFont", name, pos, anchor, text=words, fnt=fnt, **fields)


def image(name, picture, pos, anchor=(0.5, 0.5), children=None, **fields):
    return node("ImageView", name, pos, anchor, children, image=picture, **fields)


def button(name, picture, pos, pressed=None, children=None, **fields):
    if pressed:
        fields["pressed"] = pressed
    return node("Button", name, pos, (0.5, 0.5), children, normal=picture, **fields)


def panel(name, pos, size, children=None, anchor=(0, 0), **fields):
    return node("Panel", name, pos, anchor, children, size=list(size), **fields)


def slider(name, pos):
    """A slider turned a quarter clockwise: 0 percent at its top."""
    return node("Slider", name, pos, bar=ART + "slider_bar.png", progressBar=ART + "slider_fill.png",
                ball=ART + "slider_ball.png", percent=0, rotation=90, size=[380, 14])


def top_bar(name, right_button, extra=()):
    """The hub's top bar: level, experience, dollars with "+", gold bricks, one button at the right."""
    return image(name, MENU + "topbar.png", (568, 602), children=[
        bitmap("LabelBMFont_01", "LV.1", (100, 50), NUMBER_FNT, anchor=(0, 0.5)),
        image("ImageView_01", MENU + "exp_frame.png", (188, 20), children=[
            node("LoadingBar", "LoadingBar_01", (88, 9), image=MENU + "exp_fill.png", percent=0)]),
        image("ImageView_02", MENU + "money_box.png", (430, 38), children=[
            image("Icon", MENU + "icon_dollar.png", (24, 23)), text("Label_01", "0", (110, 23), 24)]),
        button("Button_04", MENU + "btn_plus.png", (548, 38), MENU + "btn_plus_p.png", scale=0.5),
        image("ImageView_03", MENU + "money_box.png", (700, 38), children=[
            image("Icon", MENU + "icon_gold.png", (24, 23)), text("Label_01", "0", (110, 23), 24)]),
        button("Button_03", MENU + right_button + ".png", (1088, 38), MENU + right_button + "_p.png", scale=0.66),
        *extra,
    ])


def back_button(name):
    return button(name, MENU + "btn_close.png", (46, 602), MENU + "btn_close_p.png", scale=0.66, z=5)


def layout(path, children, comment, size=(1136, 640), anchor=None):
    root = {"type": "Panel", "name": "root", "size": list(size), "comment": comment, "children": children}
    if anchor:
        root["anchor"] = list(anchor)
    with open(out(path), "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def screen(children):
    """The window's "Panel": the whole screen, taking the touches the screen does not."""
    return panel("Panel", (568, 320), (1136, 640), children, anchor=(0.5, 0.5), touchEnabled=True)


def lottery_layout():
    # The cabinet stands at (68, 100); its reel panel at (32, 20) in it, so at (100, 120) on the screen.
    lamp = lambda name, x, lit: image(name, ART + "lamp_off.png", (x, 232), children=[
        image("Image_12_0", ART + "lamp_on.png", (20, 210), visible=lit)])
    machine = image("Image_3", ART + "machine.png", (68, 100), anchor=(0, 0), children=[
        image("luckBg", "CUI/game/ImageView/choujiangdi.png", (32, 20), anchor=(0, 0)),
        node("ScrollView", "ScrollView_179", (32, 20), (0, 0), size=[PANEL_W, PANEL_H], direction="vertical",
             innerSize=[PANEL_W, PANEL_H], bounce=False, inertia=False, touchEnabled=False),
        image("Image_35", STOP + "cash.png", (0, 0), visible=False, touchEnabled=False, scale=1.35, children=[
            text("Label_46", "x0", (32, 2), 16, (110, 50, 10, 255))]),
        lamp("Image_12", -6, True),
        lamp("Image_12_01", 1006, False),
    ])
    spinning = panel("Panel_7", (100, 231), (PANEL_W, 128), visible=False, children=[
        image("Image_frame", ART + "win_frame.png", (PANEL_W / 2, 64)),
        panel("Panel_8", (0, 0), (PANEL_W, 128), children=[
            text("Label_hint", "好运即将到来", (PANEL_W / 2, 64), 26, YELLOW)]),
    ])

    def start(name, x):
        return button(name, ART + "btn_start.png", (x, 48), ART + "btn_start_p.png", children=[
            text("Label_54", "免费获取", (105, 31), 26, WHITE),
            image("Image_55", ART + "price_tag.png", (188, 60), visible=False, children=[
                image("Icon", MENU + "icon_gold.png", (20, 16), scale=0.6),
                text("Label_54", "0", (52, 16), 20, YELLOW)]),
        ])

    def spin(name, x):
        return button(name, ART + "btn_spin.png", (x, 48), ART + "btn_spin_p.png", visible=False,
                      title="免费抽奖", titleFont=FONT, titleSize=30, children=[
                          text("Label_49", "", (130, 76), 18, YELLOW, visible=False)])

    xs = [x + 100 - 68 for x in REEL_X]
    tray = image("Image_50", ART + "tray.png", (568, 52), children=[
        start("Button_52", xs[0]), start("Button_52_0", xs[1]), start("Button_52_1", xs[2]),
        spin("Button_36", xs[0]), spin("Button_36_0", xs[1]), spin("Button_36_1", xs[2]),
    ])
    bar = top_bar("ImageView_01_0", "btn_shop", [image("ImageView_04", ART + "shop_plaque.png", (1010, 38))])
    layout("CUI/game/CJ_Lottery.json",
           [screen([machine, spinning, tray, bar, back_button("Button_Clear_0")])],
           "the prize machine: three reels, their start buttons, the post-battle spin button")


def missions_layout():
    # The list shows four rows of 100; its first row rests with its lower edge at y 370.
    row = panel("Panel", (0, 0), (740, 100), visible=False, children=[
        image("Image", ART + "row.png", (370, 50), children=[
            image("Image_tag", ART + "mission_mark.png", (48, 46), scale=0.8),
            text("Label_1", "", (96, 46), 21, WHITE, anchor=(0, 0.5)),
            text("Label_2", "奖励", (420, 46), 20, (200, 210, 230, 255)),
            image("Image", STOP + "cash.png", (480, 46), scale=0.7),
            text("Label_3", "0", (508, 46), 24, YELLOW, anchor=(0, 0.5)),
            image("Image_02", "CUI/game/Button/button15.png", (656, 46), children=[
                bitmap("BitmapLabel", "0%", (60, 24))]),
            button("Button_01", ART + "btn_claim.png", (656, 46), ART + "btn_claim_p.png", title="领取",
                   titleFont=FONT, titleSize=24),
        ]),
    ])
    dialog = image("Image_BG", ART + "missions_bg.png", (568, 300), children=[
        text("Label_title", "任务", (410, 490), 32, YELLOW),
        node("ScrollView", "ScrollView", (30, 30), (0, 0), size=[740, 400], direction="vertical",
             innerSize=[740, 1600], bounce=False),
    ])
    track = panel("Image_6", (942, 70), (30, 400), children=[slider("Slider_01", (15, 200))])
    layout("CUI/game/RW_Assignment.json",
           [screen([dialog, track, row,
                    button("Button_Clear", MENU + "btn_close.png", (958, 548), MENU + "btn_close_p.png",
                           scale=0.6)])],
           "the missions list over the hub")


def achievements_layout():
    tabs = panel("Image_1", (338, 500), (460, 60), children=[
        # Above its neighbour, so that the badge it carries is drawn over that tab.
        node("CheckBox", "CheckBox_01", (115, 30), background=ART + "tab.png", backgroundSelected=ART + "tab_on.png",
             z=1, children=[text("Label", "战绩", (110, 29), 28, CREAM),
                       # The claim badge belongs to this tab but stands on the achievements tab beside it.
                       image("Image", "CUI/emailNUM.png", (432, 48), visible=False, children=[
                           bitmap("BitmapLabel", "0", (15, 15))])]),
        node("CheckBox", "CheckBox_02", (345, 30), background=ART + "tab.png", backgroundSelected=ART + "tab_on.png",
             children=[text("Label", "成就", (110, 29), 28, CREAM)]),
    ])
    stats = []
    for i, caption in enumerate(("射击次数", "命中次数", "爆头次数", "连续爆头", "击杀僵尸")):
        stats.append(image(f"ImageView_{2963 + i}", ART + "stat_plaque.png", (720, 412 - 54 * i), children=[
            text("Label_name", caption, (24, 25), 22, (200, 210, 230, 255), anchor=(0, 0.5)),
            text("Label_01", "0", (536, 25), 24, YELLOW, anchor=(1, 0.5))]))
    grades = [image(f"Image_{490 + i}", ART + f"grade_{g}.png", (52 + 112 * i, 48), children=[
        text("Label", "0", (84, 32), 24, WHITE, anchor=(0, 0.5))]) for i, g in enumerate("SABCD")]
    record = panel("Panel_1", (0, 0), (1040, 470), children=[
        image("Image_414", ART + "record_card.png", (215, 235), children=[
            image("Image_emblem", ART + "emblem.png", (190, 250)),
            image("ImageView_01", ART + "level_plaque.png", (190, 370), children=[
                text("Label_01", "Lv1", (100, 32), 34, YELLOW)]),
            text("Label_exp", "经验", (190, 132), 20, (200, 210, 230, 255)),
            image("Image_210", ART + "exp_frame.png", (190, 96), children=[
                node("LoadingBar", "LoadingBar_2960", (150, 15), image=ART + "exp_fill.png", percent=0),
                text("Label_01", "0/0", (150, 15), 18, WHITE)]),
        ]),
        *stats,
        text("Label_grades", "战斗评级", (450, 136), 20, (200, 210, 230, 255), anchor=(0, 0.5)),
        image("Image_415", ART + "grade_strip.png", (730, 70), children=grades),
    ])
    # The list shows three rows of 126; its first row rests with its lower edge at y 292.
    achievements = panel("Panel_2", (0, 0), (1040, 470), visible=False, children=[
        text("Label_hint", "达成成就即可领取奖励", (520, 438), 22, (200, 210, 230, 255)),
        image("Image_2", ART + "list_frame.png", (20, 4), anchor=(0, 0), children=[
            node("ScrollView", "ListView", (8, 13), (0, 0), size=[920, 378], direction="vertical",
                 innerSize=[920, 378], bounce=False)]),
        panel("Image", (985, 14), (30, 380), children=[slider("Slider_01", (15, 190))]),
    ])
    row = panel("Panel_3", (0, 0), (920, 126), visible=False, children=[
        image("Image_bg", ART + "row_wide.png", (460, 63)),
        image("Image", "CUI/game/ImageView/chenjiu/1.png", (64, 63), scale=1.3),
        text("Label_1", "", (130, 84), 26, YELLOW, anchor=(0, 0.5)),
        text("Label_2", "", (130, 42), 20, WHITE, anchor=(0, 0.5)),
        image("Image01", STOP + "cash.png", (600, 63), scale=0.8),
        text("Label_3", "0", (632, 63), 26, YELLOW, anchor=(0, 0.5)),
        image("Image_02", "CUI/game/Button/button15.png", (810, 63), children=[
            bitmap("BitmapLabel", "0%", (60, 24))]),
        button("Button", ART + "btn_claim.png", (810, 63), ART + "btn_claim_p.png", title="领取", titleFont=FONT,
               titleSize=24),
    ])
    page = image("Image_2", ART + "page.png", (48, 23), anchor=(0, 0), children=[record, achievements, row])
    layout("CUI/game/CJ_Achievement.json",
           [screen([page, tabs, top_bar("ImageView_01", "btn_weapons"), back_button("Button_Clear")])],
           "the combat record and the achievements, behind two tabs")


def login_layouts():
    layout("CUI/game/DLPrompt.json", [screen([
        image("Image_bg", ART + "login_bg.png", (568, 318)),
        text("Label_title", "每日登录奖励", (568, 514), 34, YELLOW),
        text("Label_sub", "连续登录七天，每天都有好礼", (568, 470), 20, CREAM),
        node("ScrollView", "ScrollView", (193, 168), (0, 0), size=[750, 278], direction="horizontal",
             innerSize=[1050, 278], bounce=False),
        button("Button_75", ART + "btn_big.png", (568, 118), ART + "btn_big_p.png", title="领  取",
               titleFont=FONT, titleSize=30),
    ])], "the seven-day login reward over the hub")
    layout("CUI/game/Award.json", [
        panel("Panel", (60, 110), (120, 220), anchor=(0.5, 0.5), children=[
            image("Image", "CUI/game/ImageView/qita/ship_1.png", (60, 110), children=[
                image("Image_icon", STOP + "cash_2.png", (60, 114), scale=1.2)]),
            text("Label_day", "第1天", (60, 196), 22, (255, 214, 140, 255)),
            text("Label_mony", "", (60, 28), 17, WHITE),
        ]),
    ], "one day cell of the login reward's strip", size=(120, 220), anchor=(0.5, 0.5))


def main():
    machine_art()
    particles()
    plate_and_check()
    dialog_art()
    medals()
    lottery_layout()
    missions_layout()
    achievements_layout()
    login_layouts()


if __name__ == "__main__":
    main()
