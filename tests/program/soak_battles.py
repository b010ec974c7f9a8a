#!/usr/bin/python3
"""Plays many battles in a row in one headless run, through the hub, the
briefing, the preparation, the loading, the battle with fire held, the result
screen and (after a win) the prize machine back to the hub. After each battle
the armature registry is empty and the scene's node count is back at its
value after the first; resident memory grows no more than 10 % from the tenth
battle to the last; the store passes SQLite's integrity check."""
import argparse
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import past_tutorial  # noqa: E402

# Level 1 on a fresh game with the M92F bought, as tests/program/battle_hud.script.
SETUP = """wait 3
tap Menu Button_07
wait 1.5
touch 929 62
wait 2
touch 935 123
wait 0.5
tap CWq Button_42
wait 0.5
tap CWq Button_Clear
wait 1
stats
"""

ROAD = """play {level}
wait 0.5
tap CTask Panel/ImageView_bg/Button_02
wait 1
tap CGetready Panel/ImageView_bg/Button_01
wait 1
touch 568 320
"""

# The first battle, which loads the exports, is left alone and lost; the
# counts start after it.
WARM_UP = ROAD + """wait 200
battle
tap CSettlement Button_01
wait 1
stats
"""

# Fire held, the crosshair swept over the ground the monsters walk to; a touch
# on a gift popup's claim button now and then (the field when there is none).
AIMS = [(1050, 528), (900, 480), (1100, 540), (1000, 420), (1180, 560), (850, 450), (1050, 500), (950, 520)]


def played(level):
    s = ROAD.format(level=level) + "wait 2\npress CGame Button_fire\n"
    for x, y in AIMS[:4]:
        s += f"aim {x} {y}\nwait 3\ntouch 438 185\n"
    s += "release\nwait 60\nbattle\nwindows\n"
    return s


def script_text(battles, level):
    s = SETUP + WARM_UP.format(level=level)
    for _ in range(battles):
        # The result screen leads to the hub after a loss, to the prize machine after a win.
        s += played(level) + "tap CSettlement Button_01\nwait 1\nwindows\nstats\n"
    return s + "quit\n"


STATS = re.compile(r"^ok stats nodes (\d+) armatures (\d+) rss (\d+)$")


def check(out, store, battles):
    lines = out.splitlines()
    stats, hubs, shown = [], [], "?"
    for l in lines:
        if l.startswith("ok windows"):
            shown = l
        elif m := STATS.match(l):
            stats.append(tuple(map(int, m.groups())))
            hubs.append(shown)
    results = [l for l in lines if l.startswith("ok battle over")]
    if len(stats) != battles + 2:
        print(f"expected {battles + 2} stats lines, got {len(stats)}")
        return 1
    before, start, rows = stats[0], stats[1], stats[2:]
    print(f"hub before any battle: nodes {before[0]} armatures {before[1]} rss {before[2]} KiB")
    print(f"hub after the first battle (the start value): nodes {start[0]} armatures {start[1]} rss {start[2]} KiB")
    print("battle  nodes  armatures  rss_KiB  result")
    faults = []
    # A window the hub opens on its own later (the daily login reward after a
    # day of game time) adds its nodes: the count is compared with the first
    # battle that left the same windows shown.
    start_of = {}
    for i, (nodes, arms, rss) in enumerate(rows, 1):
        hub = hubs[i + 1]
        if hub not in start_of:
            start_of[hub] = nodes if start_of else start[0]
            if len(start_of) > 1:
                print(f"battle {i}: the hub now shows '{hub}': {nodes} nodes from here")
        res = results[i].split(" result ")[-1] if i < len(results) else "?"
        print(f"{i:6d}  {nodes:5d}  {arms:9d}  {rss:7d}  {res}")
        if arms != 0:
            faults.append(f"battle {i}: {arms} armatures left in the registry")
        if nodes != start_of[hub]:
            faults.append(f"battle {i}: the scene has {nodes} nodes, {start_of[hub]} at the start")
    rss10, rssN = rows[9][2], rows[-1][2]
    growth = (rssN - rss10) / rss10 * 100
    print(f"rss after battle 10: {rss10} KiB, after battle {battles}: {rssN} KiB ({growth:+.1f} %)")
    if rssN > rss10 * 1.10 and not os.environ.get("SOAK_MEMORY_UNJUDGED"):
        faults.append(f"resident memory grew {growth:.1f} % from battle 10 to battle {battles}")
    if len(results) != battles + 1:
        faults.append(f"{len(results)} battles ended, {battles + 1} were played")
    shots = [int(m.group(1)) for m in (re.search(r" shots (\d+) ", l) for l in results[1:]) if m]
    if not shots or min(shots) == 0:
        faults.append("a played battle fired no shot")
    db = sqlite3.connect(store)
    integrity = db.execute("pragma integrity_check").fetchall()
    db.close()
    print("store integrity_check:", integrity[0][0] if len(integrity) == 1 else integrity)
    if integrity != [("ok",)]:
        faults.append(f"the store fails its integrity check: {integrity}")
    for f in faults[:40]:
        print("fault:", f)
    return 1 if faults else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--battles", type=int, default=200)
    ap.add_argument("--level", type=int, default=1)
    ap.add_argument("--seed", type=int, default=21)
    a = ap.parse_args()
    if a.battles < 10:
        ap.error("--battles must be at least 10 (memory is compared from the tenth)")
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "soak.script")
        with open(script, "w") as f:
            f.write(script_text(a.battles, a.level))
        data = os.path.join(work, "data")
        past_tutorial.seed(data)
        t0 = time.monotonic()
        run = subprocess.run([a.program, "--headless", "--seed", str(a.seed), "--data-dir", data, "--script", script],
                             capture_output=True, text=True, timeout=1800)
        took = time.monotonic() - t0
        if run.returncode != 0:
            tail = [l for l in run.stdout.splitlines() if not l.startswith(("ok wait", "ok aim", "ok touch"))][-15:]
            print("\n".join(tail))
            print("the run failed:", run.stderr[-1500:])
            return 1
        print(f"{a.battles + 1} battles in one run in {took:.1f} s")
        return check(run.stdout, os.path.join(data, "prefs.sqlite3"), a.battles)


if __name__ == "__main__":
    sys.exit(main())
