#!/usr/bin/env python3
"""Writes the layouts of the screens before a battle and of the record card:
the briefing (Task.json), the preparation (Getready.json), the new-monster
intro (NewMonster.json), the loading screen (SceneLoading.json) and the
record card (Share.json, also the layout of "CYBPrompt").

Every widget the screens look up by name is here; the pictures are the ones
tools/make_ui_assets.py and the item table's stand-ins provide, and the
preparation's top bar is the hub's own, copied from Menu.json. Run from the
repository root; the files are rewritten and the output is the same on every
run.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "CUI", "game")

COMMON = "CUI/game/common/"
MENU = "CUI/game/menu/"
STOP = "CUI/game/ImageView/Stop/"
FONT = "微软雅黑"
BUTTON_FNT = "CUI/game/font/button.fnt"
NUMBER_FNT = "CUI/game/font/number.fnt"
GOLD = [255, 220, 120, 255]
GREY = [170, 175, 190, 255]


def node(kind, name, pos, anchor=(0.5, 0.5), children=None, **fields):
    n = {"type": kind, "name": name, "position": list(pos), "anchor": list(anchor)}
    n.update(fields)
    if children:
        n["children"] = children
    return n


def text(name, words, pos, pt=22, colour=None, anchor=(0.5, 0.5), **fields):
    fields.update({"text": words, "font": FONT, "fontSize": pt})
    if colour:
        fields["textColor"] = colour
    return node("Text", name, pos, anchor, **fields)


def bitmap(name, words, pos, fnt=BUTTON_FNT, **fields):
    return node("TextBMFont", name, pos, fnt=fnt, text=words, **fields)


def image(name, picture, pos, anchor=(0.5, 0.5), children=None, size=None, insets=None, **fields):
    fields["image"] = picture
    if size:
        fields["size"] = list(size)
    if insets:
        fields["scale9"] = True
        fields["capInsets"] = list(insets)
    return node("ImageView", name, pos, anchor, children, **fields)


def button(name, colour, pos, caption=None, size=None, pt=22, children=None, **fields):
    """A button of the shared pictures; with a size it is drawn nine-sliced to
    that size and its caption is a text of `pt` points at its centre."""
    kids = list(children or [])
    w, h = size or (160, 60)
    if caption is not None:
        if size:
            kids.append(text("BitmapLabel", caption, (w / 2, h / 2), pt))
        else:
            kids.append(bitmap("BitmapLabel", caption, (80, 30)))
    fields.update({"normal": f"{COMMON}btn_{colour}.png", "pressed": f"{COMMON}btn_{colour}_p.png"})
    if size:
        fields.update({"size": [w, h], "scale9": True, "capInsets": [14, 14, 132, 32]})
    return node("Button", name, pos, children=kids, **fields)


def panel(name, size, pos, anchor=(0, 0), children=None, **fields):
    fields["size"] = list(size)
    return node("Panel", name, pos, anchor, children, **fields)


def screen(panel_node):
    return {"root": {"type": "Panel", "name": "root", "size": [1136, 640], "children": [panel_node]}}


WIDE = dict(insets=(30, 30, 840, 500))      # panel_wide.png, 900 x 560
STRIP = dict(insets=(20, 20, 780, 130))     # strip.png, 820 x 170
AREA = dict(insets=(16, 16, 408, 188))      # text_area.png, 440 x 220
SLOT = dict(insets=(16, 16, 128, 128))      # slot.png, 160 x 160
BOX = dict(insets=(22, 22, 556, 316))       # panel_bg.png, 600 x 360


def task():
    """The briefing card: shown at 1.15 times this size, 14 pixels lower."""
    marks = [image(f"ImageView_0{3 + i}", "CUI/game/ImageView/ImageView07.png", (400 + 44 * i, 210)) for i in range(1, 6)]
    gun_box = image("ImageView_01", COMMON + "strip.png", (20, 16), (0, 0), size=(430, 172), **STRIP, children=[
        text("Label_gunTitle", "推荐武器", (14, 154), 18, GREY, (0, 0.5)),
        text("gunname", "", (115, 118), 20),
        button("Button_32", "green", (115, 24), "购  买", size=(100, 36), pt=18),
        text("Label_rewardTitle", "任务奖励", (250, 154), 18, GREY, (0, 0.5)),
        image("ImageView_02", STOP + "cash.png", (275, 102), children=[
            text("Label_01", "0", (74, 32), 24, anchor=(0, 0.5))]),
        image("ImageView_03", STOP + "gold.png", (275, 36), children=[
            text("Label_01", "0", (74, 32), 24, anchor=(0, 0.5))]),
    ])
    # Low on the card: shown at 1.15 times, it stands where the tutorial points.
    # No larger than the hole, even at 1.15 times, so the hand beside it stays off it.
    go = button("Button_02", "green", (539, 55), size=(160, 70), children=[
        text("Label", "开始任务", (80, 35), 26),
        bitmap("BitmapLabel_21", "挑战 2", (80, 35), visible=False),
        bitmap("BitmapLabel_37", "免费挑战", (80, 35), visible=False),
    ])
    card = image("ImageView_bg", COMMON + "panel_wide.png", (568, 334), size=(700, 440), **WIDE, children=[
        text("Label1", "关卡任务", (350, 408), 30, GOLD),
        text("lab2", "无尽挑战", (350, 408), 30, GOLD, visible=False),
        image("ImageView_03", COMMON + "slot.png", (170, 290), size=(280, 160)),
        text("Label3", "", (325, 372), 21, anchor=(0, 1), size=[360, 150], hAlign="left", vAlign="top"),
        text("Label_difficulty", "难度", (345, 210), 22, GREY, (0, 0.5)),
        *marks,
        gun_box,
        go,
        node("Button", "Button_01", (674, 414), normal=COMMON + "btn_close.png"),
    ])
    return screen(panel("Panel", (1136, 640), (568, 320), (0.5, 0.5), [card]))


def hub_top_bar():
    """The hub's top bar (dollars, gold bricks, level, experience, add money,
    shop), as the hub's layout has it, without its settings buttons: the
    screens that carry the top bar carry the same one."""
    with open(os.path.join(ROOT, "Menu.json"), encoding="utf-8") as f:
        hub = json.load(f)["root"]
    panel = next(c for c in hub["children"] if c["name"] == "Panel")
    bar = copy.deepcopy(next(c for c in panel["children"] if c["name"] == "ImageView_01"))
    bar["children"] = [c for c in bar["children"] if c["name"] not in ("Button_01", "Button_Clear_0_1")]
    return bar


def getready():
    header = hub_top_bar()
    def supply(name, icon, pos):
        return image(name, COMMON + "slot.png", pos, size=(200, 80), **SLOT, children=[
            image("Image_icon", STOP + icon, (42, 40)),
            text("Label_01", "x0", (82, 40), 26, anchor=(0, 0.5)),
            button("Button_01", "green", (160, 40), "+", size=(64, 34), pt=22),
        ])

    # A slot is 300 x 145: the gun card stands at (0, -50) in it with the gun at
    # (150, 122.5) on the card, so the gun sits at the slot's centre.
    def weapon_slot(name, pos, picture, caption, button_name, extra=()):
        return image(name, picture, pos, (0, 0), children=[
            text("Label_slot", caption, (150, 128), 20, GREY),
            button(button_name, "green", (150, 20), "选  择", size=(90, 30), pt=18),
            *extra,
        ])

    supplies = image("ImageView_03", COMMON + "text_area.png", (20, 185), (0, 0), size=(700, 320), **AREA, children=[
        weapon_slot("ImageView_04", (20, 158), "CUI/game/ImageView/ImageView17.png", "武器一", "Button_31"),
        weapon_slot("ImageView_05", (380, 158), COMMON + "gun_slot_locked.png", "武器二", "Button_31_0",
                    [image("Image_30", COMMON + "lock.png", (150, 72))]),
        text("Label_supplies", "补给", (70, 76), 22, GREY),
        supply("ImageView_01", "grenade_1.png", (250, 76)),
        supply("ImageView_03", "box.png", (490, 76)),
    ])
    # The armour box sits low, its upgrade button just above the start button, where the tutorial points.
    armour = image("ImageView_02", COMMON + "text_area.png", (735, 90), (0, 0), size=(330, 320), **AREA, children=[
        text("Label_armour", "护甲", (165, 292), 22, GREY),
        button("Button_01", "green", (85, 48), "升  级", size=(120, 44), pt=22),
        button("Button_02", "red", (245, 48), "修  复", size=(120, 44), pt=22),
        panel("Panel_37", (330, 320), (0, 0), backgroundColor=[0, 0, 0, 170], touchEnabled=True, children=[
            image("Image_lock", COMMON + "lock.png", (165, 60))]),
        image("ImageView_01", COMMON + "slot.png", (165, 186), size=(290, 150), **SLOT, children=[
            text("Label_01", "血量", (145, 122), 24, GOLD),
            bitmap("LabelBMFont_02", "LV.1", (145, 80), NUMBER_FNT),
            text("Label_2726", "0/0", (145, 34), 24),
        ]),
    ])
    # The card stands low enough for the start button to sit inside the tutorial's hole on it.
    card = image("ImageView_bg", COMMON + "panel_wide.png", (568, 270), size=(1080, 520), **WIDE, children=[
        image("Image_propsBg", COMMON + "strip.png", (10, 6), (0, 0), size=(710, 170), **STRIP),
        node("ScrollView", "ScrollView_10", (20, 16), (0, 0), size=[690, 150], direction="horizontal",
             innerSize=[800, 150], clipping=True),
        supplies,
        armour,
        button("Button_01", "green", (904.5, 39.5), "开始战斗", size=(208, 70), pt=30),
    ])
    picker = panel("Panel_37", (1136, 640), (0, 668), backgroundColor=[0, 0, 0, 180], touchEnabled=True, children=[
        image("Image_38", COMMON + "panel_bg.png", (568, 326), size=(800, 350), **BOX, children=[
            text("Label_pick", "选择枪支", (400, 322), 24, GOLD),
            node("ScrollView", "ScrollView_39", (28, 25), (0, 0), size=[720, 265], direction="horizontal",
                 innerSize=[720, 265], clipping=True),
        ]),
    ])
    prop_cell = panel("Panel_01", (100, 150), (0, 0), children=[
        node("Button", "Button_01", (50, 88), normal=COMMON + "slot.png", size=[88, 88], scale9=True,
             capInsets=[16, 16, 128, 128], children=[
                 # A locked prop keeps this picture: its icon loads once it opens.
                 image("ImageView_03", COMMON + "lock.png", (44, 44)),
                 image("ImageView_04", COMMON + "tick.png", (72, 72), visible=False),
             ]),
        text("Label_01", "0", (50, 30), 20),
        text("Label_35", "", (50, 10), 16, GREY),
    ])
    gun_cell = panel("Panel_30", (240, 250), (0, 0), children=[
        image("Image_cell", COMMON + "slot.png", (120, 125), size=(230, 240), **SLOT),
        text("gunName", "", (120, 215), 22),
        button("Button_31_0_1", "green", (120, 30), "装  备", size=(100, 36), pt=18),
    ])
    return screen(image("Panel", COMMON + "screen.png", (568, 320), size=(1136, 640), children=[
        header,
        # The back button stands where the hub's top bar has its settings gear.
        node("Button", "Button_Clear", (46, 602), normal=MENU + "btn_close.png", pressed=MENU + "btn_close_p.png",
             scale=0.66),
        card,
        picker,
        dict(prop_cell, visible=False),
        dict(gun_cell, visible=False),
    ]))


def new_monster():
    return screen(image("Panel", COMMON + "panel_wide.png", (568, 320), children=[
        text("Label_title", "新怪物出现", (450, 510), 34, GOLD),
        image("Image_frame", COMMON + "text_area.png", (210, 270), size=(340, 420), **AREA),
        # The monster's feet stand 120 right of and 130 below this point.
        panel("Panel_36", (0, 0), (80, 230)),
        text("Label_33", "", (440, 400), 24, anchor=(0, 1), size=[400, 260], hAlign="left", vAlign="top"),
        text("Label_tip", "点击屏幕继续", (640, 70), 20, GREY),
    ]))


def scene_loading():
    return screen(panel("Panel", (1136, 640), (568, 320), (0.5, 0.5), [
        text("Label_loading", "加载中", (568, 320), 26, GOLD),
        text("Label", "", (568, 110), 24, size=[900, 80], hAlign="center", vAlign="top"),
    ]))


def share():
    inner = image("Image_01", COMMON + "text_area.png", (300, 200), size=(480, 300), **AREA, children=[
        text("Label_rate", "爆头率", (120, 250), 24, GREY),
        text("Label_percent", "0.00%", (360, 250), 30, GOLD),
        image("Image_title", "CUI/game/ImageView/fenxiang/chenghao1.png", (240, 160)),
        text("Label_beat", "击败玩家", (120, 70), 24, GREY),
        text("Label_percent1", "16.00%", (360, 70), 30, GOLD),
    ])
    return screen(image("Panel", COMMON + "panel_wide.png", (568, 320), children=[
        text("Label_cardTitle", "战绩", (450, 520), 34, GOLD),
        image("Image_bg", COMMON + "panel_bg.png", (320, 260), children=[inner]),
        image("Image_2", COMMON + "slot.png", (740, 270), size=(240, 260), **SLOT, children=[
            bitmap("BitmapLabel_36", "", (120, 30)),
        ]),
    ]))


LAYOUTS = {
    "Task.json": task,
    "Getready.json": getready,
    "NewMonster.json": new_monster,
    "SceneLoading.json": scene_loading,
    "Share.json": share,
}


def main():
    for name, make in LAYOUTS.items():
        with open(os.path.join(ROOT, name), "w", encoding="utf-8") as f:
            f.write(json.dumps(make(), ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
