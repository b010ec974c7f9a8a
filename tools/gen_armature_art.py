#!/usr/bin/python3
"""Writes every armature export the game names, and the monsters' hit tables.

  assets/CUI/Armature/gunwake_<model>.json   the twelve monster models
  assets/CUI/Armature/<gun model>.json        each gun in hand
  assets/CUI/Armature/gunwake_<partner>.json  the five partners
  assets/CUI/WQanimation/weapons.json         gun pictures, one look per level
  assets/CUI/WQanimation/gunwake_effect.json  the reload animation
  assets/CUI/WQanimation/wvlorn.json          the chapter map's level markers
  src/data/data_monsterHitShapes.cpp          the 24 hit tables

Each with its sheet images (<name>_1.png, ...), in the format of
docs/armature-format.md. A monster's body outline in each frame is traced
from the very picture that frame shows, so hit shapes and art agree; the
frame events of its animations name the frame they show.

Run with Debian's Python and python3-pil, from anywhere:
  /usr/bin/python3 tools/gen_armature_art.py           write the files
  /usr/bin/python3 tools/gen_armature_art.py --check   write into a scratch
      folder and compare with the files in the tree (exit 1 on a difference)
The output is the same byte for byte on every run.
"""

import argparse
import filecmp
import multiprocessing
from concurrent.futures import Future, ProcessPoolExecutor, ThreadPoolExecutor
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from armature_art import assemble as A  # noqa: E402
from armature_art import effects, gamedata, guns, partners  # noqa: E402
from armature_art import hitshapes_cpp  # noqa: E402
from armature_art import pipeline as P  # noqa: E402
from armature_art.monster_export import monster_export  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARMATURE = os.path.join("assets", "CUI", "Armature")
WQ = os.path.join("assets", "CUI", "WQanimation")
SHAPES = os.path.join("src", "data", "data_monsterHitShapes.cpp")


class Result:
    """What the models gave: exports to write and the problems found."""

    def __init__(self):
        self.exports = []  # (folder, Export)
        self.problems = []


# --- work spread over processes -------------------------------------------------------------
# Every picture depends only on what its task names, so painting them in
# other processes gives the same bytes. A monster model fits its poses to its
# bounds in rounds; each round's poses are painted side by side, the rounds of
# all models at once (one thread per model waits on the pool).

def _pose_task(name, twin, key, nudge):
    return A.paint_pose(name, twin, key, nudge)


def _gun_task(g):
    return guns.in_hand(g)[0]


def _pictures_task(name, levels):
    return guns.picture_frames(name, levels)


def _partner_task(p):
    return partners.partner_export(p)


def _effect_task(which):
    return effects.reload_export() if which == "reload" else effects.markers_export()


def _write_task(ex, folder):
    return ex.write(folder)[0]


class Pool:
    """A process pool, or the work done in this process (jobs 1)."""

    def __init__(self, jobs):
        # A forking pool forks all its workers at the first submit, which
        # comes before this process starts its threads.
        self.ex = ProcessPoolExecutor(jobs, mp_context=multiprocessing.get_context("fork")) if jobs > 1 else None

    def submit(self, fn, *args):
        if self.ex:
            return self.ex.submit(fn, *args)
        f = Future()
        f.set_result(fn(*args))
        return f

    def map(self, fn, *lists):
        return [f.result() for f in [self.submit(fn, *a) for a in zip(*lists)]]

    def close(self):
        if self.ex:
            self.ex.shutdown()


