#!/usr/bin/python3
"""Writes the three battlefields the levels are fought on: for each map name a
backdrop "assets/CUI/sence/<name>.jpg" and its tile map "<name>.tmx", whose
layer "floorLayer" says what a missed shot hits: floor (the ground the
monsters walk on, and whatever else a shot kicks dust from), sky, or open
ground (walls, wrecks, stones: a shot sparks there).

- map2: a ruined city street at dusk, ending in a barricade of wrecks.
- map3: a graveyard at night, ending in its back wall and gate.
- map6: a farm field in the late afternoon, ending in a rail fence.

Every backdrop is 2048 x 1024, drawn by one pinhole camera: the horizon at
height 590 (backdrop pixels, y up from the bottom), its vanishing point at
x 1120, the camera one unit above the ground with a focal length of 550
pixels, so the ground at depth Z lies at height 590 - 550 / Z. The walking
ground of every level on a map (its four reference points) lies on the
ground between the near cover (top at height 44) and the far edge (depth
4.66, height 472), inside two ground lines through the vanishing point.
At the battle's scale of 1.5 the picture covers the 1136 x 640 window
wherever it is dragged.

The tile map's tiles are 32 x 32: a tile is sky when it shows nothing but
sky, else floor when more of it shows ground than walls, else open.
The class of every pixel is painted together with its colour, so the tile
map follows the picture.

Uses python3-pil; the output is the same on every run.

Usage: tools/gen_battlefields.py [--root DIR] [--debug DIR]
(--debug also writes each picture with its tile classes tinted over it)
"""

import argparse
import base64
import math
import os
import random
import zlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter

W, H = 2048, 1024
TILE = 32
VPX, VPY, F = 1120.0, 590.0, 550.0
HY = H - VPY  # the horizon's image row
OPEN, FLOOR, SKY = 0, 1, 2
FAR_Z = 4.66  # the far edge: monsters are born on the ground just in front of it

# --- projection ---------------------------------------------------------------


def project(x, z, up=0.0):
    """Image point (y down) of the world point x across, z deep, up above the ground."""
    return (VPX + F * x / z, HY + F * (1.0 - up) / z)


def ground_z(y):
    """Depth of the ground at backdrop height y (below the horizon)."""
    return F / (VPY - y)


def solve(a, b):
    """Solves a x = b for a small dense system (Gaussian elimination)."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def homography(dst, src):
    """PIL perspective coefficients taking output points dst to input points src."""
    a, b = [], []
    for (x, y), (u, v) in zip(dst, src):
        a.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        b.append(u)
        a.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        b.append(v)
    return solve(a, b)


# --- textures -----------------------------------------------------------------


def noise(w, h, cell, rng, lo=0, hi=255):
    """Smooth value noise, one random value per cell, as an 'L' image."""
    gw, gh = max(2, w // cell + 2), max(2, h // cell + 2)
    grid = Image.frombytes("L", (gw, gh), bytes(rng.randrange(lo, hi + 1) for _ in range(gw * gh)))
    return grid.resize((gw * cell, gh * cell), Image.BICUBIC).crop((cell // 2, cell // 2, cell // 2 + w, cell // 2 + h))


def fractal(w, h, rng, cells=(256, 64, 16, 4), weights=(0.45, 0.3, 0.17, 0.08)):
    """Octaves of value noise, weighted, as an 'L' image."""
    out, total = None, 0.0
    for cell, wt in zip(cells, weights):
        n = noise(w, h, cell, rng)
        total += wt
        out = n if out is None else Image.blend(out, n, wt / total)
    return out


def tint(gray, dark, light):
    """Colours a grey image between two colours."""
    r = gray.point(lambda v: int(dark[0] + (light[0] - dark[0]) * v / 255))
    g = gray.point(lambda v: int(dark[1] + (light[1] - dark[1]) * v / 255))
    b = gray.point(lambda v: int(dark[2] + (light[2] - dark[2]) * v / 255))
    return Image.merge("RGB", (r, g, b))


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def vgradient(w, h, stops):
    """A vertical gradient image through (row fraction, colour) stops."""
    col = Image.new("RGB", (1, h))
    px = col.load()
    for y in range(h):
        f = y / max(1, h - 1)
        for (f0, c0), (f1, c1) in zip(stops, stops[1:]):
            if f0 <= f <= f1:
                px[0, y] = mix(c0, c1, (f - f0) / max(1e-9, f1 - f0))
                break
    return col.resize((w, h))


# --- the scene: colour and class painted together -------------------------------


class Scene:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.img = Image.new("RGB", (W, H))
        self.cls = Image.new("L", (W, H), SKY)

    def paste(self, layer, alpha, cls=None):
        """Lays a full-size colour layer over the picture where `alpha` is set."""
        self.img.paste(layer, (0, 0), alpha)
        if cls is not None:
            hard = alpha.point(lambda v: 255 if v >= 128 else 0)
            self.cls.paste(cls, (0, 0), hard)

    def polygon(self, pts, colour, cls=None, outline=None):
        ImageDraw.Draw(self.img).polygon(pts, fill=colour, outline=outline)
        if cls is not None:
            ImageDraw.Draw(self.cls).polygon(pts, fill=cls)

    def warp(self, tex, quad, cls=None, rect=None):
        """Lays an RGBA texture (or its `rect`) onto an image quad: the texture's
        top-left, top-right, bottom-right and bottom-left go to quad[0..3]."""
        x0, y0, x1, y1 = rect or (0, 0, tex.width, tex.height)
        src = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        coeffs = homography(quad, src)
        layer = tex.transform((W, H), Image.PERSPECTIVE, coeffs, Image.BICUBIC)
        box = Image.new("L", (W, H), 0)
        ImageDraw.Draw(box).polygon(quad, fill=255)
        alpha = ImageChops.multiply(layer.getchannel("A"), box)
        self.paste(layer.convert("RGB"), alpha, cls)

    def haze(self, colour, near_row, strength):
        """Distance haze: colour laid over the picture, strongest at the horizon."""
        a = Image.new("L", (1, H))
        px = a.load()
        for y in range(H):
            d = abs(y - HY)
            t = max(0.0, 1.0 - d / max(1.0, abs(near_row - HY)))
            # Thinner above the horizon, so the skyline stays readable.
            above = 1.0 if y >= HY else 0.35 + 0.65 * max(0.0, 1.0 - (HY - y) / 80.0)
            px[0, y] = int(255 * strength * t ** 1.8 * above)
        self.img.paste(Image.new("RGB", (W, H), colour), (0, 0), a.resize((W, H)))


def weathered(scene, pts, colour, cls, rng, stain, amount=0.6):
    """A polygon with blotches of `stain` over it (moss, soot, rust)."""
    scene.polygon(pts, colour, cls)
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    x0, y0 = int(max(0, min(xs))), int(max(0, min(ys)))
    x1, y1 = int(min(W, max(xs) + 1)), int(min(H, max(ys) + 1))
    if x1 - x0 < 2 or y1 - y0 < 2:
        return
    m = Image.new("L", (x1 - x0, y1 - y0), 0)
    ImageDraw.Draw(m).polygon([(x - x0, y - y0) for x, y in pts], fill=255)
    blot = noise(x1 - x0, y1 - y0, max(3, (x1 - x0) // 5), rng).point(lambda v: int(max(0, v - 110) * 1.8 * amount))
    scene.img.paste(Image.new("RGB", m.size, stain), (x0, y0), ImageChops.multiply(m, blot))


def facade(scene, x, z0, z1, top, tex, cls=OPEN):
    """A wall in the plane x = const from depth z0 to z1, from the ground to
    height `top`, textured with tex (its width runs along the depth)."""
    quad = [project(x, z0, top), project(x, z1, top), project(x, z1, 0), project(x, z0, 0)]
    scene.warp(tex, quad, cls)


def front(scene, x0, x1, z, bottom, top, tex, cls=OPEN):
    """A face in the plane z = const, facing the camera."""
    quad = [project(x0, z, top), project(x1, z, top), project(x1, z, bottom), project(x0, z, bottom)]
    scene.warp(tex, quad, cls)


def ground_plane(scene, tex, x_range, z_range, cls=FLOOR):
    """Lays a top-down texture (width across x_range, height along z_range from
    near at the top to far at the bottom) on the ground."""
    (xa, xb), (za, zb) = x_range, z_range
    quad = [project(xa, za), project(xb, za), project(xb, zb), project(xa, zb)]
    scene.warp(tex, quad, cls)


def texture_rgba(rgb, alpha=None):
    t = rgb.convert("RGBA")
    if alpha is not None:
        t.putalpha(alpha)
    return t


# --- shared pieces ---------------------------------------------------------------

# Texture scale of the ground: pixels per world unit across and along.
SU, SV = 300, 240
GX = (-7.5, 7.5)
GZ = (0.8, 14.0)


def ground_canvas():
    return int((GX[1] - GX[0]) * SU), int((GZ[1] - GZ[0]) * SV)


def gx(x):
    return (x - GX[0]) * SU


def gz(z):
    return (z - GZ[0]) * SV


def sky(scene, stops, glow=None):
    g = vgradient(W, H, stops)
    if glow:
        (cx, cy), radius, colour, strength = glow
        m = Image.new("L", (W, H), 0)
        ImageDraw.Draw(m).ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=int(255 * strength))
        m = m.filter(ImageFilter.GaussianBlur(radius * 0.45))
        g.paste(Image.new("RGB", (W, H), colour), (0, 0), m)
    scene.img.paste(g)
    scene.cls.paste(SKY, (0, 0, W, H))


def soft_clouds(scene, colour, count, band, size, opacity, blur):
    m = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(m)
    rng = scene.rng
    for _ in range(count):
        cx, cy = rng.uniform(0, W), rng.uniform(*band)
        for _ in range(6):
            rx, ry = rng.uniform(*size), rng.uniform(size[0] * 0.25, size[0] * 0.5)
            ox, oy = rng.uniform(-size[1], size[1]), rng.uniform(-ry * 0.4, ry * 0.4)
            d.ellipse((cx + ox - rx, cy + oy - ry, cx + ox + rx, cy + oy + ry), fill=int(255 * opacity))
    m = m.filter(ImageFilter.GaussianBlur(blur))
    scene.img.paste(Image.new("RGB", (W, H), colour), (0, 0), m)


def far_ground(scene, colour):
    """The ground between the last texture row and the horizon."""
    scene.polygon([(0, HY), (W, HY), (W, H), (0, H)], colour, FLOOR)


def wall_texture(w, h, rng, base, mortar, block=(60, 28), jitter=18, stain=None):
    """Stone or brick courses with noise."""
    img = tint(fractal(w, h, rng), mix(base, (0, 0, 0), 0.45), mix(base, (255, 255, 255), 0.15))
    d = ImageDraw.Draw(img)
    bw, bh = block
    for row, y in enumerate(range(0, h, bh)):
        d.line([(0, y), (w, y)], fill=mortar, width=2)
        off = (bw // 2) * (row % 2)
        for x in range(-off, w, bw):
            d.line([(x, y), (x, y + bh)], fill=mortar, width=2)
            if rng.random() < 0.25:
                shade = rng.randint(-jitter, jitter)
                d.rectangle((x + 2, y + 2, x + bw - 2, y + bh - 2),
                            fill=tuple(max(0, min(255, c + shade)) for c in mix(base, (0, 0, 0), 0.2)))
    if stain:
        s = noise(w, h, 48, rng).point(lambda v: max(0, v - 150) * 2)
        img.paste(Image.new("RGB", (w, h), stain), (0, 0), s)
    return img


def sandbag_row(scene, colour, cls, rng, height=44):
    """The player's own cover along the bottom of the picture."""
    d = ImageDraw.Draw(scene.img)
    dc = ImageDraw.Draw(scene.cls)
    dc.rectangle((0, H - height + 6, W, H), fill=cls)
    d.rectangle((0, H - height + 6, W, H), fill=mix(colour, (0, 0, 0), 0.55))
    for layer, (y0, y1) in enumerate([(H - 26, H + 4), (H - height, H - 16)]):
        x = -rng.randint(0, 60)
        while x < W:
            w = rng.randint(96, 130)
            shade = mix(colour, (0, 0, 0), rng.uniform(0.0, 0.3))
            d.rounded_rectangle((x, y0, x + w, y1), radius=12, fill=shade, outline=mix(shade, (0, 0, 0), 0.5), width=2)
            d.line([(x + 10, y0 + 7), (x + w - 10, y0 + 5)], fill=mix(shade, (255, 255, 255), 0.2), width=2)
            dc.rounded_rectangle((x, y0, x + w, y1), radius=12, fill=cls)
            x += w - 6


