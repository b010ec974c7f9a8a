#!/usr/bin/python3
"""The README's pictures: the real game in a window under Xvfb, driven from a
fresh saved game by one console script (tools/readme_shots.script) the way a
player goes: the hub's chapter map, the M92F bought, level 1's briefing and
preparation, the battle with fire held on the heads of the monsters in front,
and the result screen of the win with its rewards counted up.

  tools/make_readme_shots.py [--program build/src/dorivuraver] [--out docs/readme]
                             [--work DIR] [--plan] [--xvfb-run xvfb-run]

Without --program it builds the program with the project's own build first.
The run is stepped (a fixed seed, whole frames, the loader's results waited
for), so re-running writes the same files byte for byte.

--plan writes the battle part of the script anew from headless runs of the
same steps: every step replays the script so far, reads the console's
`monsters` and `battle` answers and aims at the head of the monster in front
once it has come some way; the battle picture goes where the field is fullest
while a monster falls, two frames after a shot.
Run it after a change to the first level, the monsters or the guns."""
import argparse
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tools", "readme_shots.script")
SEED = 7
SHOTS = ("hub_map.png", "battle.png", "result.png")
# Kept at the screen's size in 256 colours (a quarter of the bytes of full colour).
WIDTH = 1136
MAX_BYTES = 400 * 1024
BEGIN, END = "# -- the battle (written by make_readme_shots.py --plan) --", "# -- the battle's end --"
# Monsters nearer than this (backdrop y; they come in at about 435) are shot.
HOLD_BELOW = 300
FRAME = 1 / 60
STEP = 0.2  # seconds between two looks at the field
# The saved tutorial step past its last: the script drives the screens itself.
TUTORIAL_OVER = 22


def fail(msg, log=""):
    if log:
        sys.stderr.write(log[-4000:] + "\n")
    sys.exit("make_readme_shots: " + msg)


def fresh_store(data_dir):
    """A new saved game whose player is past the tutorial; every other key gets
    its first-run value from the game."""
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    with db:
        db.execute("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value)")
        db.execute("INSERT OR REPLACE INTO preferences(key, value) VALUES ('GuideId', ?)", (TUTORIAL_OVER,))
    db.close()


