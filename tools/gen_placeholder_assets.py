#!/usr/bin/env python3
"""Writes stand-ins for the images that the game names and that do not exist
yet (the list comes from tools/check_assets.py).

- An image (.png) is a rounded shape in a colour picked from its name, with a
  border and the image's short name written across it, 64 x 64 unless the
  name is listed in SIZES. A .jpg is a framed block picture with the name.
- Sounds are not stood in for: every sound is synthesised by
  tools/gen_sounds.py, and a missing one is listed with a pointer there.

Existing files are never touched. Only the standard library is used and the
output is the same on every run.

Usage: tools/gen_placeholder_assets.py [--root DIR] [--dry-run]
"""

import argparse
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_assets  # noqa: E402

# Sizes of named stand-ins that are not 64 x 64 (full-screen backdrops and the like).
# The chapter backdrops are larger than the 1136 x 640 screen: the map scrolls over them.
SIZES = {f"CUI/game/ImageView/Checkpoint/ditu{i}.jpg": (1600, 960) for i in range(3)}

# --- images ---------------------------------------------------------------------

# 5 x 7 capitals, digits and a few marks; lower case is drawn as upper case.
FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001100011100110101100111000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    "_": "00000000000000000000000000000011111", "-": "00000000000000011111000000000000000",
    ".": "00000000000000000000000000110001100",
}


