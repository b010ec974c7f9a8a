"""Plane geometry for the hit outlines: tracing a drawn silhouette, reducing
the trace to a fixed number of points, and the checks every stored outline
must pass. Units are armature units, x right, y up."""

import heapq
import math


# --- polygon checks -----------------------------------------------------------

def signed_area(poly):
    """Shoelace area; negative for a clockwise outline (y up)."""
    s = 0
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        s += x0 * y1 - x1 * y0
    return s / 2


def _orient(a, b, c):
    v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    return (v > 0) - (v < 0)


def _on_segment(a, b, p):
    return min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def segments_cross(a, b, c, d):
    """True when segments ab and cd share any point."""
    o1, o2, o3, o4 = _orient(a, b, c), _orient(a, b, d), _orient(c, d, a), _orient(c, d, b)
    if o1 != o2 and o3 != o4:
        return True
    if o1 == 0 and _on_segment(a, b, c):
        return True
    if o2 == 0 and _on_segment(a, b, d):
        return True
    if o3 == 0 and _on_segment(c, d, a):
        return True
    if o4 == 0 and _on_segment(c, d, b):
        return True
    return False


def is_simple(poly):
    """No repeated point and no two non-adjacent edges meet; adjacent edges
    meet only at their shared point."""
    n = len(poly)
    if len(set(map(tuple, poly))) != n:
        return False
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        for j in range(i + 1, n):
            c, d = poly[j], poly[(j + 1) % n]
            if j == i + 1 or (i == 0 and j == n - 1):
                # adjacent: they may only touch at the shared vertex
                shared = b if j == i + 1 else a
                other_ab = a if j == i + 1 else b
                other_cd = d if j == i + 1 else c
                if _orient(other_ab, shared, other_cd) == 0:
                    # collinear neighbours: folding back onto itself is a crossing
                    if (_on_segment(shared, other_ab, other_cd) and other_cd != shared) or \
                       (_on_segment(shared, other_cd, other_ab) and other_ab != shared):
                        return False
                continue
            if segments_cross(a, b, c, d):
                return False
    return True


def inside_even_odd(poly, x, y):
    """The battle's crossing rule: an edge counts when y lies strictly above
    one end and at or below the other and the edge meets the horizontal line
    strictly left of the point."""
    inside = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi < y <= yj) or (yj < y <= yi):
            if xi + (y - yi) / (yj - yi) * (xj - xi) < x:
                inside = not inside
        j = i
    return inside


def bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


# --- tracing --------------------------------------------------------------------

# Directions on the pixel-corner lattice, y down: east, south, west, north.
_DIRS = [(1, 0), (0, 1), (-1, 0), (0, -1)]


def trace_outer(mask, width, height):
    """Outer boundary of the one blob in `mask` (a bytes-like of width*height,
    non-zero inside), as pixel-corner points in drawing order, y down,
    clockwise on screen. Diagonal contacts count as joined."""

    def inside(x, y):
        return 0 <= x < width and 0 <= y < height and mask[y * width + x] != 0

    start = None
    for y in range(height):
        row = y * width
        for x in range(width):
            if mask[row + x]:
                start = (x, y)
                break
        if start:
            break
    if start is None:
        raise ValueError("empty silhouette")
    # Walk the cracks with the inside on the right.
    x, y = start
    d = 0
    pts = []
    sx, sy, sd = x, y, d
    while True:
        dx, dy = _DIRS[d]
        # pixels ahead-left and ahead-right of the corner (x, y) moving in d
        if d == 0:
            la, ra = (x, y - 1), (x, y)
        elif d == 1:
            la, ra = (x, y), (x - 1, y)
        elif d == 2:
            la, ra = (x - 1, y), (x - 1, y - 1)
        else:
            la, ra = (x - 1, y - 1), (x, y - 1)
        if inside(*la):
            nd = (d + 3) % 4  # turn left
        elif inside(*ra):
            nd = d
        else:
            nd = (d + 1) % 4  # turn right
        if nd != d:
            # every corner where the walk turns is a point; the walk ends
            # when it turns back onto its first crack
            pts.append((x, y))
            d = nd
            if (x, y, d) == (sx, sy, sd):
                break
            continue
        x, y = x + dx, y + dy
    return pts


