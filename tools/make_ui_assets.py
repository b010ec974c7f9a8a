#!/usr/bin/env python3
"""Writes the UI framework's placeholder pictures under assets/.

Pictures are plain shapes in distinct colours (PNG, written with zlib); the
sounds come from tools/gen_sounds.py. Run from the repository root; files that
exist are rewritten.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def box(fill, border, radius=8, bw=3):
    def make(w, h):
        def pixel(x, y):
            # Rounded corners: outside the radius is transparent.
            cx = min(max(x, radius), w - 1 - radius)
            cy = min(max(y, radius), h - 1 - radius)
            d = math.hypot(x - cx, y - cy)
            if d > radius:
                return (0, 0, 0, 0)
            edge = x < bw or y < bw or x >= w - bw or y >= h - bw or d > radius - bw
            return border if edge else fill
        return pixel
    return make


def disc(fill, border):
    def make(w, h):
        r = min(w, h) / 2 - 0.5
        def pixel(x, y):
            d = math.hypot(x - (w - 1) / 2, y - (h - 1) / 2)
            if d > r:
                return (0, 0, 0, 0)
            return border if d > r - 2 else fill
        return pixel
    return make


def close_disc(fill, border):
    # The close button: a disc with a white cross of two rounded strokes.
    base = disc(fill, border)
    def make(w, h):
        ring = base(w, h)
        cx, cy, arm, half = (w - 1) / 2, (h - 1) / 2, w * 0.22, w * 0.07
        def on_stroke(x, y, sx, sy):
            # distance from (x, y) to the segment from -arm to +arm along (sx, sy)
            t = max(-arm, min(arm, ((x - cx) * sx + (y - cy) * sy) / math.hypot(sx, sy)))
            px, py = cx + t * sx / math.hypot(sx, sy), cy + t * sy / math.hypot(sx, sy)
            return math.hypot(x - px, y - py) <= half
        def pixel(x, y):
            p = ring(x, y)
            if p[3] and (on_stroke(x, y, 1, 1) or on_stroke(x, y, 1, -1)):
                return (255, 255, 255, 255)
            return p
        return pixel
    return make


def arrow(fill):
    def make(w, h):
        def pixel(x, y):
            # A triangle pointing up.
            half = (h - y) * w / (2 * h)
            return fill if abs(x - w / 2) <= half else (0, 0, 0, 0)
        return pixel
    return make


def star(fill, border):
    def make(w, h):
        cx, cy, r_out = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 1
        pts = []
        for i in range(10):
            r = r_out if i % 2 == 0 else r_out * 0.45
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))

        def inside(x, y, poly):
            c = False
            j = len(poly) - 1
            for i in range(len(poly)):
                xi, yi = poly[i]
                xj, yj = poly[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        inner = [(cx + (px - cx) * 0.8, cy + (py - cy) * 0.8) for px, py in pts]

        def pixel(x, y):
            if not inside(x, y, pts):
                return (0, 0, 0, 0)
            return fill if inside(x, y, inner) else border
        return pixel
    return make


def chevron(fill, shift):
    # A left-pointing chevron, drawn `shift` pixels off its rest place: three
    # frames of it make the picker's beckoning arrow.
    def make(w, h):
        def pixel(x, y):
            xx = x + shift
            d = abs(y - h / 2) * 0.8
            return fill if d + 6 <= xx - 4 <= d + 18 else (0, 0, 0, 0)
        return pixel
    return make


def tick(fill):
    def make(w, h):
        def pixel(x, y):
            # Two strokes: down-right from the left, then up-right to the top.
            on = (abs((y - h * 0.55) - (x - w * 0.2)) < 4 and w * 0.15 <= x <= w * 0.42) or \
                 (abs((y - h * 0.78) + (x - w * 0.42) * 1.3) < 4 and w * 0.4 <= x <= w * 0.85)
            return fill if on else (0, 0, 0, 0)
        return pixel
    return make


def padlock(body, shackle):
    def make(w, h):
        def pixel(x, y):
            if y >= h * 0.45 and w * 0.15 <= x <= w * 0.85:
                return body
            d = math.hypot(x - w / 2, y - h * 0.45)
            if y < h * 0.45 and w * 0.22 <= d <= w * 0.34:
                return shackle
            return (0, 0, 0, 0)
        return pixel
    return make


def badge(fill, dots):
    # A title ribbon with one dot per rank.
    def make(w, h):
        base = box(fill, (255, 230, 140, 255), 16, 4)(w, h)
        def pixel(x, y):
            for k in range(dots):
                cx = w / 2 + (k - (dots - 1) / 2) * 24
                if math.hypot(x - cx, y - h / 2) <= 8:
                    return (255, 240, 180, 255)
            return base(x, y)
        return pixel
    return make


def spark(w, h):
    def pixel(x, y):
        d = math.hypot(x - (w - 1) / 2, y - (h - 1) / 2) / (w / 2)
        a = max(0, 1 - d) ** 1.5
        return (255, 240, 200, int(255 * a))
    return pixel


IMAGES = {
    # The count badge of every button.
    "CUI/emailNUM.png": (30, 30, disc((220, 30, 30, 255), (255, 255, 255, 255))),
    # The cost icons of the tip dialog (the item icons come with the item table's stand-ins).
    "CUI/game/ImageView/Stop/Arrow_16.png": (40, 48, arrow((90, 160, 230, 255))),
    "CUI/game/ImageView/Stop/Arrow_17.png": (40, 48, arrow((230, 120, 60, 255))),
    # Shared frames and buttons of the popups.
    "CUI/game/common/tip_box.png": (500, 320, box((40, 48, 70, 240), (200, 180, 120, 255), 18, 5)),
    "CUI/game/common/text_area.png": (440, 220, box((25, 30, 45, 230), (90, 100, 130, 255), 10, 2)),
    "CUI/game/common/panel_bg.png": (600, 360, box((35, 42, 62, 245), (200, 180, 120, 255), 18, 5)),
    "CUI/game/common/panel_wide.png": (900, 560, box((35, 42, 62, 245), (200, 180, 120, 255), 22, 6)),
    "CUI/game/common/slot.png": (160, 160, box((55, 65, 95, 255), (150, 150, 170, 255), 12, 3)),
    "CUI/game/common/strip.png": (820, 170, box((28, 34, 52, 230), (90, 100, 130, 255), 12, 2)),
    "CUI/game/common/btn_green.png": (160, 60, box((60, 150, 70, 255), (220, 240, 220, 255), 14, 3)),
    "CUI/game/common/btn_green_p.png": (160, 60, box((40, 110, 50, 255), (220, 240, 220, 255), 14, 3)),
    "CUI/game/common/btn_red.png": (160, 60, box((170, 60, 50, 255), (240, 220, 220, 255), 14, 3)),
    "CUI/game/common/btn_red_p.png": (160, 60, box((120, 40, 35, 255), (240, 220, 220, 255), 14, 3)),
    "CUI/game/common/btn_close.png": (48, 48, close_disc((170, 60, 50, 255), (255, 255, 255, 255))),
    "CUI/game/common/screen.png": (1136, 640, box((20, 24, 36, 255), (60, 70, 100, 255), 2, 4)),
    # The scroll bar of the component kit.
    "CUI/brackenvale/UIbase/ScrollBarbg.png": (8, 200, box((60, 60, 70, 200), (60, 60, 70, 200), 3, 1)),
    "CUI/brackenvale/UIbase/ScrollBarpoint.png": (8, 40, box((200, 200, 210, 255), (200, 200, 210, 255), 3, 1)),
    # The briefing: lit and dark difficulty marks.
    "CUI/game/ImageView/ImageView06.png": (40, 40, star((255, 200, 40, 255), (150, 90, 10, 255))),
    "CUI/game/ImageView/ImageView07.png": (40, 40, star((70, 75, 90, 255), (120, 125, 140, 255))),
    # The preparation: the weapon slots (locked look, the second slot once bought), the
    # slot's lock mark, the prop tick and the gun picker's arrow.
    "CUI/game/common/gun_slot_locked.png": (300, 145, box((30, 34, 46, 255), (90, 90, 100, 255), 14, 3)),
    "CUI/game/ImageView/ImageView17.png": (300, 145, box((55, 65, 95, 255), (200, 180, 120, 255), 14, 3)),
    "CUI/game/common/lock.png": (48, 56, padlock((200, 170, 60, 255), (220, 220, 230, 255))),
    "CUI/game/common/tick.png": (40, 40, tick((90, 230, 90, 255))),
    "CUI/game/ImageView/head/Arrow1.png": (48, 64, chevron((255, 220, 90, 255), 0)),
    "CUI/game/ImageView/head/Arrow2.png": (48, 64, chevron((255, 235, 150, 255), 4)),
    "CUI/game/ImageView/head/Arrow3.png": (48, 64, chevron((255, 250, 210, 255), 8)),
    # The record card's title badges, one to seven.
    "CUI/game/ImageView/fenxiang/chenghao1.png": (220, 64, badge((90, 110, 130, 255), 1)),
    "CUI/game/ImageView/fenxiang/chenghao2.png": (220, 64, badge((70, 140, 90, 255), 2)),
    "CUI/game/ImageView/fenxiang/chenghao3.png": (220, 64, badge((60, 120, 180, 255), 3)),
    "CUI/game/ImageView/fenxiang/chenghao4.png": (220, 64, badge((130, 80, 170, 255), 4)),
    "CUI/game/ImageView/fenxiang/chenghao5.png": (220, 64, badge((190, 110, 40, 255), 5)),
    "CUI/game/ImageView/fenxiang/chenghao6.png": (220, 64, badge((190, 60, 60, 255), 6)),
    "CUI/game/ImageView/fenxiang/chenghao7.png": (220, 64, badge((220, 170, 30, 255), 7)),
    # The fireworks' spark.
    "Particles/win_zm.png": (32, 32, None),
}



def main():
    for path, (w, h, make) in IMAGES.items():
        png(path, w, h, spark(w, h) if make is None else make(w, h))


if __name__ == "__main__":
    main()