def grain(scene, strength):
    """Fine grain over the ground, strongest in front: it keeps the picture
    crisp at the battle's scale. The sky stays smooth."""
    rng = scene.rng
    n = Image.frombytes("L", (W, H), rng.randbytes(W * H)).filter(ImageFilter.GaussianBlur(0.7))
    depth = Image.new("L", (1, H))
    px = depth.load()
    for y in range(H):
        px[0, y] = 0 if y < HY + 20 else int(255 * min(1.0, (y - HY - 20) / 300.0))
    depth = depth.resize((W, H))
    for colour, mask in (((255, 255, 255), n.point(lambda v: int(max(0, v - 128) * strength))),
                         ((0, 0, 0), n.point(lambda v: int(max(0, 128 - v) * strength)))):
        scene.img.paste(Image.new("RGB", (W, H), colour), (0, 0), ImageChops.multiply(mask, depth))


def tiles_of(scene):
    """The barrier class of every tile, row by row from the top."""
    cols, rows = W // TILE, H // TILE
    out = []
    small = scene.cls
    for r in range(rows):
        row = []
        for c in range(cols):
            hist = small.crop((c * TILE, r * TILE, (c + 1) * TILE, (r + 1) * TILE)).histogram()
            n = TILE * TILE
            sky_n, floor_n, open_n = hist[SKY], hist[FLOOR], hist[OPEN]
            if sky_n == n:
                row.append(SKY)
            elif floor_n > open_n:
                row.append(FLOOR)
            else:
                row.append(OPEN)
        out.append(row)
    return out


def tile_map_text(tiles):
    """The map in the editor's own form: tiles with properties inline, the
    layer as base64 of zlib-compressed little-endian tile numbers."""
    gids = {OPEN: 0, FLOOR: 1, SKY: 2}
    raw = bytearray()
    for row in tiles:
        for t in row:
            raw += gids[t].to_bytes(4, "little")
    data = base64.b64encode(zlib.compress(bytes(raw), 9)).decode("ascii")
    cols, rows = W // TILE, H // TILE
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
        f'width="{cols}" height="{rows}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" '
        'nextlayerid="2" nextobjectid="1">\n'
        f' <tileset firstgid="1" name="barrier" tilewidth="{TILE}" tileheight="{TILE}" tilecount="2" columns="2">\n'
        f'  <image source="barrierTiles.png" width="{2 * TILE}" height="{TILE}"/>\n'
        '  <tile id="0">\n   <properties>\n    <property name="floor" value="TRUE"/>\n   </properties>\n  </tile>\n'
        '  <tile id="1">\n   <properties>\n    <property name="sky" value="TRUE"/>\n   </properties>\n  </tile>\n'
        ' </tileset>\n'
        f' <layer id="1" name="floorLayer" width="{cols}" height="{rows}">\n'
        f'  <data encoding="base64" compression="zlib">\n   {data}\n  </data>\n'
        ' </layer>\n'
        '</map>\n'
    )


def barrier_tiles_png():
    img = Image.new("RGBA", (2 * TILE, TILE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, TILE - 1, TILE - 1), fill=(170, 120, 60, 160), outline=(110, 70, 30, 255))
    d.rectangle((TILE, 0, 2 * TILE - 1, TILE - 1), fill=(90, 150, 230, 160), outline=(40, 90, 170, 255))
    return img


# --- map2: a ruined city street at dusk ---------------------------------------------

ROAD_L, ROAD_R = -920.0 / F, 830.0 / F  # the road's edges: x 200 and 1950 at height 40


