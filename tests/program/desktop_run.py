#!/usr/bin/env python3
"""Runs the game program the ways a desktop player or a test machine would and
checks the outcome: in a window under Xvfb (screenshots that show something),
with no display at all (headless fallback), with no audio device, and a
window's terminal without --verbose (no debug line; the debug log has them).

Exit 0 on success, 77 when a needed program option is not there yet (ctest
reports it as skipped), 1 on failure with the reason printed.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import past_tutorial  # noqa: E402

SKIP = 77


def read_png(path):
    """Returns (width, height, rows of pixel tuples) of an 8-bit RGB/RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f"{path}: unsupported PNG kind (depth {depth}, colour type {ctype})")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, [[tuple(r[x * bpp:x * bpp + 3]) for x in range(width)] for r in rows]


def colour_count(path, step=4):
    """(width, height, distinct colours of every step-th pixel of every step-th row)."""
    try:
        from PIL import Image  # Debian's python3-pil: far faster than read_png
    except ImportError:
        Image = None
    if Image is not None:
        with Image.open(path) as im:
            rgb = im.convert("RGB")
        width, height = rgb.size
        px = rgb.load()
        return width, height, len({px[x, y] for y in range(0, height, step) for x in range(0, width, step)})
    width, height, rows = read_png(path)
    colours = set()
    for y in range(0, height, step):
        for x in range(0, width, step):
            colours.add(rows[y][x])
    return width, height, len(colours)


def run(cmd, env, timeout=120):
    proc = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    return proc.returncode, proc.stdout.decode("utf-8", "replace")


