"""Builds every monster model, checks what binds the models to each other
and returns their hit tables and armature exports."""

from . import geom as G
from . import monsters as M
from . import pipeline as P
from .frames import render
from .monster_export import monster_export

BUILT = ["monster1", "monster2", "monster3", "monster4", "dog1", "boss1", "boss2", "monster10", "monster11"]
TWINS = {"monster3": {"monster12": M.MONSTER3_LOOKS["monster12"]},
         "monster4": {"monster13": M.MONSTER4_LOOKS["monster13"], "monster14": M.MONSTER4_LOOKS["monster14"]}}
TWIN_OF = {twin: base for base, twins in TWINS.items() for twin in twins}
# the frames each model's numbered events may name
FRAME_COUNT = {"monster1": 28, "monster10": 8, "monster11": 8}

MIN_OVERLAP = 0.84  # share of picture and outline that must agree
MAX_BOX_GAP = 3  # units between the outline's box and the picture's


def design(name):
    return getattr(M, name)()


def work(name, paint_many=P.paint_here, paint_twin=None):
    """Builds one model (and its twins' pictures). paint_many paints a list
    of poses (pipeline.paint_here); paint_twin (name, twin, [(key, nudge)])
    gives a twin's frames in that order."""
    d = design(name)
    b = P.build(d, paint_many)
    problems = P.check(d, b)
    twins = {}
    for twin in TWINS.get(name, {}):
        keys = list(b.poses)
        jobs = [(k, d.nudges.get(k, {})) for k in keys]
        made = (paint_twin or twin_frames)(name, twin, jobs)
        twins[twin] = dict(zip(keys, made))
    return {"name": name, "frames": b.frames, "outlines": b.outlines, "body": b.body, "head": b.head,
            "nudges": d.nudges, "problems": problems, "twins": twins}


_designs = {}


def paint_pose(name, twin, key, nudge):
    """One pose of a model (or of its twin's look) painted from its key and
    nudges alone: the same picture wherever it is painted."""
    d = _designs.get(name)
    if d is None:
        d = _designs[name] = design(name)
    pose = d.make_pose(key, nudge)
    paint = d.paint if twin is None else d.painter_for(TWINS[name][twin])
    return pose, render(d.extent(pose), lambda cv: paint(cv, pose))


def twin_frames(name, twin, jobs):
    return [paint_pose(name, twin, k, n)[1] for k, n in jobs]


def agreement(name, d, body, frames):
    """Problems where a table frame's outline and its picture disagree."""
    p = []
    for n, s in enumerate(d.frames, 1):
        fr = frames[s.pose]
        poly = body[n - 1]
        gap = P._box_gap(G.bbox(poly), fr.opaque_bounds())
        ov = P.overlap(poly, fr)
        if gap > MAX_BOX_GAP or ov < MIN_OVERLAP:
            p.append(f"{name} frame {n}: outline and picture differ (box {gap}, overlap {ov:.2f})")
    return p


def head_frames_10(head1):
    """monster10's head list: monster1's, with frames 7 to 14 its own."""
    out = list(head1)
    for i in range(6, 14):
        (cx, cy), r = head1[i]
        out[i] = ((min(cx + 3, 78), min(cy + 4, 238)), max(7, r - 2))
    return out


def cross_checks(tables):
    p = []
    eq = [("monster12", "monster3", 0), ("monster12", "monster3", 1), ("monster13", "monster4", 0),
          ("monster13", "monster4", 1), ("monster14", "monster4", 0), ("monster14", "monster4", 1),
          ("monster11", "monster2", 1)]
    for a, b, i in eq:
        if tables[a][i] != tables[b][i]:
            p.append(f"{a} and {b} differ")
    h1, h10 = tables["monster1"][1], tables["monster10"][1]
    if len(h10) != 28 or h10[:6] != h1[:6] or h10[14:] != h1[14:]:
        p.append("monster10_head does not follow monster1_head")
    if any(h10[i] == h1[i] for i in range(6, 14)):
        p.append("monster10_head frames 7 to 14 are not its own")
    dog_b, dog_h = tables["dog1"]
    if dog_b[10:14] != dog_b[6:10] or dog_h[10:14] != dog_h[6:10]:
        p.append("dog1 frames 11 to 14 do not repeat 7 to 10")
    for m in ("monster3", "monster12"):
        b, h = tables[m]
        if b[5] != b[4] or h[5] == h[4]:
            p.append(f"{m}: frame 6 must repeat frame 5's body with its own head")
    for m in ("monster10", "monster11"):
        body, head = tables[m]
        top = max(y for f in body for _, y in f)
        low = min(c[1] - abs(r) for c, r in head)
        if top > 87 or low < 143:
            p.append(f"{m}: head circles not wholly above the outlines")
    return p


def shown_problems(name, doc, design):
    """At every frame of every animation the picture on screen is the one of
    the table frame the last numbered event named."""
    from .export import pose_at
    p = []
    image_of = {}
    for n, s in enumerate(design.frames, 1):
        image_of.setdefault(s.pose, f"frame_{n:02d}")
    for a in doc["animations"]:
        last = None
        events = {}
        for e in a["events"]:
            if e["name"].isdigit():
                events[e["frame"]] = int(e["name"])
        for f in range(a["frames"]):
            if f in events:
                last = events[f]
            if last is None:
                p.append(f"{name} {a['name']} frame {f}: shown before any numbered event")
                break
            shown = pose_at(doc, a["name"], f)["body"]["display"]
            want = image_of[design.frames[last - 1].pose]
            if shown != want:
                p.append(f"{name} {a['name']} frame {f}: shows {shown}, its hit frame is {last}")
                break
    return p


def event_problems(name, ex_doc, count):
    p = []
    named = {"Attack_action_callback", "Attack_end", "Jump_action_callback", "Jump_end"}
    want = {"Walk_action": set(), "Attack_action": {"Attack_action_callback", "Attack_end"},
            "Death_action": set(), "Jump_action": {"Jump_action_callback", "Jump_end"}}
    anims = {a["name"]: a for a in ex_doc["animations"]}
    for a, need in want.items():
        if a not in anims:
            p.append(f"{name}: no {a}")
            continue
        names = [e["name"] for e in anims[a]["events"]]
        for e in names:
            if e in named:
                continue
            if not e.isdigit() or not 1 <= int(e) <= count:
                p.append(f"{name} {a}: event {e} outside 1..{count}")
        if not need <= set(names):
            p.append(f"{name} {a}: lacks {sorted(need - set(names))}")
    return p