_ONES = bytes([0] + [1] * 255)  # non-zero bytes to 1


def count_blobs(mask, width, height):
    """Number of 8-connected blobs (so stray pixels are caught): runs of each
    row joined to the runs above them that they touch, diagonals included."""
    flat = bytes(mask).translate(_ONES)
    parent = []

    def root(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    prev = []
    for y in range(height):
        row = flat[y * width:(y + 1) * width]
        runs = []
        x = row.find(1)
        j = 0
        while x >= 0:
            e = row.find(0, x)
            if e < 0:
                e = width
            label = None
            # previous-row runs touching [x - 1, e] (diagonals join)
            while j < len(prev) and prev[j][1] < x:
                j += 1
            k = j
            while k < len(prev) and prev[k][0] <= e:
                r = root(prev[k][2])
                if label is None:
                    label = r
                elif r != label:
                    parent[r] = label
                k += 1
            if label is None:
                label = len(parent)
                parent.append(label)
            runs.append((x, e, label))
            x = row.find(1, e)
        prev = runs
    return sum(1 for i, p in enumerate(parent) if p == i)


# --- reduction --------------------------------------------------------------------

def _seg_dist(p, a, b):
    ax, ay = a
    bx, by = b
    px, py = p
    dx, dy = bx - ax, by - ay
    L2 = dx * dx + dy * dy
    if L2 == 0:
        return math.hypot(px - ax, py - ay)
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / L2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def reduce_outline(contour, n, keep=()):
    """Picks n points of the closed `contour` (y up): first its extreme
    points and the indices in `keep`, then, one at a time, the point that
    lies farthest from the outline chosen so far. Returns the points in
    contour order starting at the highest one (leftmost of a tie)."""
    m = len(contour)
    if m < n:
        raise ValueError(f"a contour of {m} points cannot give {n}")
    xs = [p[0] for p in contour]
    ys = [p[1] for p in contour]

    def first(pred):
        for i in range(m):
            if pred(i):
                return i
        return 0

    top = max(ys)
    top_i = min((i for i in range(m) if ys[i] == top), key=lambda i: (xs[i], i))
    chosen = {top_i,
              first(lambda i: xs[i] == min(xs)),
              first(lambda i: xs[i] == max(xs)),
              first(lambda i: ys[i] == min(ys))}
    chosen.update(keep)
    if len(chosen) > n:
        raise ValueError("more kept points than the outline may hold")

    def span_best(a, b):
        # farthest contour point strictly between a and b (cyclic)
        best, best_i = -1.0, None
        i = (a + 1) % m
        while i != b:
            dd = _seg_dist(contour[i], contour[a], contour[b])
            if dd > best:
                best, best_i = dd, i
            i = (i + 1) % m
        return best, best_i

    heap = []
    order = sorted(chosen)

    def push(a, b):
        dd, i = span_best(a, b)
        if i is not None:
            heapq.heappush(heap, (-dd, i, a, b))

    for k in range(len(order)):
        push(order[k], order[(k + 1) % len(order)])
    live = set(order)
    nxt = {order[k]: order[(k + 1) % len(order)] for k in range(len(order))}
    while len(live) < n:
        negd, i, a, b = heapq.heappop(heap)
        if nxt.get(a) != b:
            continue  # this span was split already
        live.add(i)
        nxt[a] = i
        nxt[i] = b
        push(a, i)
        push(i, b)
    idx = sorted(live)
    k0 = idx.index(top_i)
    idx = idx[k0:] + idx[:k0]
    return [tuple(contour[i]) for i in idx]


def nearest_index(contour, p):
    best, bi = None, 0
    for i, q in enumerate(contour):
        d = (q[0] - p[0]) ** 2 + (q[1] - p[1]) ** 2
        if best is None or d < best:
            best, bi = d, i
    return bi


def rotate_about(points, cx, cy, deg):
    """Rotates clockwise by `deg` degrees (y up) about (cx, cy)."""
    a = math.radians(-deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]
