#!/usr/bin/env python3
"""Quits level 1 twice, headless, on one saved game: once from the pause menu
with the gift popup up, once by ending the program in the middle of a battle
after a grenade pack was bought. Checks that nothing of the first battle
stands over the hub, and that the next start finds the pack's payment, the
pack and the grenades thrown.

Usage: battle_quit_check.py PROGRAM FIRST_SCRIPT SCRIPT"""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import past_tutorial  # noqa: E402

GOLD, PACK_PRICE, PACK = 100, 23, 5


def run(exe, data, script_lines=None, script=None):
    if script is None:
        script = os.path.join(data, "probe.script")
        with open(script, "w") as f:
            f.write("\n".join(script_lines) + "\n")
    r = subprocess.run([exe, "--headless", "--seed", "1", "--data-dir", data, "--script", script],
                       capture_output=True, text=True, timeout=280)
    if r.returncode != 0:
        print(r.stdout[-3000:])
        print("the script failed:", r.stderr[-2000:])
        sys.exit(1)
    return [l for l in r.stdout.splitlines() if l.startswith(("ok ", "error"))]


def prefs(lines):
    return {m.group(1): int(m.group(2)) for m in (re.match(r"ok pref (\w+) = (-?\d+)$", l) for l in lines) if m}


def main():
    exe, first, script = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as data:
        past_tutorial.seed(data)
        run(exe, data, script=first)
        db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
        with db:
            db.execute("UPDATE preferences SET value = ? WHERE key = 'Gold'", (GOLD,))
            db.execute("UPDATE preferences SET value = 2 WHERE key = 'Grenade'")
        db.close()
        out = run(exe, data, script=script)
        print("\n".join(out))
        shown = [l for l in out if l.startswith("ok windows")]
        if len(shown) != 3:
            print("expected three window lines, got", shown)
            return 1
        if "buyView" not in shown[0].split():
            print("the grenade found no gift carrier: the script no longer reaches the gift popup:", shown[0])
            return 1
        if shown[1] != "ok windows CLandingUI Menu":
            print("the first battle's popups outlived its quit:", shown[1])
            return 1
        if "CGame" not in shown[2].split():
            print("the second battle did not start:", shown[2])
            return 1
        # The grenades left at the second battle's start, then Gold and Grenade after the purchase.
        read = [re.match(r"ok pref (\w+) = (-?\d+)$", l) for l in out if l.startswith("ok pref")]
        start, gold, grenades = (int(m.group(2)) for m in read)
        if start != 1:
            print(f"the first battle's quit did not save its grenade thrown: Grenade {start}, expected 1")
            return 1
        if gold != GOLD - PACK_PRICE or grenades != start + PACK:
            print(f"the pack was not saved with its payment: Gold {gold}, Grenade {grenades} "
                  f"(expected {GOLD - PACK_PRICE} and {start + PACK})")
            return 1
        end = prefs(run(exe, data, ["wait 1", "pref Gold", "pref Grenade"]))
        # Every grenade of the battle's start was thrown, then one of the pack.
        if end != {"Gold": GOLD - PACK_PRICE, "Grenade": PACK - 1}:
            print(f"after the program ended in the battle: {end}, expected Gold {GOLD - PACK_PRICE}, "
                  f"Grenade {PACK - 1}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