def run_game(program, script, work, xvfb_run=None, timeout=280):
    """Runs the script from a fresh store in WORK (where its screenshots land);
    returns (exit code, output)."""
    work = os.path.abspath(work)
    data = os.path.join(work, "data")
    fresh_store(data)
    env = dict(os.environ)
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")  # no settings file of the machine's
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    cmd = [os.path.abspath(program), "--seed", str(SEED), "--data-dir", data, "--script", os.path.abspath(script)]
    if xvfb_run:
        cmd = [xvfb_run, "-a", "-s", "-screen 0 1280x800x24"] + cmd
    else:
        cmd.insert(1, "--headless")
    proc = subprocess.run(cmd, cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
    return proc.returncode, proc.stdout.decode("utf-8", "replace")


def answers(out):
    return [l for l in out.splitlines() if l.startswith(("ok", "error", "monster "))]


def build_program():
    for cmd in (["cmake", "--preset", "default"], ["cmake", "--build", "--preset", "default", "-j4", "--target",
                                                  "dorivuraver"]):
        if subprocess.run(cmd, cwd=ROOT, stdout=subprocess.DEVNULL).returncode != 0:
            fail("the build failed: " + " ".join(cmd))
    return os.path.join(ROOT, "build", "src", "dorivuraver")


# --- planning the battle -------------------------------------------------------------------

MONSTER = re.compile(r"monster (\d+) record \d+ kind \S+ at (\S+) (\S+) hp \S+(?: head (\S+) (\S+))?")
BATTLE = re.compile(r"ok battle (\w+) .* kills (\d+) monsters (\d+)")


def split_script(text):
    if BEGIN not in text or END not in text:
        fail(f"{SCRIPT} lacks the battle's markers")
    head, rest = text.split(BEGIN + "\n", 1)
    _, tail = rest.split(END + "\n", 1)
    return head, tail


def look(program, prefix, work):
    """Replays PREFIX headless and reads the field: (state, kills, monsters, shown windows)."""
    path = os.path.join(work, "plan.script")
    with open(path, "w") as f:
        f.write(prefix + "windows\nbattle\nmonsters\n")
    code, out = run_game(program, path, work)
    lines = answers(out)
    if code != 0:
        fail("a planning run stopped", "\n".join(lines[-10:]))
    windows = [l for l in lines if l.startswith("ok windows")][-1].split()[2:]
    state, kills, _ = BATTLE.match([l for l in lines if l.startswith("ok battle")][-1]).groups()
    field = []
    for l in lines[[i for i, l in enumerate(lines) if l.startswith("ok monsters")][-1] + 1:]:
        m = MONSTER.match(l)
        if m:
            x, y, hx, hy = m.group(2), m.group(3), m.group(4), m.group(5)
            field.append((float(x), float(y), float(hx or x), float(hy or y)))
    return state, int(kills), field, windows


def with_flash(program, prefix, step, work):
    """STEP with the battle picture taken two frames after its first shot,
    while the muzzle flash is at its brightest."""
    body, length = step.rsplit("wait ", 1)
    frames = round(float(length) / FRAME)
    path = os.path.join(work, "plan.script")
    with open(path, "w") as f:
        f.write(prefix + body + "battle\n" + f"wait {FRAME:.10f}\nbattle\n" * frames)
    code, out = run_game(program, path, work)
    shots = [int(re.search(r" shots (\d+)", l).group(1)) for l in answers(out) if l.startswith("ok battle")][-frames - 1:]
    at = next((i for i in range(1, len(shots)) if shots[i] > shots[i - 1]), 0)
    at = min(at + 2, frames)
    # The field as the console reads it: a headless run of the script reads the same.
    return body + (f"wait {at * FRAME:.10f}\nscreenshot battle.png\nmonsters\n"
                   f"wait {(frames - at) * FRAME:.10f}\n")


def plan(program, work):
    with open(SCRIPT) as f:
        text = f.read()
    head, tail = split_script(text)
    steps, best, kills_before, holding, score = [], None, 0, False, (0, 0)
    for _ in range(600):  # two minutes of battle at most
        state, kills, field, windows = look(program, head + "".join(steps), work)
        if "buyView" in windows:  # a gift: claimed, as a player would
            steps.append("tap buyView Button_Left\nwait 0.5\n")
            continue
        if state not in ("running", "paused"):
            break
        # The picture: in a step where a monster fell, the one that began with
        # the most on the field, at the most depths.
        gift = steps and steps[-1].startswith("tap buyView")
        if kills > kills_before and not gift and (best is None or score > best[0]):
            best = (score, len(steps) - 1)
        kills_before = kills
        score = (len(field), len({int(y // 60) for _, y, _, _ in field}))
        step = ""
        # Fire is held on the one in front once it has come some way, so the
        # field fills from the far end to the middle before the shooting starts.
        near = [m for m in field if m[1] < HOLD_BELOW]
        if near:
            _, _, hx, hy = min(near, key=lambda m: m[1])
            step += f"aim {hx:.0f} {hy:.0f}\n"
        if bool(near) != holding:
            holding = bool(near)
            step += "press CGame Button_fire\n" if holding else "release\n"
        steps.append(step + f"wait {STEP}\n")
    else:
        fail("the battle did not end within two minutes")
    if state != "ending" or best is None:
        fail(f"the planned battle ended '{state}' without a picture to take")
    if holding:
        steps.append("release\n")
    steps[best[1]] = with_flash(program, head + "".join(steps[:best[1]]), steps[best[1]], work)
    planned = os.path.join(work, "planned.script")
    with open(planned, "w") as f:
        f.write(head + BEGIN + "\n" + "".join(steps) + END + "\n" + tail)
    # The whole script, replayed as written, wins too; only then does it replace the old one.
    code, out = run_game(program, planned, work)
    ended = [l for l in answers(out) if l.startswith("ok battle over")]
    if code != 0 or not ended or not ended[-1].endswith("result won"):
        fail(f"the planned script {planned} does not win its battle when replayed", "\n".join(answers(out)[-20:]))
    shutil.copyfile(planned, SCRIPT)
    print(f"make_readme_shots: planned {len(steps)} steps; the battle picture in step {best[1]} "
          f"({best[0][0]} monsters at {best[0][1]} depths)")


# --- the pictures ----------------------------------------------------------------------------

def keep(src, dst):
    from PIL import Image
    with Image.open(src) as im:
        im = im.convert("RGB")
        if im.width > WIDTH:
            im = im.resize((WIDTH, round(im.height * WIDTH / im.width)), Image.LANCZOS)
        # The octree keeps the few pixels of a bright colour (the map's pointer) that
        # a median cut merges away.
        im = im.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.FLOYDSTEINBERG)
        im.save(dst, optimize=True)
    size = os.path.getsize(dst)
    if size > MAX_BYTES:
        fail(f"{dst} is {size} bytes, more than {MAX_BYTES}")
    return size


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--program", help="the built game (default: build it)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "readme"), help="where the pictures go")
    ap.add_argument("--work", help="a scratch folder (default: a temporary one)")
    ap.add_argument("--plan", action="store_true", help="write the script's battle anew first")
    ap.add_argument("--xvfb-run", default=shutil.which("xvfb-run"), help="the X server wrapper")
    args = ap.parse_args()
    program = os.path.abspath(args.program) if args.program else build_program()
    if not os.access(program, os.X_OK):
        fail(f"no program at {program}")
    if not args.xvfb_run:
        fail("xvfb-run is not installed (tools/install-deps.sh installs it)")
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="readme-shots-")
    os.makedirs(work, exist_ok=True)
    if args.plan:
        plan(program, work)
    for f in SHOTS:
        if os.path.exists(os.path.join(work, f)):
            os.remove(os.path.join(work, f))
    code, out = run_game(program, SCRIPT, work, xvfb_run=args.xvfb_run)
    with open(os.path.join(work, "run.txt"), "w") as f:
        f.write(out)
    if code != 0:
        fail(f"the window run ended with code {code}", out)
    if "desktop: window" not in out:
        fail("the game opened no window under Xvfb", out)
    lines = answers(out)
    ended = [l for l in lines if l.startswith("ok battle over")]
    if not ended or not ended[-1].endswith("result won"):
        fail("the battle was not won: " + (ended[-1] if ended else "it never ended"), "\n".join(lines[-20:]))
    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    for f in SHOTS:
        src = os.path.join(work, f)
        if not os.path.exists(src):
            fail(f"the script wrote no {f}", "\n".join(lines[-20:]))
        size = keep(src, os.path.join(out_dir, f))
        print(f"make_readme_shots: {os.path.join(out_dir, f)} ({size} bytes)")
    print("make_readme_shots: " + ended[-1][3:])
    if not args.work:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
