#!/usr/bin/python3
"""Writes the layouts and art of the two screens at a battle's end: the pause
menu (Pause.json) and the result screen (Settlement.json).

- Pause.json: the quit and continue buttons, the music and sound-effect check
  boxes and the sensitivity slider stand directly in the window's "Panel", so
  the opening flies each in from x -500 in screen units. The "Panel" covers
  the screen and takes every touch, so nothing reaches the HUD beneath while
  the menu stands (its closing wait included).
- Settlement.json: the result word, the endless title, the card with level,
  experience, the five counts, the money box, the reward strip (two item
  cells and the clip template the screen clones for its two clip cells at
  (268 + (place - 1) x 160, 20) in the strip), the grade panel, continue and
  share buttons.
- Art: the result words CUI/game/ImageView/font/font04.png (won) and
  word_2.png (lost); the grade plates CUI/game/ImageView/word1..5_1.png and
  their stamps word1..5_2.png; the result screen's frames under CUI/game/result/.

Shared pieces (buttons, boxes, slider, check boxes) are the ones the other
screens' generators write. Deterministic; Debian's /usr/bin/python3 with
python3-pil and fonts-wqy-microhei. Run from anywhere; files are rewritten.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_prize_assets import (  # noqa: E402
    bitmap, button, font, image, layout, mix, node, panel, rounded, save, screen, text, write)

COMMON = "CUI/game/common/"
MENU = "CUI/game/menu/"
SHOP = "CUI/game/ImageView/Stop/"
ART = "CUI/game/result/"
IMG = "CUI/game/ImageView/"
NUMBER_FNT = "CUI/game/font/number.fnt"
BUTTON_FNT = "CUI/game/font/button.fnt"

WHITE = (255, 255, 255, 255)
CREAM = (255, 240, 200, 255)
GREY = (185, 190, 205, 255)
GOLD = (255, 214, 110, 255)

# Grade 1 (best) to 5: the letter and the stamp's ink.
GRADES = [("S", (230, 60, 40)), ("A", (240, 140, 30)), ("B", (60, 150, 230)), ("C", (90, 170, 90)),
          ("D", (140, 140, 150))]


# --- art ----------------------------------------------------------------------------------

def result_word(path, words, fill, glow):
    img = Image.new("RGBA", (360, 110), (0, 0, 0, 0))
    write(img, (180, 55), words, 78, fill=fill, stroke=6, stroke_fill=glow)
    save(img, path)


def grade_plate(rank, letter, ink):
    """The grade picture that stands while the counts run: a plate with a faint letter."""
    img = rounded((240, 240), 28, (34, 40, 58, 235), mix(ink, (255, 255, 255), 0.3), 5, top=(58, 66, 92, 235))
    write(img, (120, 34), "评  级", 30, fill=(220, 225, 240))
    write(img, (120, 146), letter, 128, fill=mix(ink, (34, 40, 58), 0.65))
    save(img, f"{IMG}word{rank}_1.png")


def grade_stamp(rank, letter, ink):
    """The stamp pressed onto the plate below its caption: a ringed letter in the grade's ink."""
    size = 164
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = size / 2
    d.ellipse((6, 6, size - 6, size - 6), outline=ink + (255,), width=9)
    d.ellipse((22, 22, size - 22, size - 22), outline=ink + (200,), width=4)
    d.text((c, c + 4), letter, font=font(104), fill=ink + (255,), anchor="mm", stroke_width=4,
           stroke_fill=(255, 255, 255, 255))
    save(img, f"{IMG}word{rank}_2.png")


def frames():
    save(rounded((1040, 440), 26, (24, 30, 46, 238), (120, 140, 190, 255), 4, top=(40, 50, 76, 238)),
         ART + "card.png")
    save(rounded((300, 40), 12, (44, 52, 76, 255), (86, 100, 140, 255), 2), ART + "row.png")
    save(rounded((300, 200), 18, (40, 34, 22, 245), (220, 180, 90, 255), 3, top=(70, 58, 34, 245)),
         ART + "money.png")
    save(rounded((120, 44), 14, (170, 50, 40, 255), (255, 220, 150, 255), 3), ART + "bonus.png")
    save(rounded((300, 44), 14, (40, 70, 48, 245), (120, 200, 130, 255), 3), ART + "extra.png")
    save(rounded((1000, 110), 18, (30, 36, 54, 240), (90, 104, 146, 255), 3), ART + "strip.png")
    save(rounded((760, 96), 14, (38, 46, 68, 255), (62, 74, 104, 255), 2, shade=False), ART + "rewards.png")
    save(rounded((140, 44), 14, (60, 70, 100, 255), (160, 176, 220, 255), 3), ART + "level.png")
    # Opaque: the battle's banners must not show through the pause menu.
    save(rounded((560, 500), 28, (24, 30, 46, 255), (120, 140, 190, 255), 4, top=(44, 54, 82, 255)),
         ART + "pause.png")


def art():
    result_word(IMG + "font/font04.png", "任务成功", (255, 222, 120, 255), (150, 70, 10, 255))
    result_word(IMG + "font/word_2.png", "任务失败", (210, 215, 225, 255), (90, 20, 20, 255))
    for rank, (letter, ink) in enumerate(GRADES, 1):
        grade_plate(rank, letter, ink)
        grade_stamp(rank, letter, ink)
    frames()


# --- layouts --------------------------------------------------------------------------------

