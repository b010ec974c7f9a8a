#!/usr/bin/python3
"""Checks that each battlefield's tile map marks sky where its backdrop shows
sky, so a missed shot there shows nothing, and only there.

For every "CUI/sence/<name>.tmx" beside its "<name>.jpg", on the picture's
edges (where a colour jumps from one pixel to the next; the sky's gradients,
glows and clouds change slowly):
- a sky tile shows sky only: no edge runs through it;
- where the map's sky ends above a tile that is not sky, the picture's sky
  ends there too: an outline crosses that tile or the one below it.

Exit 0 when every map agrees with its picture, 1 otherwise (each fault on a
line, naming the map and the tile), 77 when python3-pil is missing.
"""
import argparse
import base64
import gzip
import os
import sys
import xml.etree.ElementTree as ET
import zlib

try:
    from PIL import Image, ImageChops
except ImportError:
    print("skipped: python3-pil is not installed")
    sys.exit(77)

JUMP = 7       # a brightness step between neighbouring pixels that makes an edge
SKY_EDGES = 6  # the most edge pixels a sky tile may hold (noise of the picture's compression)
OUTLINE = 3    # the fewest edge pixels an outline leaves in the tiles it crosses


def read_tiles(path):
    root = ET.parse(path).getroot()
    sky = set()
    for ts in root.findall("tileset"):
        first = int(ts.get("firstgid"))
        for t in ts.findall("tile"):
            for p in t.iter("property"):
                if p.get("name") == "sky" and p.get("value") == "TRUE":
                    sky.add(first + int(t.get("id")))
    layer = next(l for l in root.findall("layer") if l.get("name") == "floorLayer")
    w, h = int(layer.get("width")), int(layer.get("height"))
    data = layer.find("data")
    text = (data.text or "").strip()
    if data.get("encoding") == "csv":
        gids = [int(v) for v in text.replace("\n", "").split(",") if v.strip()]
    else:
        raw = base64.b64decode(text)
        how = data.get("compression")
        if how == "zlib":
            raw = zlib.decompress(raw)
        elif how == "gzip":
            raw = gzip.decompress(raw)
        gids = [int.from_bytes(raw[i:i + 4], "little") & 0x0FFFFFFF for i in range(0, len(raw), 4)]
    tw, th = int(root.get("tilewidth")), int(root.get("tileheight"))
    return [[gids[r * w + c] in sky for c in range(w)] for r in range(h)], tw, th


def check(jpg, tmx):
    faults = []
    is_sky, tw, th = read_tiles(tmx)
    img = Image.open(jpg).convert("RGB")
    rows, cols = len(is_sky), len(is_sky[0])
    if img.size != (cols * tw, rows * th):
        return [f"{tmx}: the map covers {cols * tw} x {rows * th}, the picture is {img.size[0]} x {img.size[1]}"]
    # A jump in any colour channel counts: a dark blue spire on a blue sky shows.
    jumps = None
    for band in img.split():
        for dx, dy in ((-1, 0), (0, -1)):
            d = ImageChops.difference(band, ImageChops.offset(band, dx, dy))
            jumps = d if jumps is None else ImageChops.lighter(jumps, d)
    edges = jumps.point(lambda v: 255 if v >= JUMP else 0)
    # The offsets wrap round: the last column and row compare with the first.
    edges.paste(0, (img.size[0] - 1, 0, img.size[0], img.size[1]))
    edges.paste(0, (0, img.size[1] - 1, img.size[0], img.size[1]))

    # A pixel on a tile's last row or column compares with the next tile: that
    # jump belongs to the border, not to the tile.
    def count(r, c):
        return edges.crop((c * tw, r * th, (c + 1) * tw - 1, (r + 1) * th - 1)).histogram()[255]

    skies = 0
    for r in range(rows):
        for c in range(cols):
            if not is_sky[r][c]:
                continue
            skies += 1
            where = f"{os.path.basename(tmx)}: sky tile (column {c}, row {r})"
            n = count(r, c)
            if n > SKY_EDGES:
                faults.append(f"{where} shows an edge ({n} edge pixels): something stands there")
            if r + 1 < rows and not is_sky[r + 1][c]:
                below = sum(count(r + k, c) for k in (1, 2) if r + k < rows)
                if below < OUTLINE:
                    faults.append(f"{where}: no outline below it ({below} edge pixels), where the map ends the sky")
    if skies == 0:
        faults.append(f"{tmx}: no sky at all")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    args = ap.parse_args()
    folder = os.path.join(args.root, "assets", "CUI", "sence")
    maps = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".tmx"))
    if not maps:
        print(f"FAIL: no tile maps in {folder}")
        return 1
    faults = []
    for name in maps:
        faults += check(os.path.join(folder, name + ".jpg"), os.path.join(folder, name + ".tmx"))
    for f in faults:
        print("FAIL:", f)
    print(f"{len(maps)} battlefields checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
