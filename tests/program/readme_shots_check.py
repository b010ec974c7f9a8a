#!/usr/bin/python3
"""Runs tools/make_readme_shots.py into the build tree and checks that it
wrote the README's three pictures as PNGs that show a screen, and that the
scripted window run played exactly as the same script does headless (the
console's answers, monsters' positions included, are the same): a script's
run does not depend on how fast the machine loads the battle.

Usage: readme_shots_check.py PROGRAM WORK_DIR
Exit 0 on success, 77 without xvfb-run (ctest: skipped), 1 on failure."""
import os
import shutil
import subprocess
import sys

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_readme_shots as shots  # noqa: E402


def played(out):
    """The console's answers that tell what happened; screenshots only happen in a window."""
    return [l for l in shots.answers(out) if not l.startswith("ok screenshot")]


def main():
    program, work = sys.argv[1:3]
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        print("skipped: no xvfb-run")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    out_dir, window, headless = (os.path.join(work, d) for d in ("out", "window", "headless"))
    os.makedirs(headless)
    run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_readme_shots.py"), "--program", program,
                          "--out", out_dir, "--work", window], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=280)
    print(run.stdout.decode("utf-8", "replace")[-3000:])
    if run.returncode != 0:
        print("FAIL: the script did not make its pictures")
        return 1
    for name in shots.SHOTS:
        path = os.path.join(out_dir, name)
        with Image.open(path) as im:
            im.verify()
        with Image.open(path) as im:
            size, colours = im.size, len(im.convert("RGB").getcolors(1 << 24))
        # A screen of the game, not a black or half-drawn frame.
        if size != (1136, 640) or colours < 64:
            print(f"FAIL: {name} is {size[0]}x{size[1]} with {colours} colours")
            return 1
        print(f"ok: {name} {size[0]}x{size[1]}, {colours} colours, {os.path.getsize(path)} bytes")
    with open(os.path.join(window, "run.txt")) as f:
        in_window = played(f.read())
    code, out = shots.run_game(program, shots.SCRIPT, headless)
    if code != 0:
        print(out[-3000:])
        print("FAIL: the script stopped headless")
        return 1
    in_headless = played(out)
    if in_window != in_headless:
        diff = next(i for i, (a, b) in enumerate(zip(in_window + [""], in_headless + [""])) if a != b)
        print(f"FAIL: the window run and the headless run differ at answer {diff}:")
        print("  window:   " + (in_window[diff] if diff < len(in_window) else "(none)"))
        print("  headless: " + (in_headless[diff] if diff < len(in_headless) else "(none)"))
        return 1
    print(f"ok: the window run and the headless run gave the same {len(in_window)} answers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