def name_hash(name):
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def png_bytes(w, h, rgba_rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def placeholder_png(name, w, h):
    hsh = name_hash(name)
    hue = (hsh % 360) / 60.0
    x = 1 - abs(hue % 2 - 1)
    r, g, b = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][int(hue) % 6]
    fill = (int(60 + 150 * r), int(60 + 150 * g), int(60 + 150 * b))
    rows = [bytearray(w * 4) for _ in range(h)]
    radius = max(2, min(w, h) // 6)

    def put(px, py, c, a=255):
        if 0 <= px < w and 0 <= py < h:
            rows[py][px * 4:px * 4 + 4] = bytes((c[0], c[1], c[2], a))

    for py in range(h):
        for px in range(w):
            # Rounded rectangle: transparent outside the corners.
            cx = min(max(px, radius), w - 1 - radius)
            cy = min(max(py, radius), h - 1 - radius)
            d = math.hypot(px - cx, py - cy)
            if d > radius:
                continue
            edge = d > radius - 2 or px < 2 or py < 2 or px >= w - 2 or py >= h - 2
            put(px, py, (255, 255, 255) if edge else fill)

    label = os.path.splitext(os.path.basename(name))[0].upper()
    label = "".join(c if c in FONT else "_" for c in label)
    scale = 1
    while (len(label) * 6 * (scale + 1) <= w - 6) and (7 * (scale + 1) <= h // 3):
        scale += 1
    per_line = max(1, (w - 4) // (6 * scale))
    lines = [label[i:i + per_line] for i in range(0, len(label), per_line)][: max(1, (h - 4) // (8 * scale))]
    top = (h - len(lines) * 8 * scale) // 2
    for li, text in enumerate(lines):
        left = (w - len(text) * 6 * scale) // 2
        for ci, ch in enumerate(text):
            bits = FONT[ch]
            for gy in range(7):
                for gx in range(5):
                    if bits[gy * 5 + gx] != "1":
                        continue
                    for sy in range(scale):
                        for sx in range(scale):
                            put(left + (ci * 6 + gx) * scale + sx, top + (li * 8 + gy) * scale + sy, (0, 0, 0))
    return png_bytes(w, h, rows)


class Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc, self.n = 0, 0


# Baseline JPEG with only the mean of each 8 x 8 block coded: the picture is
# drawn in blocks (one block per letter dot), which keeps the encoder tiny.
_DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_VALS = list(range(12))


def _dc_codes():
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(_DC_BITS[length - 1]):
            codes[_DC_VALS[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def jpeg_blocks(blocks):
    """blocks: rows of (r, g, b) per 8 x 8 block."""
    rows, cols = len(blocks), len(blocks[0])
    out = bytearray(b"\xff\xd8")

    def seg(marker, body):
        out.extend(b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body)

    seg(0xDB, b"\x00" + bytes([8] * 64))  # one table, every step 8: a DC of v codes a level of v
    seg(0xC0, struct.pack(">BHHB", 8, rows * 8, cols * 8, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    seg(0xC4, b"\x00" + bytes(_DC_BITS) + bytes(_DC_VALS))
    seg(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")  # AC: end of block only, code "0"
    seg(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00")
    dc = _dc_codes()
    bits = Bits()
    pred = [0, 0, 0]
    for row in blocks:
        for (r, g, b) in row:
            ycc = (0.299 * r + 0.587 * g + 0.114 * b, 128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                v = int(round(ycc[c])) - 128
                diff, pred[c] = v - pred[c], v
                cat = abs(diff).bit_length()
                code, length = dc[cat]
                bits.put(code, length)
                if cat:
                    bits.put(diff if diff > 0 else diff + (1 << cat) - 1, cat)
                bits.put(0, 1)  # end of block
    while bits.n:
        bits.put(1, 1)
    for byte in bits.out:
        out.append(byte)
        if byte == 0xFF:
            out.append(0)
    out.extend(b"\xff\xd9")
    return bytes(out)


def placeholder_jpg(name, size=None):
    """Just large enough for the name, or `size` (pixels, rounded up to whole
    blocks) with the name as large as fits in the middle."""
    hsh = name_hash(name)
    fill = (60 + hsh % 150, 60 + (hsh >> 8) % 150, 60 + (hsh >> 16) % 150)
    label = os.path.splitext(os.path.basename(name))[0].upper()[:24]
    label = "".join(c if c in FONT else "_" for c in label) or "_"
    cols, rows = len(label) * 6 + 3, 11
    if size:
        cols, rows = max(cols, -(-size[0] // 8)), max(rows, -(-size[1] // 8))
    scale = max(1, min((cols - 3) // (len(label) * 6), (rows - 4) // 7))
    left = 2 + (cols - 3 - len(label) * 6 * scale) // 2
    top = 2 + (rows - 4 - 7 * scale) // 2
    blocks = [[fill] * cols for _ in range(rows)]
    for x in range(cols):
        blocks[0][x] = blocks[rows - 1][x] = (255, 255, 255)
    for y in range(rows):
        blocks[y][0] = blocks[y][cols - 1] = (255, 255, 255)
    for ci, ch in enumerate(label):
        for gy in range(7):
            for gx in range(5):
                if FONT[ch][gy * 5 + gx] == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            blocks[top + gy * scale + sy][left + (ci * 6 + gx) * scale + sx] = (0, 0, 0)
    return jpeg_blocks(blocks)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--dry-run", action="store_true")
    args = ap.parse_args()
    _, missing, _ = check_assets.missing_assets(args.root)
    made, left, sounds = [], [], []
    for name in missing:
        low = name.lower()
        data = None
        if low.endswith(".png"):
            w, h = SIZES.get(name, (64, 64))
            data = placeholder_png(name, w, h)
        elif low.endswith((".jpg", ".jpeg")):
            data = placeholder_jpg(name, SIZES.get(name))
        elif low.endswith(check_assets.SOUND_EXTS):
            sounds.append(name)
            continue
        if data is None:
            left.append(name)
            continue
        path = os.path.join(args.root, "assets", name)
        if os.path.exists(path):
            continue
        made.append(name)
        if args.dry_run:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(data)
    for n in made:
        print(("would write" if args.dry_run else "wrote") + f": assets/{n}")
    for n in left:
        print(f"not generated (no stand-in for this kind): assets/{n}")
    for n in sounds:
        print(f"not generated (sounds are made by tools/gen_sounds.py; give it a recipe): assets/{n}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