def fail(msg, log=""):
    print("FAIL:", msg)
    if log:
        print("--- program output ---")
        print(log[-6000:])
    sys.exit(1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--mode", choices=["xvfb", "screens", "no-display", "no-audio", "quiet"], required=True)
    ap.add_argument("--xvfb-run", default="xvfb-run")
    ap.add_argument("--script", help="a script of the program's console that shows screens")
    ap.add_argument("--arg", action="append", default=[], help="a further program argument for the screens runs")
    ap.add_argument("--tutorial", action="store_true",
                    help="start from a fresh store with the tutorial (else the player is past it)")
    args = ap.parse_args()

    os.makedirs(args.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix=args.mode + "-", dir=args.work)
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = os.path.join(work, "data")
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    if not args.tutorial:
        past_tutorial.seed(os.path.join(env["XDG_DATA_HOME"], "dorivuraver"))
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    helptext = run([args.program, "--help"], env)[1]
    base = [args.program]
    xvfb = [args.xvfb_run, "-a", "-s", "-screen 0 1280x800x24"]

    if args.mode in ("xvfb", "no-audio"):
        shot = os.path.join(work, "last.png")
        # ALSA with a card that does not exist stands for a machine without a sound card.
        cases = [("dummy", True)] if args.mode == "xvfb" else [("dummy", True), ("disk", True),
                                                              ("no-such-device", False), ("alsa", False)]
        for driver, device in cases:
            env["SDL_AUDIODRIVER"] = driver
            env["ALSA_CARD"] = "no-such-card"
            env["SDL_DISKAUDIOFILE"] = os.path.join(work, "audio.raw")
            if os.path.exists(shot):
                os.remove(shot)
            code, out = run(xvfb + base + ["--seconds", "2", "--window", "800x600", "--screenshot", shot], env)
            if code != 0:
                fail(f"exit code {code} with audio driver {driver}", out)
            if "desktop: window" not in out:
                fail("no window was opened under Xvfb", out)
            if "running headless" in out:
                fail("fell back to headless although a display exists", out)
            silent = out.count("running silent")
            if device and silent:
                fail(f"audio driver {driver} should give sound", out)
            if not device and silent != 1:
                fail(f"with no audio device one line should say the game runs silent, got {silent}", out)
            if "ALSA lib" in out:
                fail(f"the sound library's own error lines reached the output (driver {driver})", out)
            if not os.path.exists(shot):
                fail("no screenshot written", out)
            w, h, _ = colour_count(shot, step=16)
            # 800x600 letterboxes the 1136x640 picture to 800 wide.
            if (w, h) != (800, 451):
                fail(f"screenshot is {w}x{h}, expected the letterboxed picture of 800x451", out)
        print("ok")
        return 0

    if args.mode == "quiet":
        # A window run as a player starts it: the terminal shows the start-up
        # lines and no debug line; the debug log beside the saved game holds
        # them all. Twenty seconds of play, a usage-log tick among them (the
        # script steps them back to back), then the same with --verbose.
        script = os.path.join(work, "quiet.script")
        with open(script, "w") as f:
            f.write("wait 20\nwindows\nquit\n")
        data = os.path.join(env["XDG_DATA_HOME"], "dorivuraver")
        debug = ["GameStateManager:set_state loading", "DlgMenu:show()", "sent log to server"]
        runs = []
        for verbose in (False, True):
            proc = subprocess.run(xvfb + base + ["--script", script] + (["--verbose"] if verbose else []), env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            out, err = (proc.stdout.decode("utf-8", "replace"), proc.stderr.decode("utf-8", "replace"))
            if proc.returncode != 0:
                fail(f"exit code {proc.returncode} (verbose {verbose})", out + err)
            with open(os.path.join(data, "debug.log"), encoding="utf-8", errors="replace") as f:
                logged = f.read().splitlines()
            runs.append(logged)
            answers = out.splitlines()
            if answers != ["ok wait 20 (time 20.00)", "ok windows CLandingUI Menu", "ok quit"]:
                fail(f"the console's answers changed (verbose {verbose}): {answers}", out + err)
            if "desktop: window" not in err:
                fail("the start-up line naming the window did not reach the terminal", err)
            for d in debug:
                if not any(d in line for line in logged):
                    fail(f"the debug log lacks {d!r}", "\n".join(logged))
                if (d in err) != verbose:
                    fail(f"{d!r} {'did not reach' if verbose else 'reached'} the terminal (verbose {verbose})", err)
            missing = [line for line in err.splitlines() if line not in logged]
            if missing:
                fail(f"lines on the terminal that the debug log lacks: {missing[:5]}", err)
            if not verbose and len(err.splitlines()) * 10 > len(logged):
                fail(f"{len(err.splitlines())} of {len(logged)} lines reached the terminal", err)
        with open(os.path.join(data, "debug.log.old"), encoding="utf-8", errors="replace") as f:
            if f.read().splitlines() != runs[0]:
                fail("the second run did not keep the first run's log as debug.log.old")
        print(f"ok: {len(runs[0])} lines in the debug log, none of the debug ones on the terminal")
        return 0

    if args.mode == "no-display":
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        shot = os.path.join(work, "none.png")
        code, out = run(base + ["--seconds", "2", "--screenshot", shot], env)
        if code != 0:
            fail(f"exit code {code} without a display", out)
        if "running headless" not in out:
            fail("no line says the game runs headless", out)
        if os.path.exists(shot):
            fail("a headless run wrote a screenshot", out)
        print("ok")
        return 0

    # screens: a console script shows windows; each screenshot must show widgets.
    if "--script" not in helptext or not args.script or not os.path.exists(args.script):
        print("skipped: the program has no --script option yet")
        return SKIP
    # Each run works in its own folder, where the script's screenshots land.
    pngs = []
    for label, cmd, extra in [
        ("xvfb", xvfb + base, {}),
        ("no-display", base, {"DISPLAY": None, "WAYLAND_DISPLAY": None}),
        ("no-audio-device", xvfb + base, {"SDL_AUDIODRIVER": "no-such-device"}),
    ]:
        e = dict(env)
        for k, v in extra.items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        cwd = os.path.join(work, label)
        os.makedirs(cwd, exist_ok=True)
        # Each run starts from its own store: a script's taps assume the store it was written for,
        # not the one an earlier run left behind.
        e["XDG_DATA_HOME"] = os.path.join(cwd, "data")
        e["XDG_CONFIG_HOME"] = os.path.join(cwd, "config")
        if not args.tutorial:
            past_tutorial.seed(os.path.join(e["XDG_DATA_HOME"], "dorivuraver"))
        proc = subprocess.run(cmd + args.arg + ["--script", os.path.abspath(args.script), "--screenshot", "last.png"],
                              env=e,
                              cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=200)
        out = proc.stdout.decode("utf-8", "replace")
        if proc.returncode != 0:
            fail(f"{label}: exit code {proc.returncode}", out)
        if label == "no-display":
            continue  # draws nothing: only the exit code counts
        shots = sorted(f for f in os.listdir(cwd) if f.endswith(".png"))
        if len(shots) < 2:
            fail(f"{label}: the script took no screenshots of its own", out)
        for f in shots:
            w, h, n = colour_count(os.path.join(cwd, f))
            if n < 3:
                fail(f"{label}: screenshot {f} ({w}x{h}) is blank or of one colour ({n} colours)", out)
            pngs.append(f"{label}/{f}")
    print("ok:", ", ".join(pngs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