def wide_button(name, colour, pos, caption, size=(300, 70), **fields):
    w, h = size
    return node("Button", name, pos, children=[text("BitmapLabel", caption, (w / 2, h / 2), 28)],
                normal=f"{COMMON}btn_{colour}.png", pressed=f"{COMMON}btn_{colour}_p.png", size=[w, h],
                scale9=True, capInsets=[14, 14, 132, 32], **fields)


def check_box(name, pos, caption):
    return node("CheckBox", name, pos, background=MENU + "check_bg.png", cross=MENU + "check_cross.png",
                children=[text("Label", caption, (-50, 32), 28, anchor=(1, 0.5))])


def pause_layout():
    box = image("Image_bg", ART + "pause.png", (568, 320))
    kids = [
        box,
        text("Label_title", "暂  停", (568, 526), 36, GOLD),
        wide_button("Button_04", "green", (568, 442), "继续战斗"),
        check_box("Button_03", (490, 356), "音乐"),
        check_box("Button_02", (710, 356), "音效"),
        node("Slider", "Slider_01", (618, 268), bar=SHOP + "slider_bar.png", progressBar=SHOP + "slider_fill.png",
             ball=SHOP + "slider_ball.png", percent=60, children=[
                 text("Label", "灵敏度", (-24, 11), 26, anchor=(1, 0.5))]),
        text("Label_hint", "打叉为关闭", (568, 312), 18, GREY),
        wide_button("Button_01", "red", (568, 172), "退出战斗"),
    ]
    layout("CUI/game/Pause.json", [screen(kids)], "The pause menu: continue, music, effects, sensitivity, quit.")


def count_row(name, caption, y):
    return image(name, ART + "row.png", (175, y), children=[
        text("Label_caption", caption, (14, 20), 22, GREY, (0, 0.5)),
        text("Label_01", "0", (286, 20), 24, WHITE, (1, 0.5))])


def reward_cell(name, x):
    """An item cell: the icon is the cell's own picture; name and count at its right."""
    return image(name, SHOP + "box.png", (x, 20), (0.5, 0), children=[
        text("Label_01", "", (70, 46), 18, CREAM, (0, 0.5)),
        text("Label_02", "x0", (70, 18), 20, GOLD, (0, 0.5))])


def settlement_layout():
    card = image("ImageView_bg", ART + "card.png", (568, 330), children=[
        image("ImageView_01", ART + "level.png", (100, 398), children=[text("Label_01", "等级1", (70, 22), 24)]),
        image("LoadingBar_2960", MENU + "exp_frame.png", (370, 398), scale=1.6, children=[
            node("LoadingBar", "ProgressBar_214", (88, 9), image=MENU + "exp_fill.png", percent=0),
            text("Label_01", "0/0", (88, 9), 12)]),
        count_row("ImageView_2963", "射击次数", 338),
        count_row("ImageView_2964", "命中次数", 290),
        count_row("ImageView_2965", "爆头次数", 242),
        count_row("ImageView_2966", "最高连续爆头", 194),
        count_row("ImageView_2967", "击杀数", 146),
        image("ImageView_2991", ART + "money.png", (860, 278), children=[
            text("Label_title", "战斗收益", (20, 176), 22, GOLD, (0, 0.5)),
            image("ImageView_2993", ART + "bonus.png", (244, 176), children=[
                text("Label_01", "0%", (60, 22), 22)]),
            image("ImageView_2994", MENU + "icon_dollar.png", (40, 118), children=[
                text("Label_01", "0", (60, 20), 30, WHITE, (0, 0.5))]),
            image("ImageView_2995", MENU + "icon_gold.png", (40, 58), children=[
                text("Label_01", "0", (60, 20), 30, WHITE, (0, 0.5))]),
        ]),
        image("ImageView_2999", ART + "extra.png", (860, 148), children=[
            text("Label_caption", "额外奖励", (16, 22), 20, CREAM, (0, 0.5)),
            image("ImageView_3001", MENU + "icon_dollar.png", (130, 22), scale=0.8, children=[
                text("Label_01", "0", (56, 20), 28, GOLD, (0, 0.5))])]),
        image("ImageView_3003", ART + "strip.png", (520, 62), children=[
            text("Label_caption", "战斗奖励", (100, 55), 24, GOLD),
            image("ImageView_3004", ART + "rewards.png", (595, 55), children=[
                      reward_cell("ImageView_3006", 268),
                      reward_cell("ImageView_3008", 428),
                      reward_cell("ImageView_3008_0", 268),
                      text("Label_15", "", (380, 48), 22, GREY)])]),
    ])
    grade = panel("Panel_15", (568, 372), (260, 300), anchor=(0.5, 0.5), children=[
        image("bg", IMG + "word5_1.png", (130, 176), scale=0.85, children=[
            image("Image_17", IMG + "word5_2.png", (120, 94))]),
        bitmap("LabelBMFont_3015", "", (80, 40), BUTTON_FNT, scale=0.72)])
    kids = [
        image("ImageView_3013", IMG + "font/font04.png", (568, 590)),
        bitmap("BitmapLabel_14", "无尽模式", (568, 590), BUTTON_FNT, scale=1.8, visible=False),
        card,
        grade,
        wide_button("Button_01", "green", (568, 50), "继  续", size=(240, 64)),
        wide_button("Button_02", "green", (860, 50), "分  享", size=(200, 64)),
    ]
    layout("CUI/game/Settlement.json", [screen(kids)], "The result screen after a battle.")


def main():
    art()
    pause_layout()
    settlement_layout()


if __name__ == "__main__":
    main()
