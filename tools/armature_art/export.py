"""Armature exports: images packed into sheets, bones, animations, written as
the JSON the engine reads (docs/armature-format.md), and a checker of that
format for the generator's own use."""

import io
import json
import os

from PIL import Image

SHEET_MAX = 1024
GAP = 2


class Export:
    def __init__(self, name, frame_rate=24):
        self.name = name
        self.frame_rate = frame_rate
        self.images = {}  # name -> (PIL image, pivot (px from top-left))
        self.bones = []
        self.animations = []

    def image(self, name, img, pivot):
        if name in self.images:
            raise ValueError(f"{self.name}: image {name} twice")
        self.images[name] = (img, (int(pivot[0]), int(pivot[1])))
        return name

    def bone(self, name, parent="", display="", **fields):
        b = {"name": name, "parent": parent}
        for k in ("x", "y", "rotation", "scaleX", "scaleY", "opacity", "z"):
            if k in fields:
                b[k] = fields.pop(k)
        if fields:
            raise ValueError(f"unknown bone fields {sorted(fields)}")
        if display:
            b["display"] = display
        self.bones.append(b)
        return b

    def animation(self, name, frames, loop, tracks, events=()):
        self.animations.append({"name": name, "frames": frames, "loop": loop, "tracks": tracks,
                                "events": [{"frame": f, "name": n} for f, n in events]})

    # --- writing ---------------------------------------------------------------

    def _pack(self):
        """Shelf packing, tallest first; returns sheets and image records."""
        order = sorted(self.images, key=lambda n: (-self.images[n][0].size[1], -self.images[n][0].size[0], n))
        sheets = []  # each: dict(w, h, shelves, items)
        placed = {}
        for n in order:
            img = self.images[n][0]
            w, h = img.size
            if w + GAP > SHEET_MAX or h + GAP > SHEET_MAX:
                raise ValueError(f"{self.name}: image {n} ({w}x{h}) is larger than a sheet")
            spot = None
            for si, s in enumerate(sheets):
                for shelf in s["shelves"]:
                    if shelf["h"] >= h and shelf["x"] + w <= SHEET_MAX:
                        spot = (si, shelf)
                        break
                if spot:
                    break
                if s["y"] + h <= SHEET_MAX:
                    shelf = {"y": s["y"], "h": h, "x": 0}
                    s["shelves"].append(shelf)
                    s["y"] += h + GAP
                    spot = (si, shelf)
                    break
            if not spot:
                s = {"shelves": [], "y": 0, "items": []}
                sheets.append(s)
                shelf = {"y": 0, "h": h, "x": 0}
                s["shelves"].append(shelf)
                s["y"] = h + GAP
                spot = (len(sheets) - 1, shelf)
            si, shelf = spot
            placed[n] = (si + 1, shelf["x"], shelf["y"], w, h)
            sheets[si]["items"].append(n)
            shelf["x"] += w + GAP
        out = []
        for si, s in enumerate(sheets):
            sw = max(placed[n][1] + placed[n][3] for n in s["items"])
            sh = max(placed[n][2] + placed[n][4] for n in s["items"])
            im = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
            for n in s["items"]:
                _, x, y, _, _ = placed[n]
                im.paste(self.images[n][0], (x, y))
            out.append(im)
        return out, placed

    def document(self, sheet_names, placed):
        images = {}
        for n in sorted(self.images):
            s, x, y, w, h = placed[n]
            images[n] = {"sheet": s, "rect": [x, y, w, h], "pivot": list(self.images[n][1])}
        return {
            "format": "armature",
            "version": 1,
            "name": self.name,
            "frameRate": self.frame_rate,
            "sheets": sheet_names,
            "images": images,
            "bones": self.bones,
            "animations": self.animations,
        }

    def write(self, folder):
        sheets, placed = self._pack()
        names = [f"{self.name}_{k + 1}.png" for k in range(len(sheets))]
        doc = self.document(names, placed)
        problems = check_document(doc, {n: im.size for n, im in zip(names, sheets)})
        if problems:
            raise ValueError(f"{self.name}: " + "; ".join(problems))
        os.makedirs(folder, exist_ok=True)
        written = []
        for n, im in zip(names, sheets):
            path = os.path.join(folder, n)
            write_png(im, path)
            written.append(path)
        path = os.path.join(folder, self.name + ".json")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(dumps(doc))
        written.append(path)
        return written, doc