def build_monsters(res, pool):
    def paint_many(design, keys):
        return pool.map(_pose_task, [design.name] * len(keys), [None] * len(keys), keys,
                        [design.nudges.get(k, {}) for k in keys])

    def paint_twin(name, twin, jobs):
        return [fr for _, fr in pool.map(_pose_task, [name] * len(jobs), [twin] * len(jobs),
                                         [k for k, _ in jobs], [n for _, n in jobs])]

    with ThreadPoolExecutor(len(A.BUILT) if pool.ex else 1) as models:
        done = dict(zip(A.BUILT, models.map(lambda n: A.work(n, paint_many, paint_twin), A.BUILT)))
    tables = {}
    for name in A.BUILT:
        r = done[name]
        d = A.design(name)
        d.nudges = r["nudges"]
        res.problems += [f"{name}: {p}" for p in r["problems"]]
        res.problems += A.agreement(name, d, r["body"], r["frames"])
        built = P.Built(d)
        built.frames, built.outlines, built.body, built.head = r["frames"], r["outlines"], r["body"], r["head"]
        res.exports.append((ARMATURE, monster_export(d, built, "gunwake_" + name)))
        tables[name] = (r["body"], r["head"])
        for twin, frames in r["twins"].items():
            res.problems += A.agreement(twin, d, r["body"], frames)
            tb = P.Built(d)
            tb.frames, tb.body, tb.head = frames, r["body"], r["head"]
            res.exports.append((ARMATURE, monster_export(d, tb, "gunwake_" + twin)))
            tables[twin] = (r["body"], r["head"])
    tables["monster10"] = (tables["monster10"][0], A.head_frames_10(tables["monster1"][1]))
    tables["monster11"] = (tables["monster11"][0], list(tables["monster2"][1]))
    res.problems += A.cross_checks(tables)
    for folder, ex in res.exports:
        model = ex.name[len("gunwake_"):]
        count = len(tables[model][0])
        doc = ex.document([], {n: (1, 0, 0, 1, 1) for n in ex.images})
        res.problems += A.event_problems(ex.name, doc, count)
        base = A.TWIN_OF.get(model, model)
        res.problems += A.shown_problems(ex.name, doc, A.design(base))
    return tables


def start_others(pool):
    """Starts the guns, partners and effects; returns a function that waits
    for them and lists their exports in a fixed order."""
    gs = gamedata.guns()
    in_hand = [pool.submit(_gun_task, g) for g in gs]
    pictures = {g["name"]: pool.submit(_pictures_task, g["name"], g["levelMax"] + 1) for g in gs}
    mates = [pool.submit(_partner_task, p) for p in gamedata.partners()]
    fx = [pool.submit(_effect_task, w) for w in ("reload", "markers")]

    def finish(res):
        res.exports += [(ARMATURE, f.result()) for f in in_hand]
        res.exports += [(ARMATURE, f.result()) for f in mates]
        res.exports.append((WQ, guns.weapons_export(gs, {n: f.result() for n, f in pictures.items()})))
        res.exports += [(WQ, f.result()) for f in fx]
    return finish


def generate(root, jobs):
    res = Result()
    pool = Pool(jobs)
    try:
        others = start_others(pool)
        tables = build_monsters(res, pool)
        others(res)
        if res.problems:
            for p in res.problems:
                print("problem:", p, file=sys.stderr)
            raise SystemExit(1)
        written = []
        for files in pool.map(_write_task, [ex for _, ex in res.exports],
                              [os.path.join(root, folder) for folder, _ in res.exports]):
            written += files
    finally:
        pool.close()
    os.makedirs(os.path.join(root, os.path.dirname(SHAPES)), exist_ok=True)
    hitshapes_cpp.write(tables, os.path.join(root, SHAPES), "tools/gen_armature_art.py")
    written.append(os.path.join(root, SHAPES))
    return [os.path.relpath(w, root) for w in written]


def check(jobs):
    scratch = tempfile.mkdtemp(prefix="armature-art-")
    try:
        files = generate(scratch, jobs)
        bad = []
        for f in files:
            a, b = os.path.join(scratch, f), os.path.join(ROOT, f)
            if not os.path.exists(b):
                bad.append(f"{f}: not in the tree")
            elif not filecmp.cmp(a, b, shallow=False):
                bad.append(f"{f}: differs")
        made = set(files)
        for folder in (ARMATURE, WQ):
            d = os.path.join(ROOT, folder)
            if os.path.isdir(d):
                for n in sorted(os.listdir(d)):
                    rel = os.path.join(folder, n)
                    if rel not in made:
                        bad.append(f"{rel}: in the tree but not written by the generator")
        for b in bad:
            print(b)
        print(f"{len(files)} files compared, {len(bad)} differences")
        return 1 if bad else 0
    finally:
        shutil.rmtree(scratch)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the tree instead of writing")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                    help="worker processes (default: one per core; 1 works in this process)")
    args = ap.parse_args()
    if args.check:
        return check(args.jobs)
    for folder in (ARMATURE, WQ):
        d = os.path.join(ROOT, folder)
        if os.path.isdir(d):
            shutil.rmtree(d)
    files = generate(ROOT, args.jobs)
    print(f"wrote {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
