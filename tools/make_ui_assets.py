#!/usr/bin/env python3
"""Writes the UI framework's placeholder pictures under assets/.

Pictures are plain shapes in distinct colours (PNG, written with zlib); the
sounds are tools/gen_sounds.py's. Run from the repository root; files that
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


def arrow(fill):
    def make(w, h):
        def pixel(x, y):
            # A triangle pointing up.
            half = (h - y) * w / (2 * h)
            return fill if abs(x - w / 2) <= half else (0, 0, 0, 0)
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
    "CUI/game/common/btn_close.png": (48, 48, disc((170, 60, 50, 255), (255, 255, 255, 255))),
    "CUI/game/common/screen.png": (1136, 640, box((20, 24, 36, 255), (60, 70, 100, 255), 2, 4)),
    # The scroll bar of the component kit.
    "CUI/brackenvale/UIbase/ScrollBarbg.png": (8, 200, box((60, 60, 70, 200), (60, 60, 70, 200), 3, 1)),
    "CUI/brackenvale/UIbase/ScrollBarpoint.png": (8, 40, box((200, 200, 210, 255), (200, 200, 210, 255), 3, 1)),
    # The fireworks' spark.
    "Particles/win_zm.png": (32, 32, None),
}




def main():
    for path, (w, h, make) in IMAGES.items():
        png(path, w, h, spark(w, h) if make is None else make(w, h))


if __name__ == "__main__":
    main()
