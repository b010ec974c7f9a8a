"""A drawn frame and the outline traced from it."""

from . import draw as D
from . import geom as G


class Frame:
    """One painted picture with its origin, silhouette and traced contour.

    img: RGBA at one pixel per unit; pivot: the pixel of the origin (0, 0);
    contour: the silhouette's outer boundary in units (y up, clockwise)."""

    def __init__(self, img, x0, y1):
        self.img = img
        self.x0, self.y1 = x0, y1
        self.pivot = (-x0, y1)
        w, h = img.size
        mask = D.alpha_mask(img)
        mask = D.unpinch(mask, w, h)
        blobs = G.count_blobs(mask, w, h)
        if blobs != 1:
            mask = _largest_blob(mask, w, h)
        self.mask = mask
        self.blobs = blobs
        self.size = (w, h)
        corners = G.trace_outer(mask, w, h)
        self.contour = [(x0 + x, y1 - y) for x, y in corners]

    def opaque_bounds(self):
        return G.bbox(self.contour)


def _largest_blob(mask, w, h):
    seen = bytearray(w * h)
    best = None
    for i in range(w * h):
        if mask[i] and not seen[i]:
            comp = [i]
            seen[i] = 1
            k = 0
            while k < len(comp):
                j = comp[k]
                k += 1
                x, y = j % w, j // w
                for ny in (y - 1, y, y + 1):
                    for nx in (x - 1, x, x + 1):
                        if 0 <= nx < w and 0 <= ny < h:
                            q = ny * w + nx
                            if mask[q] and not seen[q]:
                                seen[q] = 1
                                comp.append(q)
            if best is None or len(comp) > len(best):
                best = comp
    out = bytearray(w * h)
    for j in best or []:
        out[j] = 1
    return out


def render(extent, painter):
    """Paints with `painter(canvas)` on a canvas covering `extent` (units:
    x0, y0, x1, y1) and crops the result to its opaque pixels."""
    x0, y0, x1, y1 = extent
    cv = D.Canvas(x0, y0, x1, y1)
    painter(cv)
    img = cv.finish()
    box = img.getchannel("A").point(lambda v: 255 if v >= 8 else 0).getbbox()
    if not box:
        raise ValueError("nothing was drawn")
    l, t, r, b = box
    img = img.crop((l, t, r, b))
    return Frame(img, x0 + l, y1 - t)
