#!/usr/bin/env python3
"""Writes the battle HUD "CGame": its layout (CUI/game/PlayUI.json), its
pictures under CUI/game/ImageView/PlayUI/hud/, the end banner's bitmap fonts
(CUI/game/Font/wr_60.fnt for the success banner, wy_60.fnt for the failure
banner) and the red hurt splash models/playhurt.png.

Every widget the HUD looks up by name is in the layout. Pictures are drawn
with python3-pil at twice their size and reduced, so edges are smooth; the
output is the same on every run. The layout helpers are the pre-battle
screens' (tools/make_prebattle_layouts.py).

Usage: tools/make_hud_assets.py [--check]   (--check compares, writes nothing)
"""
import argparse
import io
import json
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_prebattle_layouts as pre  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
HUD = "CUI/game/ImageView/PlayUI/hud/"
SS = 2
GOLD = [255, 220, 120, 255]
WHITE = [255, 255, 255, 255]
GREY = [190, 195, 210, 255]

# --- pictures ----------------------------------------------------------------------------


def canvas(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def done(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def s(*v):
    return [x * SS for x in v]


def round_box(w, h, fill, outline, radius=10, width=3):
    img, d = canvas(w, h)
    d.rounded_rectangle(s(1, 1, w - 2, h - 2), radius=radius * SS, fill=fill, outline=outline, width=width * SS)
    return done(img, w, h)


def bar(w, h, top, bottom):
    img, d = canvas(w, h)
    for y in range(h * SS):
        t = y / (h * SS - 1)
        c = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        d.line([(0, y), (w * SS, y)], fill=c)
    mask, m = canvas(w, h)
    m.rounded_rectangle(s(0, 0, w - 1, h - 1), radius=h // 2 * SS, fill=(255, 255, 255, 255))
    img.putalpha(mask.split()[3])
    return done(img, w, h)


# The round buttons fit inside the tutorial's holes on them (160 for fire, 80
# for reload, grenade and medkit), so no hole cuts their rims.
FIRE, SMALL = 156, 78


def disc_button(size, fill, ring, draw_icon):
    img, d = canvas(size, size)
    d.ellipse(s(2, 2, size - 3, size - 3), fill=(0, 0, 0, 120))
    d.ellipse(s(4, 4, size - 5, size - 5), fill=fill, outline=ring, width=4 * SS)
    draw_icon(d, size * SS / 2, size * SS / 2, size * SS)
    return done(img, size, size)


def icon_fire(d, cx, cy, n):
    r = n * 0.26
    white = (255, 245, 230, 255)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=white, width=int(n * 0.04))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        d.line([cx + dx * r * 0.5, cy + dy * r * 0.5, cx + dx * r * 1.45, cy + dy * r * 1.45], fill=white,
               width=int(n * 0.045))
    d.ellipse([cx - n * 0.04, cy - n * 0.04, cx + n * 0.04, cy + n * 0.04], fill=white)


def icon_reload(d, cx, cy, n):
    r = n * 0.25
    white = (240, 250, 255, 255)
    w = int(n * 0.07)
    d.arc([cx - r, cy - r, cx + r, cy + r], 200, 340, fill=white, width=w)
    d.arc([cx - r, cy - r, cx + r, cy + r], 20, 160, fill=white, width=w)
    for a, turn in ((340, 1), (160, 1)):
        t = math.radians(a)
        px, py = cx + r * math.cos(t), cy + r * math.sin(t)
        k = n * 0.09
        tang = t + math.pi / 2 * turn
        d.polygon([(px + k * math.cos(tang), py + k * math.sin(tang)),
                   (px + k * math.cos(t), py + k * math.sin(t)),
                   (px - k * math.cos(t), py - k * math.sin(t))], fill=white)


def icon_grenade(d, cx, cy, n):
    body = (70, 110, 50, 255)
    d.ellipse([cx - n * 0.2, cy - n * 0.15, cx + n * 0.2, cy + n * 0.3], fill=body, outline=(20, 40, 15, 255),
              width=int(n * 0.02))
    for k in (-1, 0, 1):
        d.line([cx + k * n * 0.09, cy - n * 0.1, cx + k * n * 0.09, cy + n * 0.26], fill=(40, 70, 30, 255),
               width=int(n * 0.02))
    d.rectangle([cx - n * 0.08, cy - n * 0.27, cx + n * 0.08, cy - n * 0.14], fill=(150, 150, 150, 255))
    d.arc([cx + n * 0.02, cy - n * 0.36, cx + n * 0.2, cy - n * 0.18], 180, 90, fill=(220, 220, 220, 255),
          width=int(n * 0.025))


def icon_medkit(d, cx, cy, n):
    d.rounded_rectangle([cx - n * 0.25, cy - n * 0.19, cx + n * 0.25, cy + n * 0.22], radius=n * 0.05,
                        fill=(245, 245, 240, 255))
    red = (220, 30, 30, 255)
    d.rectangle([cx - n * 0.05, cy - n * 0.13, cx + n * 0.05, cy + n * 0.16], fill=red)
    d.rectangle([cx - n * 0.15, cy - n * 0.03, cx + n * 0.15, cy + n * 0.06], fill=red)


def icon_switch(d, cx, cy, n):
    white = (240, 245, 255, 255)
    w = int(n * 0.06)
    for sign in (-1, 1):
        y = cy + sign * n * 0.1
        x0, x1 = cx - n * 0.22, cx + n * 0.22
        d.line([x0, y, x1, y], fill=white, width=w)
        tip = x1 if sign < 0 else x0
        k = n * 0.1 * (1 if sign < 0 else -1)
        d.polygon([(tip + k * 0.6, y), (tip - k * 0.6, y - n * 0.08), (tip - k * 0.6, y + n * 0.08)], fill=white)


def icon_pause(d, cx, cy, n):
    white = (240, 245, 255, 255)
    for dx in (-0.11, 0.05):
        d.rounded_rectangle([cx + dx * n, cy - n * 0.2, cx + (dx + 0.07) * n, cy + n * 0.2], radius=n * 0.02,
                            fill=white)


def aim():
    n = 96
    img, d = canvas(n, n)
    c = n * SS / 2
    red = (255, 60, 40, 240)
    dark = (0, 0, 0, 150)
    for colour, width in ((dark, 6), (red, 3)):
        d.ellipse([c - 30 * SS, c - 30 * SS, c + 30 * SS, c + 30 * SS], outline=colour, width=width * SS)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            d.line([c + dx * 12 * SS, c + dy * 12 * SS, c + dx * 44 * SS, c + dy * 44 * SS], fill=colour,
                   width=width * SS)
    d.ellipse([c - 3 * SS, c - 3 * SS, c + 3 * SS, c + 3 * SS], fill=red)
    return done(img, n, n)


def ring():
    n = 110
    img, d = canvas(n, n)
    d.ellipse(s(4, 4, n - 5, n - 5), outline=(255, 255, 255, 90), width=4 * SS)
    return done(img, n, n)


def heart():
    n = 44
    img, d = canvas(n, n)
    red = (225, 40, 45, 255)
    d.ellipse(s(4, 6, 24, 26), fill=red)
    d.ellipse(s(20, 6, 40, 26), fill=red)
    d.polygon([(5 * SS, 20 * SS), (39 * SS, 20 * SS), (22 * SS, 40 * SS)], fill=red)
    d.ellipse(s(10, 10, 16, 16), fill=(255, 170, 170, 255))
    return done(img, n, n)


def shield():
    n = 44
    img, d = canvas(n, n)
    blue = (60, 140, 230, 255)
    d.polygon([(22 * SS, 3 * SS), (39 * SS, 9 * SS), (36 * SS, 28 * SS), (22 * SS, 41 * SS), (8 * SS, 28 * SS),
               (5 * SS, 9 * SS)], fill=blue, outline=(200, 230, 255, 255))
    d.line([22 * SS, 8 * SS, 22 * SS, 36 * SS], fill=(200, 230, 255, 255), width=2 * SS)
    return done(img, n, n)


def skull_bg():
    w, h = 180, 48
    img = round_box(w, h, (10, 14, 24, 190), (120, 130, 160, 255), 14, 2)
    d = ImageDraw.Draw(img)
    bone = (235, 230, 215, 255)
    d.ellipse([14, 8, 38, 32], fill=bone)
    d.rectangle([20, 28, 32, 40], fill=bone)
    d.ellipse([18, 16, 24, 22], fill=(20, 20, 20, 255))
    d.ellipse([28, 16, 34, 22], fill=(20, 20, 20, 255))
    return img


def clock_bg():
    w, h = 180, 48
    img = round_box(w, h, (10, 14, 24, 190), (120, 130, 160, 255), 14, 2)
    d = ImageDraw.Draw(img)
    d.ellipse([14, 8, 46, 40], outline=(240, 240, 250, 255), width=3)
    d.line([30, 24, 30, 13], fill=(240, 240, 250, 255), width=3)
    d.line([30, 24, 38, 28], fill=(240, 240, 250, 255), width=3)
    return img


def money_bg():
    w, h = 170, 44
    img = round_box(w, h, (10, 14, 24, 190), (160, 140, 70, 255), 14, 2)
    d = ImageDraw.Draw(img)
    d.ellipse([10, 7, 40, 37], fill=(250, 200, 60, 255), outline=(150, 100, 20, 255), width=2)
    d.text((20, 13), "$", fill=(120, 80, 10, 255))
    return img


# The weapon panel pulses to 1.15 times when the magazine runs low, as it does
# when the tutorial's hole (261 by 164) stands on it: at its largest it still
# fits the hole, clear of the hand below.
PANEL = (224, 112)


def weapon_panel():
    w, h = PANEL
    img = round_box(w, h, (14, 18, 30, 200), (110, 120, 150, 255), 14, 3)
    d = ImageDraw.Draw(img)
    d.line([w // 2, 14, w // 2, h - 14], fill=(80, 90, 120, 255), width=2)
    return img


def warning():
    w, h = 420, 84
    img, d = canvas(w, h)
    d.rounded_rectangle(s(2, 2, w - 3, h - 3), radius=12 * SS, fill=(120, 10, 10, 200), outline=(255, 70, 50, 255),
                        width=4 * SS)
    for x in range(-h, w, 34):
        d.polygon([((x) * SS, (h - 8) * SS), ((x + 16) * SS, (h - 8) * SS), ((x + 16 + 12) * SS, (h - 20) * SS),
                   ((x + 12) * SS, (h - 20) * SS)], fill=(255, 200, 40, 200))
    return done(img, w, h)


def hurt_splash():
    """A red rim around a clear middle, for the whole window."""
    w, h = 284, 160
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - w / 2) / (w / 2)
            dy = (y + 0.5 - h / 2) / (h / 2)
            r = math.sqrt(dx * dx * 0.9 + dy * dy)
            a = max(0.0, min(1.0, (r - 0.55) / 0.6))
            px[x, y] = (200, 10, 10, round(210 * a * a))
    return img.resize((1136, 640), Image.BILINEAR)


def pictures():
    red, red_ring = (200, 40, 35, 235), (255, 170, 140, 255)
    blue, blue_ring = (40, 90, 170, 230), (160, 200, 255, 255)
    grey, grey_ring = (40, 46, 60, 220), (150, 160, 190, 255)
    return {
        HUD + "aim.png": aim(),
        HUD + "ring.png": ring(),
        HUD + "heart.png": heart(),
        HUD + "shield.png": shield(),
        HUD + "bar_frame.png": round_box(232, 24, (0, 0, 0, 170), (150, 160, 190, 255), 11, 2),
        HUD + "bar_hp.png": bar(224, 16, (255, 90, 80), (170, 20, 20)),
        HUD + "bar_armour.png": bar(224, 16, (110, 190, 255), (30, 90, 190)),
        HUD + "heat_frame.png": round_box(100, 18, (0, 0, 0, 170), (150, 160, 190, 255), 8, 2),
        HUD + "bar_heat.png": bar(92, 10, (255, 200, 60), (230, 80, 20)),
        HUD + "combo_frame.png": round_box(208, 18, (0, 0, 0, 170), (255, 200, 80, 255), 8, 2),
        HUD + "bar_combo.png": bar(200, 10, (255, 240, 120), (240, 150, 20)),
        HUD + "clock_bg.png": clock_bg(),
        HUD + "kills_bg.png": skull_bg(),
        HUD + "money_bg.png": money_bg(),
        HUD + "ammo_bg.png": round_box(100, 46, (0, 0, 0, 150), (90, 100, 130, 255), 10, 2),
        HUD + "weapon_panel.png": weapon_panel(),
        HUD + "combo_bg.png": round_box(230, 120, (40, 10, 10, 170), (255, 190, 70, 255), 16, 3),
        HUD + "banner_combo.png": round_box(380, 96, (120, 20, 10, 220), (255, 210, 90, 255), 20, 4),
        HUD + "warning.png": warning(),
        HUD + "no_ammo.png": round_box(360, 60, (90, 10, 10, 220), (255, 120, 90, 255), 14, 3),
        HUD + "btn_cool.png": round_box(130, 50, (30, 110, 190, 235), (170, 220, 255, 255), 14, 3),
        HUD + "btn_fire.png": disc_button(FIRE, red, red_ring, icon_fire),
        HUD + "btn_fire_p.png": disc_button(FIRE, (150, 25, 20, 240), red_ring, icon_fire),
        HUD + "btn_reload.png": disc_button(SMALL, blue, blue_ring, icon_reload),
        HUD + "btn_grenade.png": disc_button(SMALL, grey, grey_ring, icon_grenade),
        HUD + "btn_medkit.png": disc_button(SMALL, grey, grey_ring, icon_medkit),
        HUD + "btn_gun.png": disc_button(84, grey, grey_ring, icon_switch),
        HUD + "btn_pause.png": disc_button(70, grey, grey_ring, icon_pause),
        HUD + "count_bg.png": round_box(40, 28, (10, 10, 10, 220), (200, 200, 210, 255), 10, 2),
        "models/playhurt.png": hurt_splash(),
    }


# --- fonts ------------------------------------------------------------------------------

FONTS = {
    "CUI/game/Font/wr_60.fnt": {"face": "微软雅黑", "size": 60, "color": [255, 214, 64]},
    "CUI/game/Font/wy_60.fnt": {"face": "微软雅黑", "size": 60, "color": [215, 60, 50]},
}

# --- the layout -------------------------------------------------------------------------


def label(name, words, pos, pt, colour=WHITE, anchor=(0.5, 0.5), **fields):
    return pre.text(name, words, pos, pt, colour, anchor, **fields)


def count_badge(pos):
    return pre.image("Image_count", HUD + "count_bg.png", pos, children=[label("Label_01", "0", (20, 14), 18)])


def hud_button(name, picture, pos, children=None, pressed=None):
    return pre.node("Button", name, pos, children=children or [], normal=HUD + picture,
                    pressed=HUD + (pressed or picture))


def bar_gauge(name, icon, fill, pos):
    return pre.image(name, HUD + icon, pos, (0.5, 0.5), children=[
        pre.image("Image_10", HUD + "bar_frame.png", (40, 22), (0, 0.5), children=[
            pre.node("LoadingBar", "LoadingBar_01", (116, 12), image=HUD + fill, percent=100),
        ]),
    ])


def play_ui():
    # The tutorial's holes lie on the weapon panel (top right), grenade, medkit, reload and fire.
    right = PANEL[0] * 3 // 4  # the middle of the panel's right half
    weapon = hud_button("Button_9", "weapon_panel.png", (1000, 552), children=[
        pre.image("ImageView_Bullet001", HUD + "ammo_bg.png", (right, 74), children=[
            label("Label_01", "0", (34, 23), 30, GOLD),
            label("Label_02", "/0", (58, 21), 20, GREY, (0, 0.5)),
        ]),
        pre.image("ImageView_01", HUD + "heat_frame.png", (right, 28), children=[
            pre.node("LoadingBar", "LoadingBar_01", (50, 9), image=HUD + "bar_heat.png", percent=0),
        ]),
        label("Label_heat", "枪温", (right, 46), 14, GREY),
    ])
    grenade = hud_button("Button_grenade", "btn_grenade.png", (755, 105))
    grenade["children"] = [label("Label_01", "0", (SMALL - 14, 14), 20, WHITE)]
    medical = hud_button("Button_Medical", "btn_medkit.png", (652, 107))
    medical["children"] = [label("Label_01", "0", (SMALL - 14, 14), 20, WHITE)]
    combo = pre.panel("Panel_Com", (230, 120), (930, 380), (0.5, 0.5), [
        pre.image("Image_bg", HUD + "combo_bg.png", (115, 60)),
        label("Label_title", "连续爆头", (115, 100), 18, GOLD),
        label("Label_1", "0", (70, 60), 34, WHITE),
        label("Label_4", "火力", (140, 68), 18, GREY),
        label("Label_2", "+0%", (150, 46), 22, GOLD),
        pre.image("Image_Combo", HUD + "combo_frame.png", (115, 16), children=[
            pre.node("LoadingBar", "ProgressBar", (104, 9), image=HUD + "bar_combo.png", percent=100),
        ]),
    ])
    milestone = pre.panel("Panel_Com_1", (380, 96), (568, 420), (0.5, 0.5), [
        pre.image("Image_bg", HUD + "banner_combo.png", (190, 48)),
        label("Label_title", "连续爆头", (110, 48), 26, GOLD),
        label("Label_1", "10", (215, 48), 40, WHITE),
        label("Label_2", "+20%", (310, 48), 28, GOLD),
    ])
    letters = [pre.bitmap(f"BitmapLabel{k}", "", (568 - 210 + 140 * (k - 1), 100), "CUI/game/Font/wr_60.fnt")
               for k in range(1, 5)]
    children = [
        pre.image("sence", HUD + "ring.png", (568, 320), visible=False),
        pre.image("Image_Aim", HUD + "aim.png", (568, 320)),
        pre.image("ImageView_Bullet", HUD + "ring.png", (568, 320), visible=False),
        bar_gauge("Image_heart", "heart.png", "bar_hp.png", (40, 608)),
        bar_gauge("Image_shield", "shield.png", "bar_armour.png", (40, 564)),
        pre.image("ImageView_clock", HUD + "clock_bg.png", (568, 608), children=[
            label("Label_01", "0", (110, 24), 28, WHITE)]),
        pre.image("ImageView_skeleton", HUD + "kills_bg.png", (568, 608), children=[
            label("Label_01", "0/0", (110, 24), 28, WHITE)]),
        pre.image("Image_money", HUD + "money_bg.png", (790, 608), children=[
            label("Label_money", "0", (104, 22), 26, GOLD)]),
        hud_button("Button_pause", "btn_pause.png", (1090, 410)),
        pre.image("ImageView_Warning", HUD + "warning.png", (568, 500), children=[
            label("Label_warning", "警 告 · 强 敌 来 袭", (210, 46), 32, WHITE)]),
        combo,
        milestone,
        weapon,
        hud_button("Button_01", "btn_cool.png", (160, 62), children=[label("Label_cool", "冷 却", (65, 25), 22)]),
        hud_button("Button_gun", "btn_gun.png", (360, 62)),
        medical,
        grenade,
        hud_button("Button_change", "btn_reload.png", (1077, 267)),
        hud_button("Button_fire", "btn_fire.png", (971, 155), pressed="btn_fire_p.png"),
        pre.image("Image", HUD + "no_ammo.png", (568, 190), children=[
            label("Label_hint", "弹药耗尽 · 点武器栏购买", (180, 30), 24, WHITE)]),
        label("Label_priceBullet", "-0", (986, 394), 30, GOLD, visible=False),
        label("Label_priceCool", "-0", (986, 317), 30, GOLD, visible=False),
        pre.panel("Panel_Table", (1136, 200), (568, 360), (0.5, 0.5), letters),
    ]
    return pre.screen(pre.panel("Panel", (1136, 640), (568, 320), (0.5, 0.5), children))


# --- writing ----------------------------------------------------------------------------


def outputs():
    out = {}
    for path, img in pictures().items():
        buf = io.BytesIO()
        img.save(buf, "PNG", optimize=True)
        out[path] = buf.getvalue()
    for path, fnt in FONTS.items():
        out[path] = (json.dumps(fnt, ensure_ascii=False, indent=1) + "\n").encode()
    out["CUI/game/PlayUI.json"] = (json.dumps(play_ui(), ensure_ascii=False, indent=1) + "\n").encode()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = ap.parse_args()
    stale = []
    for path, data in outputs().items():
        full = os.path.join(ASSETS, path)
        if args.check:
            try:
                with open(full, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    if stale:
        print("out of date (run tools/make_hud_assets.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