def street(seed=2):
    s = Scene(seed)
    rng = s.rng
    sky(s, [(0.0, (28, 26, 58)), (0.25, (62, 44, 82)), (0.43, (168, 92, 78)), (0.5, (214, 132, 84)),
            (1.0, (214, 132, 84))], glow=((1180, HY - 40), 420, (240, 170, 110), 0.55))
    soft_clouds(s, (40, 34, 48), 9, (60, 330), (140, 220), 0.55, 38)  # smoke
    far_ground(s, (78, 66, 64))

    # Distant ruined skyline around the vanishing point.
    for _ in range(26):
        z = rng.uniform(9, 16)
        x0 = rng.uniform(-5.5, 5.0)
        w = rng.uniform(0.5, 1.5)
        top = rng.uniform(1.4, 3.6)
        tone = mix((46, 38, 48), (120, 84, 80), (z - 9) / 9)
        pts = [project(x0, z, 0), project(x0, z, top)]
        # Broken roof lines.
        steps = rng.randint(2, 4)
        for k in range(1, steps + 1):
            pts.append(project(x0 + w * k / steps, z, top - rng.uniform(0, 0.6)))
        pts.append(project(x0 + w, z, 0))
        s.polygon(pts, tone, OPEN)

    # The road, curbs and sidewalks, seen from above.
    tw, th = ground_canvas()
    asphalt = tint(fractal(tw, th, rng), (40, 40, 44), (92, 90, 92))
    d = ImageDraw.Draw(asphalt)
    walk = tint(fractal(tw, th, rng), (84, 80, 78), (132, 126, 120))
    side = Image.new("L", (tw, th), 0)
    ds = ImageDraw.Draw(side)
    ds.rectangle((0, 0, gx(ROAD_L - 0.14), th), fill=255)
    ds.rectangle((gx(ROAD_R + 0.14), 0, tw, th), fill=255)
    asphalt.paste(walk, (0, 0), side)
    # Paving joints on the sidewalks, curb stones along the road.
    for z in [GZ[0] + 0.6 * k for k in range(40)]:
        d.line([(0, gz(z)), (gx(ROAD_L - 0.14), gz(z))], fill=(70, 66, 64), width=3)
        d.line([(gx(ROAD_R + 0.14), gz(z)), (tw, gz(z))], fill=(70, 66, 64), width=3)
    for x in [ROAD_L - 0.8, ROAD_L - 1.45, ROAD_R + 0.8, ROAD_R + 1.45]:
        d.line([(gx(x), 0), (gx(x), th)], fill=(70, 66, 64), width=3)
    for x0, x1 in [(ROAD_L - 0.14, ROAD_L), (ROAD_R, ROAD_R + 0.14)]:
        d.rectangle((gx(x0), 0, gx(x1), th), fill=(150, 146, 140))
        for z in [GZ[0] + 0.35 * k for k in range(80)]:
            d.line([(gx(x0), gz(z)), (gx(x1), gz(z))], fill=(96, 92, 90), width=2)
    # Faded centre dashes and a stop line.
    for k in range(30):
        z = GZ[0] + 0.2 + 1.1 * k
        d.rectangle((gx(-0.06), gz(z), gx(0.02), gz(z + 0.55)), fill=(178, 160, 96))
    # Cracks, potholes, scorch marks and debris.
    cracks = Image.new("L", (tw, th), 0)
    dc = ImageDraw.Draw(cracks)

    def crack(x, z, heading, steps, width):
        pts = [(gx(x), gz(z))]
        for _ in range(steps):
            heading += rng.uniform(-0.5, 0.5)
            x += math.cos(heading) * 0.05
            z += math.sin(heading) * 0.05
            pts.append((gx(x), gz(z)))
            if width > 1 and rng.random() < 0.12:
                crack(x, z, heading + rng.choice((-1, 1)) * rng.uniform(0.6, 1.2), steps // 3, width - 1)
        dc.line(pts, fill=200, width=width)

    for _ in range(40):
        crack(rng.uniform(ROAD_L, ROAD_R), rng.uniform(GZ[0], 8), rng.uniform(0, 2 * math.pi), rng.randint(8, 26), 3)
    asphalt.paste(Image.new("RGB", (tw, th), (22, 22, 24)), (0, 0), cracks.filter(ImageFilter.GaussianBlur(0.8)))
    for _ in range(12):
        x, z, r = rng.uniform(ROAD_L + 0.3, ROAD_R - 0.3), rng.uniform(1.3, 7), rng.uniform(0.04, 0.09)
        pts = []
        for k in range(9):
            a = 2 * math.pi * k / 9
            rr = r * rng.uniform(0.6, 1.15)
            pts.append((gx(x + math.cos(a) * rr), gz(z + math.sin(a) * rr * 0.8)))
        d.polygon(pts, fill=(34, 33, 34), outline=(104, 100, 96))
    scorch = noise(tw, th, 70, rng).point(lambda v: max(0, v - 190) * 3)
    asphalt.paste(Image.new("RGB", (tw, th), (26, 23, 22)), (0, 0), scorch)
    # Oil stains and drying puddles that catch the fire light.
    for _ in range(10):
        x, z, r = rng.uniform(ROAD_L + 0.2, ROAD_R - 0.2), rng.uniform(1.5, 8), rng.uniform(0.15, 0.35)
        d.ellipse((gx(x - r), gz(z - r * 0.5), gx(x + r), gz(z + r * 0.5)), fill=(52, 46, 50))
        d.arc((gx(x - r), gz(z - r * 0.5), gx(x + r), gz(z + r * 0.5)), 190, 350, fill=(150, 110, 80), width=2)
    for _ in range(700):
        x, z = rng.uniform(GX[0], GX[1]), rng.uniform(GZ[0], 9)
        r = rng.uniform(0.008, 0.035)
        c = rng.choice([(66, 60, 56), (92, 84, 76), (112, 102, 92), (48, 44, 42)])
        pts = [(gx(x + math.cos(a) * r * rng.uniform(0.5, 1.2)), gz(z + math.sin(a) * r * rng.uniform(0.5, 1.2)))
               for a in (0, 1.3, 2.4, 3.5, 4.7, 5.6)]
        d.polygon([(px_ + 3, pz_ + 4) for px_, pz_ in pts], fill=(30, 28, 28))
        d.polygon(pts, fill=c)
    ground_plane(s, texture_rgba(asphalt), GX, GZ)

    # Building fronts on both sides: cracked plaster over brick, ruined at the
    # top, windows dark, shattered or burning.
    def block(x, z0, z1, top, tone, seed_off):
        r = random.Random(seed + seed_off)
        px = 220  # texture pixels per world unit
        tex_w, tex_h = int((z1 - z0) * px), int(top * px)
        tex = tint(fractal(tex_w, tex_h, r, cells=(128, 32, 8, 2)), mix(tone, (0, 0, 0), 0.5),
                   mix(tone, (255, 255, 255), 0.08))
        bricks = wall_texture(tex_w, tex_h, r, (104, 62, 48), (54, 40, 36), block=(18, 8), jitter=14)
        fallen = noise(tex_w, tex_h, 40, r).point(lambda v: 255 if v > 168 else 0)
        tex.paste(bricks, (0, 0), fallen)
        dt = ImageDraw.Draw(tex)
        storey = 0.62 * px
        for k in range(1, int(top / 0.62) + 1):
            y = tex_h - k * storey + 12
            dt.rectangle((0, y, tex_w, y + 10), fill=mix(tone, (0, 0, 0), 0.35))
        for row in range(int(top / 0.62)):
            for col in range(int((z1 - z0) / 0.42)):
                wx0 = col * 0.42 * px + 24
                wy0 = tex_h - (row + 1) * storey + 36
                if wy0 < 40:
                    continue
                w_, h_ = 46, 78
                dt.rectangle((wx0 - 5, wy0 - 5, wx0 + w_ + 5, wy0 + h_ + 8), fill=mix(tone, (0, 0, 0), 0.55))
                lit = r.random()
                if lit < 0.07:
                    # A burning room: glow inside, soot climbing above.
                    soot = Image.new("L", (tex_w, tex_h), 0)
                    ImageDraw.Draw(soot).polygon([(wx0 - 6, wy0), (wx0 + w_ + 6, wy0), (wx0 + w_ + 24, wy0 - 120),
                                                  (wx0 - 24, wy0 - 120)], fill=170)
                    tex.paste(Image.new("RGB", (tex_w, tex_h), (20, 16, 14)), (0, 0),
                              soot.filter(ImageFilter.GaussianBlur(14)))
                    dt.rectangle((wx0, wy0, wx0 + w_, wy0 + h_), fill=(255, 136, 40))
                    dt.rectangle((wx0 + 8, wy0 + 30, wx0 + w_ - 8, wy0 + h_), fill=(255, 210, 110))
                else:
                    dt.rectangle((wx0, wy0, wx0 + w_, wy0 + h_), fill=(14, 13, 16))
                    if lit > 0.55:
                        for _ in range(2):
                            gx0 = wx0 + r.uniform(0, w_ * 0.6)
                            dt.polygon([(gx0, wy0), (gx0 + r.uniform(8, 20), wy0),
                                        (gx0 + r.uniform(0, 12), wy0 + r.uniform(20, 50))], fill=(70, 78, 90))
                dt.line([(wx0 - 5, wy0 + h_ + 8), (wx0 + w_ + 5, wy0 + h_ + 8)],
                        fill=mix(tone, (255, 255, 255), 0.2), width=3)
        # Bullet scars and long cracks.
        for _ in range(int(tex_w * tex_h / 9000)):
            cx_, cy_ = r.uniform(0, tex_w), r.uniform(0, tex_h)
            dt.ellipse((cx_ - 2, cy_ - 2, cx_ + 2, cy_ + 2), fill=mix(tone, (0, 0, 0), 0.6))
        for _ in range(4):
            u, v = r.uniform(0, tex_w), r.uniform(0, tex_h * 0.5)
            pts = [(u, v)]
            for _ in range(6):
                u += r.uniform(-14, 14)
                v += r.uniform(10, 30)
                pts.append((u, v))
            dt.line(pts, fill=mix(tone, (0, 0, 0), 0.6), width=2)
        # Darker towards the street, lighter where the sky catches it.
        shade = vgradient(tex_w, tex_h, [(0.0, (255, 255, 255)), (1.0, (150, 140, 136))])
        tex = ImageChops.multiply(tex, shade)
        # Distance haze.
        tex = Image.blend(tex, Image.new("RGB", tex.size, (150, 100, 88)), min(0.5, 0.05 * (z0 + z1)))
        alpha = Image.new("L", (tex_w, tex_h), 255)
        da = ImageDraw.Draw(alpha)
        pts = [(0, 0)]
        u = 0
        while u < tex_w:
            u += r.randint(24, 80)
            pts.append((min(u, tex_w), r.randint(0, int(tex_h * 0.2))))
        pts += [(tex_w, 0)]
        da.polygon(pts, fill=0)
        facade(s, x, z0, z1, top, texture_rgba(tex, alpha))
        # The end wall that faces the camera shows the building's depth.
        if x < 0:
            quad_x0, quad_x1 = x - 0.9, x
        else:
            quad_x0, quad_x1 = x, x + 0.9
        end = Image.blend(tex.crop((0, 0, min(tex_w, int(0.9 * px)), tex_h)), Image.new("RGB", (1, 1)).resize(
            (min(tex_w, int(0.9 * px)), tex_h)), 0.45)
        end_alpha = alpha.crop((0, 0, min(tex_w, int(0.9 * px)), tex_h))
        front(s, quad_x0, quad_x1, z0, 0, top, texture_rgba(end, end_alpha))

    # Far to near, so nearer fronts cover farther ones.
    for i, (z0, z1, top, tone) in enumerate([(7.5, 11, 2.4, (92, 80, 76)), (5.2, 7.3, 3.1, (100, 90, 80)),
                                             (3.4, 5.0, 2.6, (86, 78, 74)), (2.0, 3.2, 3.6, (104, 94, 84)),
                                             (1.2, 1.95, 3.0, (94, 84, 78))]):
        block(-3.1, z0, z1, top, tone, 10 + i)
    for i, (z0, z1, top, tone) in enumerate([(7.0, 10.5, 2.0, (96, 86, 80)), (4.8, 6.8, 2.8, (90, 80, 74)),
                                             (3.3, 4.6, 3.4, (106, 96, 86)), (1.9, 3.1, 2.6, (98, 88, 82)),
                                             (1.1, 1.8, 3.3, (90, 80, 74))]):
        block(3.0, z0, z1, top, tone, 20 + i)

    # Rubble spilled from the ruins along the building lines.
    for side in (-1, 1):
        for _ in range(70):
            z = rng.uniform(1.3, 9)
            x = (-3.1 if side < 0 else 3.0) - side * rng.uniform(0, 0.45)
            w, h = rng.uniform(0.06, 0.2), rng.uniform(0.03, 0.1)
            c = rng.choice([(84, 74, 68), (110, 96, 84), (62, 54, 50), (120, 70, 54)])
            s.polygon([project(x - w, z), project(x - w * 0.2, z, h), project(x + w * 0.5, z, h * 0.7),
                       project(x + w, z)], c, FLOOR)

    # Leaning lamp posts.
    for x, z, lean in ((-2.0, 1.9, 0.1), (-2.0, 3.4, -0.05), (1.9, 2.3, -0.14), (1.9, 5.2, 0.0)):
        p0 = project(x, z, 0)
        p1 = project(x + lean, z, 2.1)
        p2 = project(x + lean + (0.35 if x < 0 else -0.35), z, 2.05)
        width = max(2, int(F * 0.05 / z))
        for a, b in ((p0, p1), (p1, p2)):
            ImageDraw.Draw(s.img).line([a, b], fill=(30, 30, 34), width=width)
            ImageDraw.Draw(s.cls).line([a, b], fill=OPEN, width=width)

    # The far edge: an overturned bus, wrecked cars and concrete blocks across the street.
    def wreck(x0, x1, z, height, colour, seed_off, body="car"):
        r = random.Random(seed + seed_off)
        tw_, th_ = int((x1 - x0) * 300), int(height * 300)
        tex = tint(fractal(tw_, th_, r, cells=(96, 32, 8), weights=(0.5, 0.35, 0.15)), mix(colour, (0, 0, 0), 0.55),
                   colour)
        dt = ImageDraw.Draw(tex)
        alpha = Image.new("L", (tw_, th_), 0)
        da = ImageDraw.Draw(alpha)
        if body == "bus":
            # Lying on its side: the roof faces the street, the wheels show above.
            da.rounded_rectangle((0, th_ * 0.18, tw_, th_), radius=int(th_ * 0.12), fill=255)
            for k in range(8):
                wx = 24 + k * (tw_ - 48) / 8
                dt.rectangle((wx, th_ * 0.3, wx + (tw_ - 48) / 8 - 16, th_ * 0.6), fill=(18, 20, 24))
            dt.rectangle((0, th_ * 0.72, tw_, th_ * 0.8), fill=mix(colour, (255, 255, 255), 0.3))
            for wx in (0.15, 0.3, 0.8):
                box = (tw_ * wx - th_ * 0.14, th_ * 0.06, tw_ * wx + th_ * 0.14, th_ * 0.3)
                da.ellipse(box, fill=255)
                dt.ellipse(box, fill=(20, 20, 20), outline=(60, 58, 56), width=4)
        elif body == "block":
            da.polygon([(0, th_), (tw_ * 0.12, 0), (tw_ * 0.88, 0), (tw_, th_)], fill=255)
            dt.line([(0, th_ * 0.55), (tw_, th_ * 0.55)], fill=(150, 120, 40), width=max(2, th_ // 10))
        else:
            da.polygon([(0, th_), (0, th_ * 0.45), (tw_ * 0.22, th_ * 0.4), (tw_ * 0.33, th_ * 0.05),
                        (tw_ * 0.72, th_ * 0.08), (tw_ * 0.86, th_ * 0.42), (tw_, th_ * 0.5), (tw_, th_)], fill=255)
            dt.polygon([(tw_ * 0.36, th_ * 0.14), (tw_ * 0.69, th_ * 0.16), (tw_ * 0.78, th_ * 0.4),
                        (tw_ * 0.3, th_ * 0.4)], fill=(16, 18, 22))
            for wx in (0.2, 0.78):
                dt.ellipse((tw_ * wx - th_ * 0.2, th_ * 0.72, tw_ * wx + th_ * 0.2, th_ * 1.1), fill=(14, 14, 14))
        burn = noise(tw_, th_, 24, r).point(lambda v: max(0, v - 120) * 2)
        tex.paste(Image.new("RGB", (tw_, th_), (26, 22, 22)), (0, 0), burn)
        tex = Image.blend(tex, Image.new("RGB", tex.size, (150, 100, 88)), 0.18)
        front(s, x0, x1, z, 0, height, texture_rgba(tex, alpha))

    wreck(-1.7, 1.5, FAR_Z + 0.9, 1.15, (178, 140, 56), 31, "bus")
    for x0, x1, z, h, c, k, kind in [
            (-4.4, -3.0, FAR_Z + 0.25, 0.78, (120, 40, 34), 32, "car"), (-2.9, -1.6, FAR_Z + 0.1, 0.72, (60, 80, 110), 33, "car"),
            (1.2, 2.5, FAR_Z + 0.15, 0.74, (90, 90, 96), 34, "car"), (2.5, 3.9, FAR_Z + 0.3, 0.8, (140, 130, 110), 35, "car"),
            (-1.5, -0.9, FAR_Z + 0.05, 0.42, (150, 146, 138), 36, "block"), (0.4, 1.0, FAR_Z + 0.05, 0.42, (150, 146, 138), 37, "block"),
            (-0.5, 0.1, FAR_Z + 0.35, 0.42, (140, 136, 128), 38, "block")]:
        wreck(x0, x1, z, h, c, k, kind)
    # Rubble heaps at the foot of the wrecks.
    for _ in range(40):
        x, z = rng.uniform(-4.0, 3.6), rng.uniform(FAR_Z - 0.05, FAR_Z + 0.3)
        w, h = rng.uniform(0.08, 0.25), rng.uniform(0.04, 0.12)
        c = rng.choice([(70, 62, 58), (96, 86, 78), (54, 48, 46)])
        pts = [project(x - w, z), project(x - w * 0.3, z, h), project(x + w * 0.4, z, h * 0.8), project(x + w, z)]
        s.polygon(pts, c, OPEN)
    # Fires on and behind the barricade, their glow on the street.
    glow = Image.new("L", (W, H), 0)
    dg = ImageDraw.Draw(glow)
    flames = Image.new("L", (W, H), 0)
    df = ImageDraw.Draw(flames)
    for x, z, up in ((-3.7, FAR_Z + 0.25, 0.78), (-0.6, FAR_Z + 0.9, 1.15), (3.2, FAR_Z + 0.3, 0.8)):
        cx, cy = project(x, z, up)
        dg.ellipse((cx - 120, cy - 90, cx + 120, cy + 90), fill=170)
        for _ in range(30):
            fx, fh, fw = cx + rng.gauss(0, 22), rng.uniform(14, 70), rng.uniform(6, 16)
            tip = fx + rng.uniform(-10, 10)
            df.polygon([(fx - fw, cy + 6), (fx - fw * 0.6, cy - fh * 0.5), (tip, cy - fh), (fx + fw * 0.6, cy - fh * 0.5),
                        (fx + fw, cy + 6)], fill=rng.randint(150, 240))
    road_glow = Image.new("L", (W, H), 0)
    cx, cy = project(0, FAR_Z + 0.2)
    ImageDraw.Draw(road_glow).ellipse((cx - 520, cy - 60, cx + 520, cy + 190), fill=90)
    s.img.paste(Image.new("RGB", (W, H), (255, 130, 50)), (0, 0), road_glow.filter(ImageFilter.GaussianBlur(60)))
    s.img.paste(Image.new("RGB", (W, H), (255, 140, 50)), (0, 0), glow.filter(ImageFilter.GaussianBlur(34)))
    s.img.paste(Image.new("RGB", (W, H), (255, 170, 60)), (0, 0), flames.filter(ImageFilter.GaussianBlur(5)))
    s.img.paste(Image.new("RGB", (W, H), (255, 236, 150)), (0, 0),
                flames.point(lambda v: max(0, v - 170) * 3).filter(ImageFilter.GaussianBlur(3)))
    s.cls.paste(OPEN, (0, 0), flames.point(lambda v: 255 if v > 128 else 0))
    # Smoke rising from the fires into the sky, soft so the sky stays sky.
    smoke = Image.new("L", (W, H), 0)
    dsm = ImageDraw.Draw(smoke)
    for x0 in (-3.7, -0.6, 3.2):
        cx, cy = project(x0, FAR_Z + 0.6, 1.0)
        for k in range(12):
            r = 40 + 14 * k
            dsm.ellipse((cx + 30 * k - r, cy - 60 * k - r, cx + 30 * k + r, cy - 60 * k + r), fill=max(40, 120 - 6 * k))
    s.img.paste(Image.new("RGB", (W, H), (44, 36, 40)), (0, 0), smoke.filter(ImageFilter.GaussianBlur(50)))
    s.haze((150, 96, 84), H - 300, 0.45)

    sandbag_row(s, (150, 130, 94), FLOOR, rng)
    return s


# --- map3: a graveyard at night -------------------------------------------------------


def graveyard(seed=3):
    s = Scene(seed)
    rng = s.rng
    sky(s, [(0.0, (22, 30, 62)), (0.3, (42, 58, 94)), (0.5, (92, 112, 130)), (1.0, (92, 112, 130))],
        glow=((1560, 150), 260, (160, 180, 200), 0.5))
    soft_clouds(s, (38, 48, 72), 7, (80, 320), (170, 260), 0.45, 44)
    far_ground(s, (30, 40, 38))

    # Distant tree line and hills.
    hills = [(0, HY)]
    for x in range(0, W + 64, 64):
        hills.append((x, HY - 18 - 22 * math.sin(x / 260.0) - rng.uniform(0, 10)))
    hills.append((W, HY))
    s.polygon(hills, (22, 28, 34), OPEN)
    for _ in range(60):
        x, z = rng.uniform(-12, 12), rng.uniform(11, 18)
        cx, cy = project(x, z, 0)
        r = rng.uniform(12, 30)
        s.polygon([(cx - r * 0.15, cy), (cx - r * 0.15, cy - r * 1.4), (cx + r * 0.15, cy - r * 1.4),
                   (cx + r * 0.15, cy)], (18, 24, 28), OPEN)
        ImageDraw.Draw(s.img).ellipse((cx - r, cy - r * 2.6, cx + r, cy - r * 0.9), fill=(20, 28, 32))
        ImageDraw.Draw(s.cls).ellipse((cx - r, cy - r * 2.6, cx + r, cy - r * 0.9), fill=OPEN)

    # The lawn, the gravel path and the trampled ground between the graves.
    tw, th = ground_canvas()
    lawn = tint(fractal(tw, th, rng), (16, 30, 20), (58, 82, 52))
    d = ImageDraw.Draw(lawn)
    for _ in range(9000):
        x, z = rng.uniform(GX[0], GX[1]), rng.uniform(GZ[0], 10)
        d.line([(gx(x), gz(z)), (gx(x) + rng.uniform(-4, 4), gz(z) - rng.uniform(6, 14))],
               fill=rng.choice([(30, 52, 30), (70, 96, 60), (22, 38, 24)]), width=2)
    worn = Image.new("L", (tw, th), 0)
    dw = ImageDraw.Draw(worn)
    dw.polygon([(gx(ROAD_L + 0.2), 0), (gx(ROAD_R - 0.2), 0), (gx(ROAD_R * 0.55), th), (gx(ROAD_L * 0.55), th)], fill=150)
    worn = worn.filter(ImageFilter.GaussianBlur(60))
    mud = tint(fractal(tw, th, rng), (38, 34, 28), (84, 76, 62))
    lawn.paste(mud, (0, 0), ImageChops.multiply(worn, noise(tw, th, 40, rng, 90, 255)))
    path = tint(fractal(tw, th, rng, cells=(64, 16, 4, 2)), (52, 54, 52), (116, 114, 106))
    pm = Image.new("L", (tw, th), 0)
    ImageDraw.Draw(pm).rectangle((gx(-0.42), 0, gx(0.48), th), fill=255)
    lawn.paste(path, (0, 0), pm)
    for x in (-0.46, 0.48):
        for z in [GZ[0] + 0.22 * k for k in range(60)]:
            d.rectangle((gx(x - 0.04), gz(z), gx(x + 0.04), gz(z + 0.18)), fill=(104, 104, 98), outline=(52, 52, 50))
    for _ in range(900):
        x, z = rng.uniform(GX[0], GX[1]), rng.uniform(GZ[0], 8)
        r = rng.uniform(0.012, 0.03)
        d.ellipse((gx(x - r), gz(z - r * 0.6), gx(x + r), gz(z + r * 0.6)),
                  fill=rng.choice([(92, 60, 30), (120, 80, 36), (70, 46, 26)]))
    ground_plane(s, texture_rgba(lawn), GX, GZ)

    # Back wall with its gate: the far edge.
    stone = wall_texture(3600, 150, random.Random(seed + 1), (96, 100, 104), (52, 54, 58), block=(70, 30),
                         stain=(40, 56, 44))
    alpha = Image.new("L", stone.size, 255)
    gate_l, gate_r = -1.05, 1.1
    to_u = lambda x: (x + 6.5) / 13.0 * stone.width
    ImageDraw.Draw(alpha).rectangle((to_u(gate_l), 0, to_u(gate_r), stone.height), fill=0)
    # A few fallen stones make the top uneven.
    for _ in range(14):
        u = rng.uniform(0, stone.width)
        ImageDraw.Draw(alpha).rectangle((u, 0, u + rng.uniform(30, 90), rng.uniform(10, 40)), fill=0)
    front(s, -6.5, 6.5, FAR_Z + 0.15, 0, 0.48, texture_rgba(stone, alpha))
    for x in (gate_l - 0.16, gate_r):
        pil = wall_texture(120, 300, random.Random(seed + 2), (110, 112, 116), (56, 58, 62), block=(40, 24))
        front(s, x, x + 0.16, FAR_Z + 0.1, 0, 0.78, texture_rgba(pil))
        cx, cy = project(x + 0.08, FAR_Z + 0.1, 0.86)
        s.polygon([(cx - 16, cy + 9), (cx, cy - 12), (cx + 16, cy + 9)], (120, 122, 126), OPEN)
    # The iron gate stands open against the pillars.
    for side, x in ((-1, gate_l), (1, gate_r)):
        for k in range(9):
            bx = x - side * 0.03 * k
            p0, p1 = project(bx, FAR_Z + 0.1 - 0.09 * k, 0), project(bx, FAR_Z + 0.1 - 0.09 * k, 0.62)
            ImageDraw.Draw(s.img).line([p0, p1], fill=(20, 20, 24), width=3)
            ImageDraw.Draw(s.cls).line([p0, p1], fill=OPEN, width=3)

    # The chapel behind the wall, with its spire.
    chapel_x0, chapel_x1, cz = -3.7, -2.0, 7.5
    wall = wall_texture(600, 500, random.Random(seed + 3), (70, 74, 84), (40, 42, 48), block=(60, 26))
    dwl = ImageDraw.Draw(wall)
    dwl.rounded_rectangle((250, 160, 350, 360), radius=50, fill=(210, 160, 80))
    dwl.line([(300, 160), (300, 360)], fill=(50, 40, 30), width=8)
    dwl.line([(250, 250), (350, 250)], fill=(50, 40, 30), width=8)
    front(s, chapel_x0, chapel_x1, cz, 0, 1.7, texture_rgba(wall))
    p = [project(chapel_x0 - 0.1, cz, 1.7), project((chapel_x0 + chapel_x1) / 2, cz, 2.5), project(chapel_x1 + 0.1, cz, 1.7)]
    s.polygon(p, (22, 24, 32), OPEN)
    sx = chapel_x1 - 0.45
    s.polygon([project(sx - 0.3, cz, 1.5), project(sx + 0.3, cz, 1.5), project(sx + 0.3, cz, 3.1),
               project(sx - 0.3, cz, 3.1)], (40, 44, 54), OPEN)
    s.polygon([project(sx - 0.36, cz, 3.1), project(sx, cz, 5.0), project(sx + 0.36, cz, 3.1)], (16, 18, 26), OPEN)
    cx, cy = project(sx, cz, 5.0)
    s.polygon([(cx - 3, cy), (cx + 3, cy), (cx + 3, cy - 34), (cx - 3, cy - 34)], (16, 18, 26), OPEN)
    s.polygon([(cx - 12, cy - 24), (cx + 12, cy - 24), (cx + 12, cy - 18), (cx - 12, cy - 18)], (16, 18, 26), OPEN)
    cx, cy = project(sx, cz, 2.3)
    ImageDraw.Draw(s.img).ellipse((cx - 10, cy - 10, cx + 10, cy + 10), fill=(200, 150, 70))

    # Dead trees behind the wall: thick trunks, few heavy boughs.
    def tree(x, z, height, seed_off):
        r = random.Random(seed + seed_off)
        def bough(px, py, length, angle, width, depth):
            ex, ey = px + math.cos(angle) * length, py - math.sin(angle) * length
            ImageDraw.Draw(s.img).line([(px, py), (ex, ey)], fill=(14, 16, 20), width=int(width))
            ImageDraw.Draw(s.cls).line([(px, py), (ex, ey)], fill=OPEN, width=int(width))
            if depth > 0:
                for da in (-0.5, 0.45):
                    bough(ex, ey, length * r.uniform(0.55, 0.7), angle + da + r.uniform(-0.15, 0.15),
                          max(7, width * 0.66), depth - 1)
        bx, by = project(x, z, 0)
        bough(bx, by, F * height / z * 0.45, math.pi / 2 + r.uniform(-0.08, 0.08), F * 0.14 / z, 2)

    for k, (x, z, h) in enumerate([(-5.6, 6.2, 3.2), (2.6, 6.6, 2.8), (4.8, 8.5, 3.4), (-1.2, 9.5, 2.4),
                                   (1.4, 11, 2.6)]):
        tree(x, z, h, 40 + k)

    # Graves in rows on both sides, a mausoleum on the right.
    def grave(x, z, kind, seed_off):
        r = random.Random(seed + seed_off)
        w, h = r.uniform(0.22, 0.34), r.uniform(0.32, 0.5)
        tone = mix((104, 108, 114), (62, 66, 72), r.random())
        if kind == "cross":
            for (ax0, ax1, ay0, ay1) in ((-0.04, 0.04, 0, h * 1.3), (-w * 0.4, w * 0.4, h * 0.85, h * 1.0)):
                s.polygon([project(x + ax0, z, ay0), project(x + ax1, z, ay0), project(x + ax1, z, ay1),
                           project(x + ax0, z, ay1)], tone, OPEN)
            return
        pts = [project(x - w / 2, z, 0), project(x - w / 2, z, h * 0.75)]
        for k in range(1, 8):
            a = math.pi - math.pi * k / 8
            pts.append(project(x + math.cos(a) * w / 2, z, h * 0.75 + math.sin(a) * w * 0.45))
        pts += [project(x + w / 2, z, h * 0.75), project(x + w / 2, z, 0)]
        weathered(s, pts, tone, OPEN, r, (46, 64, 40))
        ImageDraw.Draw(s.img).polygon(pts, outline=mix(tone, (0, 0, 0), 0.5))
        # An engraved name plate.
        ex0, ey0 = project(x - w * 0.28, z, h * 0.62)
        ex1, ey1 = project(x + w * 0.28, z, h * 0.3)
        for k in range(3):
            yy = ey0 + (ey1 - ey0) * (k + 0.5) / 3
            ImageDraw.Draw(s.img).line([(ex0 + (ex1 - ex0) * 0.1 * k, yy), (ex1 - (ex1 - ex0) * 0.1 * k, yy)],
                                       fill=mix(tone, (0, 0, 0), 0.45), width=max(1, int(F * 0.012 / z)))
        # The moonlit edge and a mound of earth in front.
        lx0, ly0 = project(x + w / 2 - 0.02, z, 0)
        lx1, ly1 = project(x + w / 2 - 0.02, z, h * 0.75)
        ImageDraw.Draw(s.img).line([(lx0, ly0), (lx1, ly1)], fill=mix(tone, (230, 236, 240), 0.5), width=3)
        mound = [project(x - w * 0.55, z - 0.02), project(x - w * 0.4, z - 0.4, 0.03),
                 project(x + w * 0.4, z - 0.4, 0.03), project(x + w * 0.55, z - 0.02)]
        s.polygon(mound, (36, 44, 32), FLOOR)

    graves = []
    for z in (8.0, 6.6, 5.4, 4.4, 3.6, 3.0, 2.5, 2.1, 1.75, 1.45):
        for x in (-4.9, -3.9, -3.0, -2.25):
            if z < 2.2 and x > -2.9:
                continue
            graves.append((x + rng.uniform(-0.1, 0.1), z, "cross" if rng.random() < 0.25 else "stone"))
        for x in (2.1, 2.9, 3.8, 4.8):
            if 2.4 < z < 3.7 and x < 3.5:
                continue  # the mausoleum stands there
            if z < 2.2 and x < 2.8:
                continue
            graves.append((x + rng.uniform(-0.1, 0.1), z, "cross" if rng.random() < 0.25 else "stone"))
    # Far to near.
    graves.sort(key=lambda g: -g[1])
    mausoleum_done = False
    for k, (x, z, kind) in enumerate(graves):
        if not mausoleum_done and z < 3.7:
            mz, mx0, mx1 = 3.6, 2.15, 3.3
            tex = wall_texture(500, 420, random.Random(seed + 5), (104, 108, 112), (56, 58, 62), block=(64, 30))
            dt = ImageDraw.Draw(tex)
            dt.rectangle((170, 180, 330, 420), fill=(12, 12, 16))
            for u in range(180, 330, 20):
                dt.line([(u, 180), (u, 420)], fill=(60, 62, 66), width=4)
            front(s, mx0, mx1, mz, 0, 0.95, texture_rgba(tex))
            side = wall_texture(300, 420, random.Random(seed + 6), (80, 84, 88), (44, 46, 50), block=(64, 30))
            facade(s, mx0, mz, mz + 1.1, 0.95, texture_rgba(side))
            s.polygon([project(mx0 - 0.06, mz, 0.95), project((mx0 + mx1) / 2, mz, 1.35), project(mx1 + 0.06, mz, 0.95)],
                      (70, 74, 80), OPEN)
            mausoleum_done = True
        grave(x, z, kind, 100 + k)
    # Candles on a few graves.
    for _ in range(6):
        x, z, _k = rng.choice(graves)
        cx, cy = project(x, z - 0.05, 0.05)
        m = Image.new("L", (W, H), 0)
        ImageDraw.Draw(m).ellipse((cx - 26, cy - 26, cx + 26, cy + 26), fill=140)
        s.img.paste(Image.new("RGB", (W, H), (255, 170, 80)), (0, 0), m.filter(ImageFilter.GaussianBlur(10)))
        ImageDraw.Draw(s.img).ellipse((cx - 3, cy - 5, cx + 3, cy + 3), fill=(255, 230, 160))

    # Ground fog along the wall and between the graves.
    fog = Image.new("L", (W, H), 0)
    dfog = ImageDraw.Draw(fog)
    for z in (FAR_Z + 0.3, 3.2, 2.2):
        y = project(0, z)[1]
        dfog.rectangle((0, y - 40, W, y + 10), fill=90)
    fog = ImageChops.multiply(fog.filter(ImageFilter.GaussianBlur(26)), noise(W, H, 120, rng, 60, 255))
    s.img.paste(Image.new("RGB", (W, H), (120, 140, 150)), (0, 0), fog)
    s.haze((60, 78, 92), H - 320, 0.6)

    # The near edge: an old kerb of stone with the stumps of an iron fence.
    kerb = wall_texture(W, 46, random.Random(seed + 7), (110, 112, 110), (54, 56, 56), block=(90, 22))
    s.img.paste(kerb, (0, H - 46))
    s.cls.paste(OPEN, (0, H - 46, W, H))
    d = ImageDraw.Draw(s.img)
    for x in range(20, W, 86):
        d.line([(x, H - 46), (x, H - 46 - rng.randint(0, 6))], fill=(24, 24, 26), width=6)
    return s


# --- map6: a farm field in the late afternoon -------------------------------------------

FIELD_L, FIELD_R = -920.0 / F, 980.0 / F  # the field's edges: x 200 and 2100 at height 40


def field(seed=6):
    s = Scene(seed)
    rng = s.rng
    sky(s, [(0.0, (84, 138, 204)), (0.3, (140, 176, 214)), (0.48, (242, 208, 160)), (0.6, (246, 200, 140)),
            (1.0, (246, 200, 140))], glow=((560, HY - 30), 380, (255, 226, 170), 0.6))
    soft_clouds(s, (250, 244, 236), 8, (90, 300), (150, 240), 0.6, 44)
    far_ground(s, (150, 140, 84))

    # Distant hills and a tree line.
    for tone, amp, base, ph in (((120, 140, 120), 46, 26, 0.3), ((96, 118, 82), 26, 8, 1.7)):
        pts = [(0, HY + 2)]
        for x in range(0, W + 32, 32):
            pts.append((x, HY - base - amp * (0.5 + 0.5 * math.sin(x / 300.0 + ph)) - rng.uniform(0, 3)))
        pts.append((W, HY + 2))
        s.polygon(pts, tone, OPEN)
    for _ in range(70):
        x, z = rng.uniform(-14, 14), rng.uniform(10, 16)
        cx, cy = project(x, z, 0)
        r = rng.uniform(10, 24)
        for ox, oy, rr in ((0, -r * 1.2, r), (-r * 0.6, -r * 0.8, r * 0.8), (r * 0.6, -r * 0.8, r * 0.8)):
            box = (cx + ox - rr, cy + oy - rr, cx + ox + rr, cy + oy + rr)
            ImageDraw.Draw(s.img).ellipse(box, fill=mix((54, 80, 44), (90, 110, 70), rng.random()))
            ImageDraw.Draw(s.cls).ellipse(box, fill=OPEN)

    # Stubble between the field's edges, the dirt track, standing wheat beyond.
    tw, th = ground_canvas()
    wheat = tint(fractal(tw, th, rng), (150, 110, 40), (236, 196, 96))
    d = ImageDraw.Draw(wheat)
    for _ in range(16000):
        x, z = rng.uniform(GX[0], GX[1]), rng.uniform(GZ[0], 9)
        d.line([(gx(x), gz(z)), (gx(x) + rng.uniform(-3, 3), gz(z) - rng.uniform(8, 20))],
               fill=rng.choice([(120, 86, 30), (214, 176, 80), (250, 220, 120)]), width=2)
    stubble = tint(fractal(tw, th, rng), (122, 96, 52), (196, 164, 100))
    ds = ImageDraw.Draw(stubble)
    for x in [FIELD_L + 0.22 * k for k in range(60)]:
        if x > FIELD_R:
            break
        ds.line([(gx(x), 0), (gx(x), th)], fill=(104, 80, 44), width=5)
    for _ in range(9000):
        x, z = rng.uniform(FIELD_L, FIELD_R), rng.uniform(GZ[0], 9)
        ds.line([(gx(x), gz(z)), (gx(x), gz(z) - rng.uniform(3, 8))], fill=(220, 196, 130), width=2)
    m = Image.new("L", (tw, th), 0)
    ImageDraw.Draw(m).rectangle((gx(FIELD_L), 0, gx(FIELD_R), th), fill=255)
    wheat.paste(stubble, (0, 0), m.filter(ImageFilter.GaussianBlur(6)))
    track = tint(fractal(tw, th, rng, cells=(64, 16, 4, 2)), (96, 70, 44), (160, 124, 84))
    dt = ImageDraw.Draw(track)
    for x in (-0.32, 0.34):
        dt.rectangle((gx(x - 0.09), 0, gx(x + 0.09), th), fill=(88, 62, 38))
    tm = Image.new("L", (tw, th), 0)
    ImageDraw.Draw(tm).rectangle((gx(-0.55), 0, gx(0.62), th), fill=255)
    wheat.paste(track, (0, 0), tm.filter(ImageFilter.GaussianBlur(8)))
    # Stones and clods on the track, each with its shadow.
    for _ in range(420):
        x, z = rng.uniform(-0.5, 0.6), rng.uniform(GZ[0], 8)
        r = rng.uniform(0.008, 0.03)
        pts = [(gx(x + math.cos(a) * r * rng.uniform(0.6, 1.2)), gz(z + math.sin(a) * r * rng.uniform(0.5, 1.0)))
               for a in (0, 1.1, 2.2, 3.3, 4.4, 5.5)]
        d.polygon([(u + 3, v + 3) for u, v in pts], fill=(70, 52, 34))
        d.polygon(pts, fill=rng.choice([(150, 128, 100), (118, 96, 72), (170, 150, 120)]))
    ground_plane(s, texture_rgba(wheat), GX, GZ)

    # The barn, the silo and a windmill behind the fence.
    barn_tex = Image.new("RGB", (800, 400), (150, 46, 36))
    db = ImageDraw.Draw(barn_tex)
    for u in range(0, 800, 26):
        db.line([(u, 0), (u, 400)], fill=(110, 32, 26), width=4)
    db.rectangle((300, 150, 500, 400), fill=(70, 30, 24), outline=(236, 230, 220), width=12)
    db.line([(300, 150), (500, 400)], fill=(236, 230, 220), width=10)
    db.line([(500, 150), (300, 400)], fill=(236, 230, 220), width=10)
    bx0, bx1, bz = -4.4, -2.3, 7.2
    front(s, bx0, bx1, bz, 0, 1.3, texture_rgba(barn_tex))
    s.polygon([project(bx0 - 0.12, bz, 1.3), project(bx0 + 0.25, bz, 1.95), project(bx1 - 0.25, bz, 1.95),
               project(bx1 + 0.12, bz, 1.3)], (70, 58, 56), OPEN)
    side = Image.new("RGB", (600, 400), (120, 38, 30))
    ds2 = ImageDraw.Draw(side)
    for u in range(0, 600, 26):
        ds2.line([(u, 0), (u, 400)], fill=(90, 28, 22), width=4)
    facade(s, bx1, bz, bz + 1.8, 1.3, texture_rgba(side))
    sx, sz = 3.6, 8.6
    for k in range(20):
        t = k / 19
        tone = mix((150, 156, 160), (96, 100, 106), t)
        s.polygon([project(sx - 0.42 + 0.84 * t, sz, 0), project(sx - 0.42 + 0.84 * t + 0.05, sz, 0),
                   project(sx - 0.42 + 0.84 * t + 0.05, sz, 2.6), project(sx - 0.42 + 0.84 * t, sz, 2.6)], tone, OPEN)
    pts = [project(sx - 0.42 + 0.84 * k / 10, sz, 2.6 + 0.4 * math.sin(math.pi * k / 10)) for k in range(11)]
    s.polygon(pts, (110, 114, 120), OPEN)
    # Windmill on its lattice tower.
    wx, wz = 1.8, 12.0
    for a, b in (((-0.25, 0), (-0.06, 2.3)), ((0.25, 0), (0.06, 2.3))):
        p0, p1 = project(wx + a[0], wz, a[1]), project(wx + b[0], wz, b[1])
        ImageDraw.Draw(s.img).line([p0, p1], fill=(70, 70, 74), width=5)
        ImageDraw.Draw(s.cls).line([p0, p1], fill=OPEN, width=5)
    hub = project(wx, wz, 2.35)
    for k in range(12):
        a = k * math.pi / 6
        e = (hub[0] + math.cos(a) * 34, hub[1] + math.sin(a) * 34)
        ImageDraw.Draw(s.img).line([hub, e], fill=(80, 80, 86), width=7)
        ImageDraw.Draw(s.cls).line([hub, e], fill=OPEN, width=7)

    # The rail fence across the field: the far edge, open where the track runs.
    def fence(x0, x1, z, seed_off):
        r = random.Random(seed + seed_off)
        tex = Image.new("RGBA", (int((x1 - x0) * 400), 140), (0, 0, 0, 0))
        dt2 = ImageDraw.Draw(tex)
        for v in (20, 70):
            dt2.rectangle((0, v, tex.width, v + 18), fill=(120, 88, 56, 255), outline=(70, 50, 30, 255))
        for u in range(0, tex.width, 150):
            lean = r.randint(-6, 6)
            dt2.polygon([(u, 0), (u + 22, 0), (u + 22 + lean, 140), (u + lean, 140)], fill=(100, 72, 44, 255))
        front(s, x0, x1, z, 0, 0.38, tex)

    fence(-7.0, -0.75, FAR_Z + 0.05, 1)
    fence(0.85, 7.0, FAR_Z + 0.05, 2)
    # A broken rail leans by the gap.
    p = [project(-0.75, FAR_Z, 0), project(-0.55, FAR_Z - 0.3, 0), project(-0.5, FAR_Z - 0.3, 0.05),
         project(-0.7, FAR_Z, 0.3)]
    s.polygon(p, (110, 80, 50), OPEN)
    # Scarecrow in the wheat on the left and a rusty tractor on the right.
    cx, cy = project(-2.9, 2.6, 0)
    sc = F / 2.6
    s.polygon([(cx - 4, cy), (cx + 4, cy), (cx + 4, cy - sc * 1.2), (cx - 4, cy - sc * 1.2)], (90, 64, 40), OPEN)
    s.polygon([(cx - sc * 0.35, cy - sc * 0.95), (cx + sc * 0.35, cy - sc * 0.95), (cx + sc * 0.35, cy - sc * 0.88),
               (cx - sc * 0.35, cy - sc * 0.88)], (90, 64, 40), OPEN)
    # A ragged shirt with a torn hem and straw at the cuffs.
    shirt = [(cx - sc * 0.2, cy - sc * 1.0), (cx + sc * 0.2, cy - sc * 1.0), (cx + sc * 0.17, cy - sc * 0.5)]
    for k in range(7):
        t = k / 6
        shirt.append((cx + sc * (0.17 - 0.34 * t), cy - sc * (0.5 - (0.05 if k % 2 else 0))))
    weathered(s, shirt, (70, 90, 130), OPEN, rng, (40, 50, 70))
    for side in (-1, 1):
        sx0 = cx + side * sc * 0.35
        for k in range(6):
            ImageDraw.Draw(s.img).line([(sx0, cy - sc * 0.92), (sx0 + side * rng.uniform(6, 16), cy - sc * (0.92 - rng.uniform(-0.06, 0.08)))],
                                       fill=(220, 180, 90), width=3)
    head = (cx - sc * 0.1, cy - sc * 1.22, cx + sc * 0.1, cy - sc * 1.02)
    ImageDraw.Draw(s.img).ellipse(head, fill=(196, 170, 120))
    ImageDraw.Draw(s.cls).ellipse(head, fill=OPEN)
    s.polygon([(cx - sc * 0.26, cy - sc * 1.17), (cx + sc * 0.26, cy - sc * 1.17), (cx + sc * 0.1, cy - sc * 1.24),
               (cx, cy - sc * 1.38), (cx - sc * 0.1, cy - sc * 1.24)], (110, 84, 40), OPEN)
    tr = Image.new("RGBA", (900, 520), (0, 0, 0, 0))
    dtr = ImageDraw.Draw(tr)
    dtr.rectangle((80, 200, 640, 420), fill=(150, 60, 40, 255))
    dtr.rectangle((420, 40, 640, 220), fill=(120, 50, 36, 255), outline=(60, 30, 24, 255), width=10)
    dtr.rectangle((450, 70, 610, 190), fill=(40, 50, 60, 255))
    dtr.ellipse((520, 260, 860, 520), fill=(30, 28, 26, 255))
    dtr.ellipse((600, 340, 780, 480), fill=(90, 84, 70, 255))
    dtr.ellipse((40, 330, 260, 520), fill=(30, 28, 26, 255))
    rust = noise(900, 520, 30, rng).point(lambda v: max(0, v - 120) * 2)
    tr.paste(Image.new("RGBA", (900, 520), (100, 56, 30, 255)), (0, 0), ImageChops.multiply(rust, tr.getchannel("A")))
    front(s, 2.55, 3.75, 2.3, 0, 0.7, tr)

    s.haze((236, 206, 160), H - 330, 0.5)

    # The near edge: a row of straw bales.
    d = ImageDraw.Draw(s.img)
    dc = ImageDraw.Draw(s.cls)
    x = -30
    while x < W:
        w = rng.randint(150, 190)
        top = H - 44 + rng.randint(0, 4)
        tone = mix((224, 182, 90), (180, 140, 60), rng.random())
        d.rectangle((x, top, x + w, H), fill=tone, outline=mix(tone, (0, 0, 0), 0.45), width=3)
        for k in range(40):
            u = x + rng.uniform(4, w - 4)
            d.line([(u, top + rng.uniform(4, 16)), (u + rng.uniform(-8, 8), H)], fill=mix(tone, (120, 90, 30), 0.5), width=1)
        d.line([(x + w * 0.3, top), (x + w * 0.3, H)], fill=(120, 90, 50), width=3)
        d.line([(x + w * 0.7, top), (x + w * 0.7, H)], fill=(120, 90, 50), width=3)
        dc.rectangle((x, top, x + w, H), fill=FLOOR)
        x += w + rng.randint(-4, 2)
    return s


MAPS = {"map2": street, "map3": graveyard, "map6": field}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--debug", help="also write each picture with its tile classes tinted over it")
    args = ap.parse_args()
    out = os.path.join(args.root, "assets", "CUI", "sence")
    os.makedirs(out, exist_ok=True)
    barrier_tiles_png().save(os.path.join(out, "barrierTiles.png"), optimize=False)
    for name, build in MAPS.items():
        scene = build()
        grain(scene, 0.3)
        scene.img.save(os.path.join(out, name + ".jpg"), quality=90, subsampling=0, optimize=False)
        tiles = tiles_of(scene)
        with open(os.path.join(out, name + ".tmx"), "w", encoding="utf-8", newline="\n") as f:
            f.write(tile_map_text(tiles))
        if args.debug:
            os.makedirs(args.debug, exist_ok=True)
            over = scene.img.copy()
            tint_layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
            d = ImageDraw.Draw(tint_layer)
            for r, row in enumerate(tiles):
                for c, t in enumerate(row):
                    col = {OPEN: None, FLOOR: (255, 140, 0, 70), SKY: (0, 120, 255, 70)}[t]
                    if col:
                        d.rectangle((c * TILE, r * TILE, c * TILE + TILE - 1, r * TILE + TILE - 1), fill=col)
            over.paste(tint_layer, (0, 0), tint_layer)
            over.save(os.path.join(args.debug, name + "_tiles.png"))
        print("wrote", os.path.join(out, name + ".jpg"), "and", name + ".tmx")


if __name__ == "__main__":
    main()
