#!/usr/bin/env python3
"""Plays level 1 in a window under Xvfb with tests/program/desktop_hud.script
and checks that the battle ran and that its screenshots of the HUD show a
picture. Usage: hud_screens.py PROGRAM SCRIPT XVFB_RUN WORK_DIR"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_run import colour_count  # noqa: E402
import past_tutorial  # noqa: E402


def main():
    exe, script, xvfb, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    past_tutorial.seed(os.path.join(work, "data"))
    cmd = [xvfb, "-a", "-s", "-screen 0 1280x800x24", exe, "--data-dir", os.path.join(work, "data"),
           "--script", os.path.abspath(script)]
    proc = subprocess.run(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=280)
    out = proc.stdout.decode("utf-8", "replace")
    answers = [l for l in out.splitlines() if l.startswith(("ok ", "error"))]
    print("\n".join(answers))
    if proc.returncode != 0:
        print(out[-3000:])
        print("the script failed")
        return 1
    if not any(l.startswith("ok battle running") for l in answers):
        print("the battle did not run")
        return 1
    for shot in ("hud_battle.png", "hud_later.png"):
        path = os.path.join(work, shot)
        if not os.path.exists(path):
            print("no screenshot", shot)
            return 1
        w, h, n = colour_count(path)
        if n < 3:
            print(f"{shot} ({w}x{h}) is blank or of one colour")
            return 1
        print("ok:", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
