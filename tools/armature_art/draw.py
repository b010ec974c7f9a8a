"""Drawing in armature units (x right, y up) on a supersampled canvas.

A figure is painted part by part, back to front: each part is a mask that
gets a flat colour, soft shading (light from the upper left), a dark rim and
then its details. The canvas keeps the union of all parts, which is the
figure's silhouette."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 3  # supersampling factor


def mix(c, d, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c, d))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) version of colour c."""
    if f <= 1:
        return tuple(int(round(v * f)) for v in c[:3])
    return tuple(int(round(v + (255 - v) * (f - 1))) for v in c[:3])


class Canvas:
    """Unit rectangle [x0, x1] x [y0, y1] drawn at SS pixels per unit."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.w = (x1 - x0) * SS
        self.h = (y1 - y0) * SS
        self.img = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        self.sil = Image.new("L", (self.w, self.h), 0)

    # coordinates
    def px(self, p):
        return ((p[0] - self.x0) * SS, (self.y1 - p[1]) * SS)

    def pxs(self, pts):
        return [self.px(p) for p in pts]

    def new_mask(self):
        return Image.new("L", (self.w, self.h), 0)

    # shapes into a mask (value 255)
    def m_poly(self, m, pts, value=255):
        ImageDraw.Draw(m).polygon(self.pxs(pts), fill=value)
        return m

    def m_disc(self, m, c, r, value=255):
        x, y = self.px(c)
        rr = r * SS
        ImageDraw.Draw(m).ellipse([x - rr, y - rr, x + rr, y + rr], fill=value)
        return m

    def m_ellipse(self, m, c, rx, ry, angle=0.0, value=255, n=40):
        pts = []
        a = math.radians(angle)
        for k in range(n):
            t = 2 * math.pi * k / n
            ex, ey = rx * math.cos(t), ry * math.sin(t)
            pts.append((c[0] + ex * math.cos(a) - ey * math.sin(a), c[1] + ex * math.sin(a) + ey * math.cos(a)))
        return self.m_poly(m, pts, value)

    def m_capsule(self, m, p0, p1, r0, r1=None, value=255):
        """Tapered capsule: discs at both ends joined by their tangents."""
        if r1 is None:
            r1 = r0
        self.m_disc(m, p0, r0, value)
        self.m_disc(m, p1, r1, value)
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        L = math.hypot(dx, dy)
        if L < 1e-6:
            return m
        ux, uy = dx / L, dy / L
        nx, ny = -uy, ux
        s = max(-1.0, min(1.0, (r0 - r1) / L))
        c = math.sqrt(1 - s * s)
        # tangent points
        a0 = (p0[0] + r0 * (s * ux + c * nx), p0[1] + r0 * (s * uy + c * ny))
        b0 = (p0[0] + r0 * (s * ux - c * nx), p0[1] + r0 * (s * uy - c * ny))
        a1 = (p1[0] + r1 * (s * ux + c * nx), p1[1] + r1 * (s * uy + c * ny))
        b1 = (p1[0] + r1 * (s * ux - c * nx), p1[1] + r1 * (s * uy - c * ny))
        return self.m_poly(m, [a0, a1, b1, b0], value)

    def m_chain(self, m, pts, radii):
        for k in range(len(pts) - 1):
            self.m_capsule(m, pts[k], pts[k + 1], radii[k], radii[k + 1])
        return m

    def m_line(self, m, pts, width, value=255):
        ImageDraw.Draw(m).line(self.pxs(pts), fill=value, width=max(1, int(round(width * SS))), joint="curve")
        return m

    # painting
    def paint(self, mask, colour, depth=0.5, light=0.25, rim=1.3, rim_colour=None, clip=None):
        """Fills `mask` with `colour`, shaded, with a dark rim `rim` units wide."""
        if clip is not None:
            mask = ImageChops.multiply(mask, clip)
        box = mask.getbbox()
        if not box:
            return mask
        pad = int(6 * SS)
        box = (max(0, box[0] - pad), max(0, box[1] - pad), min(self.w, box[2] + pad), min(self.h, box[3] + pad))
        m = mask.crop(box)
        size = m.size
        d = int(3 * SS)
        blur = ImageFilter.GaussianBlur(2.5 * SS)
        # darkness: 1 near the lower-right edge, 0 inside
        shifted = Image.new("L", size, 0)
        shifted.paste(m, (-d, -d))
        lit = shifted.filter(blur)
        dark = ImageChops.invert(lit)
        dark = ImageChops.multiply(dark, m)
        shifted2 = Image.new("L", size, 0)
        shifted2.paste(m, (d, d))
        hi = ImageChops.invert(shifted2.filter(blur))
        hi = ImageChops.multiply(hi, m)
        base = Image.new("RGBA", size, tuple(colour[:3]) + (255,))
        dark_l = Image.new("RGBA", size, shade(colour, 0.45) + (255,))
        hi_l = Image.new("RGBA", size, shade(colour, 1.45) + (255,))
        layer = base
        layer = Image.composite(dark_l, layer, dark.point(lambda v: int(v * depth)))
        layer = Image.composite(hi_l, layer, hi.point(lambda v: int(v * light)))
        if rim > 0:
            k = max(3, int(round(rim * SS)) * 2 + 1)
            inner = rank_filter(m, k, ImageChops.darker)
            edge = ImageChops.subtract(m, inner)
            rc = rim_colour if rim_colour is not None else shade(colour, 0.3)
            layer = Image.composite(Image.new("RGBA", size, tuple(rc[:3]) + (255,)), layer, edge)
        layer.putalpha(m)
        self.img.alpha_composite(layer, (box[0], box[1]))
        self.sil.paste(255, (box[0], box[1]), m)
        return mask

    def detail(self, mask, colour, clip=True, alpha=255):
        """Flat detail (eyes, stains, stitches) inside the silhouette so far."""
        if clip:
            mask = ImageChops.multiply(mask, self.sil)
        if alpha < 255:
            mask = mask.point(lambda v: v * alpha // 255)
        layer = Image.new("RGBA", (self.w, self.h), tuple(colour[:3]) + (255,))
        layer.putalpha(mask)
        self.img.alpha_composite(layer)

    def cut(self, mask):
        """Removes `mask` from the drawing and the silhouette."""
        inv = ImageChops.invert(mask)
        a = self.img.getchannel("A")
        self.img.putalpha(ImageChops.multiply(a, inv))
        self.sil = ImageChops.multiply(self.sil, inv)

    def finish(self):
        """The image at one pixel per unit."""
        return self.img.resize((self.w // SS, self.h // SS), Image.BOX)


def rank_filter(m, k, pick):
    """ImageFilter.MinFilter(k) (pick ImageChops.darker) or MaxFilter(k)
    (ImageChops.lighter), the same bytes: a k x k square's extreme is the
    extreme of its rows' extremes, and the image's edge pixels repeated
    outside give what the square's part inside the image gives. Two sweeps of
    k - 1 shifted copies instead of a sort of k * k pixels each."""
    r = k // 2
    w, h = m.size
    outside = 255 if pick is ImageChops.darker else 0

    def sweep(src, horizontal):
        out = src
        for s in range(1, r + 1):
            for d in (s, -s):
                shifted = Image.new("L", (w, h), outside)
                shifted.paste(src, (d, 0) if horizontal else (0, d))
                out = pick(out, shifted)
        return out

    return sweep(sweep(m, True), False)


_DIGITS = b"0" + b"1" * 255  # a mask row as binary digits


def unpinch(mask, w, h):
    """Fills one pixel of every 2x2 block that touches only across a
    diagonal, so a traced outline never passes a corner twice. Rows are
    walked left to right, each fill seen by the blocks after it, until
    nothing changes; whole rows as bits find the blocks worth a look."""
    m = bytearray(mask)
    changed = True
    while changed:
        changed = False
        for y in range(h - 1):
            r0, r1 = y * w, (y + 1) * w
            # bit x: the pixel at x of the upper (up) and lower (lo) row
            up = int(bytes(m[r0:r0 + w]).translate(_DIGITS)[::-1], 2)
            lo = int(bytes(m[r1:r1 + w]).translate(_DIGITS)[::-1], 2)
            up1, lo1 = up >> 1, lo >> 1  # the pixel at x + 1
            pinched = ((up & lo1 & ~up1 & ~lo) | (up1 & lo & ~up & ~lo1)) & ((1 << (w - 1)) - 1)
            x = 0
            while pinched >> x:
                rest = pinched >> x
                x += (rest & -rest).bit_length() - 1
                # a fill at x + 1 changes the block at x + 1: look at it too
                while x < w - 1:
                    a, b, c, d = m[r0 + x], m[r0 + x + 1], m[r1 + x], m[r1 + x + 1]
                    if a and d and not b and not c:
                        m[r0 + x + 1] = 1
                        changed = True
                        x += 1
                        continue
                    if b and c and not a and not d:
                        m[r0 + x] = 1
                        changed = True
                    x += 1
                    break
    return m


def alpha_mask(img, threshold=128):
    a = img.getchannel("A")
    return bytearray(a.point([1 if v >= threshold else 0 for v in range(256)]).tobytes())


def fill_holes(mask, w, h):
    """Marks every pixel not reachable from the border as inside."""
    outside = bytearray(w * h)
    stack = []
    for x in range(w):
        for y in (0, h - 1):
            i = y * w + x
            if not mask[i] and not outside[i]:
                outside[i] = 1
                stack.append(i)
    for y in range(h):
        for x in (0, w - 1):
            i = y * w + x
            if not mask[i] and not outside[i]:
                outside[i] = 1
                stack.append(i)
    while stack:
        i = stack.pop()
        x, y = i % w, i // w
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < w and 0 <= ny < h:
                j = ny * w + nx
                if not mask[j] and not outside[j]:
                    outside[j] = 1
                    stack.append(j)
    return bytearray(0 if outside[i] else 1 for i in range(w * h))
