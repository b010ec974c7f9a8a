#!/usr/bin/env python3
"""Plays level 1 with the console script headless on a fresh data folder and
checks its answers: the battle ran, the fire button shot, the battle line
shows kills and a finished result, and the money moved."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import past_tutorial  # noqa: E402


def main():
    exe, script = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        past_tutorial.seed(data)
        run = subprocess.run([exe, "--headless", "--data-dir", data, "--script", script],
                             capture_output=True, text=True, timeout=280)
    out = run.stdout
    print(out)
    if run.returncode != 0:
        print("the script failed:", run.stderr[-2000:])
        return 1
    battles = [l for l in out.splitlines() if l.startswith("ok battle ")]
    if not any(l.startswith("ok battle running") for l in battles):
        print("the battle never ran")
        return 1
    last = battles[-1]
    m = re.search(r" shots (\d+) hits (\d+) headshots (\d+) kills (\d+) ", last)
    if not last.startswith("ok battle over") or not m or " result " not in last:
        print("the battle did not finish:", last)
        return 1
    shots, kills = int(m.group(1)), int(m.group(4))
    if shots == 0 or kills == 0:
        print("no shots or no kills:", last)
        return 1
    # The purse read after fire is lifted (nothing bought after that) and at the end.
    purses = [int(v) for v in re.findall(r"ok pref Money = (-?\d+)", out)]
    if len(purses) < 2 or purses[-1] == 3000:
        print("the money did not move")
        return 1
    shown = [l for l in out.splitlines() if l.startswith("ok windows")]
    if not shown or "CSettlement" not in shown[-1]:
        print("the result screen is not shown at the end:", shown[-1:] or "no windows line")
        return 1
    if purses[-1] <= purses[-2]:
        print(f"the result screen credited nothing: {purses[-2]} before its show, {purses[-1]} after")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