def write_png(im, path):
    buf = io.BytesIO()
    im.save(buf, format="PNG", optimize=True)
    with open(path, "wb") as f:
        f.write(buf.getvalue())


def dumps(doc):
    """Compact but readable: one line per image, bone, key frame and event."""
    def one(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))

    lines = ["{"]
    head = ["format", "version", "name", "frameRate", "sheets"]
    for k in head:
        lines.append(f'  "{k}": {one(doc[k])},')
    lines.append('  "images": {')
    items = list(doc["images"].items())
    for i, (k, v) in enumerate(items):
        lines.append(f"    {one(k)}: {one(v)}" + ("," if i + 1 < len(items) else ""))
    lines.append("  },")
    lines.append('  "bones": [')
    for i, b in enumerate(doc["bones"]):
        lines.append("    " + one(b) + ("," if i + 1 < len(doc["bones"]) else ""))
    lines.append("  ],")
    lines.append('  "animations": [')
    for ai, a in enumerate(doc["animations"]):
        lines.append("    {")
        lines.append(f'      "name": {one(a["name"])}, "frames": {a["frames"]}, "loop": {one(a["loop"])},')
        lines.append('      "tracks": {')
        tracks = list(a["tracks"].items())
        for ti, (bn, keys) in enumerate(tracks):
            lines.append(f"        {one(bn)}: [")
            for ki, key in enumerate(keys):
                lines.append("          " + one(key) + ("," if ki + 1 < len(keys) else ""))
            lines.append("        ]" + ("," if ti + 1 < len(tracks) else ""))
        lines.append("      },")
        lines.append('      "events": [')
        for ei, e in enumerate(a["events"]):
            lines.append("        " + one(e) + ("," if ei + 1 < len(a["events"]) else ""))
        lines.append("      ]")
        lines.append("    }" + ("," if ai + 1 < len(doc["animations"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# --- the format's rules ------------------------------------------------------------

_KEY_FIELDS = {"frame", "x", "y", "rotation", "scaleX", "scaleY", "opacity", "display", "z", "tween"}
_BONE_FIELDS = {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "opacity", "z", "display"}


def _num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def check_document(doc, sheet_sizes):
    """Every rule of the export format; returns the problems found."""
    p = []
    if doc.get("format") != "armature" or doc.get("version") != 1:
        p.append("format/version")
    if not _num(doc.get("frameRate", 24)) or doc.get("frameRate", 24) <= 0:
        p.append("frameRate")
    sheets = doc.get("sheets", [])
    for s in sheets:
        if s.startswith("/") or ".." in s.replace("\\", "/").split("/"):
            p.append(f"sheet path {s}")
        if s not in sheet_sizes:
            p.append(f"sheet {s} missing")
    images = doc.get("images", {})
    for n, im in images.items():
        s = im.get("sheet")
        if not isinstance(s, int) or not 1 <= s <= len(sheets):
            p.append(f"images.{n}.sheet")
            continue
        x, y, w, h = im["rect"]
        sw, sh = sheet_sizes.get(sheets[s - 1], (0, 0))
        if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > sw or y + h > sh:
            p.append(f"images.{n}.rect outside its sheet")
        if len(im.get("pivot", [])) != 2:
            p.append(f"images.{n}.pivot")
    names = set()
    for i, b in enumerate(doc.get("bones", [])):
        if set(b) - _BONE_FIELDS:
            p.append(f"bones[{i}] fields {sorted(set(b) - _BONE_FIELDS)}")
        if b["name"] in names:
            p.append(f"bones[{i}].name twice")
        par = b.get("parent", "")
        if par and par not in names:
            p.append(f"bones[{i}].parent {par} unknown or listed later")
        names.add(b["name"])
        d = b.get("display", "")
        if d and d not in images:
            p.append(f"bones[{i}].display {d}")
        if "opacity" in b and not 0 <= b["opacity"] <= 255:
            p.append(f"bones[{i}].opacity")
    anims = set()
    for ai, a in enumerate(doc.get("animations", [])):
        if a["name"] in anims:
            p.append(f"animations[{ai}].name twice")
        anims.add(a["name"])
        n = a.get("frames")
        if not isinstance(n, int) or n < 1:
            p.append(f"animations[{ai}].frames")
            continue
        for bn, keys in a.get("tracks", {}).items():
            if bn not in names:
                p.append(f"animations[{ai}].tracks.{bn} unknown bone")
            last = -1
            for ki, k in enumerate(keys):
                if set(k) - _KEY_FIELDS:
                    p.append(f"animations[{ai}].tracks.{bn}[{ki}] fields")
                f = k.get("frame")
                if not isinstance(f, int) or not 0 <= f < n:
                    p.append(f"animations[{ai}].tracks.{bn}[{ki}].frame: {f} is outside 0..{n - 1}")
                elif f <= last:
                    p.append(f"animations[{ai}].tracks.{bn}[{ki}].frame out of order")
                else:
                    last = f
                d = k.get("display")
                if d and d not in images:
                    p.append(f"animations[{ai}].tracks.{bn}[{ki}].display {d}")
                if "opacity" in k and not 0 <= k["opacity"] <= 255:
                    p.append(f"animations[{ai}].tracks.{bn}[{ki}].opacity")
        last = -1
        for ei, e in enumerate(a.get("events", [])):
            f = e.get("frame")
            if not isinstance(f, int) or not 0 <= f < n:
                p.append(f"animations[{ai}].events[{ei}].frame: {f} is outside 0..{n - 1}")
            elif f < last:
                p.append(f"animations[{ai}].events[{ei}] out of order")
            else:
                last = f
            if not isinstance(e.get("name"), str) or not e["name"]:
                p.append(f"animations[{ai}].events[{ei}].name")
    return p


# --- sampling a pose (for the generator's own checks) ----------------------------------

def pose_at(doc, anim, frame):
    """Bone -> (display, x, y, rotation, scaleX, scaleY, opacity, z) at `frame`
    of animation `anim`, local to the parent, as the format defines."""
    import math
    a = next(x for x in doc["animations"] if x["name"] == anim)
    out = {}
    for b in doc["bones"]:
        setup = {"x": b.get("x", 0), "y": b.get("y", 0), "rotation": b.get("rotation", 0),
                 "scaleX": b.get("scaleX", 1), "scaleY": b.get("scaleY", 1), "opacity": b.get("opacity", 255),
                 "z": b.get("z", 0), "display": b.get("display", "")}
        keys = a["tracks"].get(b["name"])
        if not keys:
            out[b["name"]] = setup
            continue
        # resolved values at each key frame
        resolved = []
        cur = dict(setup)
        for k in keys:
            cur = dict(cur)
            for f in ("x", "y", "rotation", "scaleX", "scaleY", "opacity", "z", "display"):
                if f in k:
                    cur[f] = k[f]
            resolved.append((k["frame"], k.get("tween", True), cur))
        if frame < resolved[0][0]:
            out[b["name"]] = setup
            continue
        val = resolved[-1][2]
        for i, (f, tw, v) in enumerate(resolved):
            if f <= frame and (i + 1 == len(resolved) or resolved[i + 1][0] > frame):
                val = dict(v)
                if tw and i + 1 < len(resolved):
                    f2, _, v2 = resolved[i + 1]
                    t = (frame - f) / (f2 - f)
                    for fld in ("x", "y", "scaleX", "scaleY", "opacity"):
                        val[fld] = v[fld] + (v2[fld] - v[fld]) * t
                    d = (v2["rotation"] - v["rotation"]) % 360
                    if d > 180:
                        d -= 360
                    val["rotation"] = v["rotation"] + d * t
                break
        out[b["name"]] = val
    return out
