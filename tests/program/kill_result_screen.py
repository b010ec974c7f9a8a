#!/usr/bin/python3
"""Kills the program with SIGKILL at seeded random moments of a result screen,
then starts it again: every reward the screen had credited when it showed is
in the store, once. The screen saves everything in one write when it opens, so
the store read by the console right after the open is what the screen shows;
a run killed before the open (the program runs a few steps ahead of the
reader) must hold none of its credit or all of it."""
import argparse
import concurrent.futures
import fcntl
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import past_tutorial  # noqa: E402

sys.path.insert(0, os.path.dirname(__file__))
from soak_battles import SETUP, WARM_UP, played  # noqa: E402

# What a battle and its result screen credit.
KEYS = ("Money", "Gold", "level", "Experience", "Grenade", "kit", "Props", "bulletNum", "achiever", "killZombies",
        "killboss", "passControl")
STEP = 0.05
# Steps after the release: the rest of the battle, the open and the count-up.
STEPS = 700
F_SETPIPE_SZ = 1031
# A step prints more than the pipe holds, so the program waits for the reader
# at every step and a kill lands where the reader chose.
PAD = "help\n" * 14


def dump():
    return "".join(f"pref {k}\n" for k in KEYS)


def script_text(level):
    s = SETUP + WARM_UP.format(level=level) + dump() + played(level).split("release\n")[0] + "release\n"
    for _ in range(STEPS):
        s += f"wait {STEP}\nwindows\n" + dump() + PAD
    return s + "quit\n"


PREF = re.compile(r"^ok pref (\S+) = (.*)$")


def prefs_of(lines):
    return {m.group(1): m.group(2) for m in map(PREF.match, lines) if m}


def start(exe, data, script, stdout):
    return subprocess.Popen([exe, "--headless", "--data-dir", data, "--script", script], stdout=stdout,
                            stderr=subprocess.DEVNULL)


def stored(exe, data, work):
    """The reward keys as a plain start reads them."""
    s = os.path.join(work, "read.script")
    with open(s, "w") as f:
        f.write("wait 1\n" + dump() + "quit\n")
    run = subprocess.run([exe, "--headless", "--data-dir", data, "--script", s], capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stdout[-500:]
    return prefs_of(run.stdout.splitlines())


def killed(exe, script, work, rng_seed):
    rng = random.Random(rng_seed)
    data = os.path.join(work, "data")
    past_tutorial.seed(data)
    r, w = os.pipe()
    fcntl.fcntl(r, F_SETPIPE_SZ, 4096)
    p = start(exe, data, script, w)
    os.close(w)
    out = os.fdopen(r, "r")
    lines, before, opened, target = [], None, None, None
    windows_seen, deadline = 0, None
    for line in out:
        line = line.rstrip("\n")
        lines.append(line)
        if line.startswith("ok release") and before is None:
            before = prefs_of(lines)
        if line.startswith("ok windows") and before is not None:
            windows_seen += 1
            if opened is None and "CSettlement" in line:
                opened = windows_seen
                # From the open to the end of the count-up and a little into the wait after.
                target = opened + rng.randint(0, 140)
            if target is not None and windows_seen >= target and deadline is None:
                # Reading on for a random moment lets the program run freely
                # into the frame it is killed in (a save among them).
                deadline = time.monotonic() + rng.uniform(0, 0.0001)
        if deadline is not None and time.monotonic() >= deadline:
            break
    ended = p.poll() is not None
    p.send_signal(signal.SIGKILL)
    p.wait()
    out.close()
    shown = opened is not None and windows_seen >= opened
    # The store's values the console read after the open (complete dumps only).
    after_open = prefs_of(lines[lines.index(next(l for l in lines if "CSettlement" in l)):]) if shown else None
    if ended:
        before = None
    return before, after_open, shown, windows_seen - (opened or 0), stored(exe, data, work)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--seed", type=int, default=2121)
    a = ap.parse_args()
    root = tempfile.mkdtemp()
    script = os.path.join(root, "result.script")
    with open(script, "w") as f:
        f.write(script_text(1))
    rng = random.Random(a.seed)
    faults, credited, unshown = [], [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        jobs = []
        for i in range(a.kills):
            work = os.path.join(root, f"kill-{i}")
            os.makedirs(work)
            jobs.append(pool.submit(killed, a.program, script, work, rng.getrandbits(32)))
        for i, job in enumerate(jobs):
            before, after_open, shown, step, got = job.result()
            if before is None:
                faults.append(f"kill {i}: the battle was never played, or the run ended before its kill")
                continue
            if shown:
                if {k: got.get(k) for k in KEYS} != {k: after_open.get(k) for k in KEYS}:
                    faults.append(f"kill {i} at step {step} of the screen: the store holds {got}, the screen had "
                                  f"credited {after_open}")
                credited.append({k: after_open.get(k) for k in KEYS})
            else:
                unshown.append((i, before, got))
            print(f"kill {i}: step {step} of the result screen, shown {shown}, "
                  f"money {before.get('Money')} -> {got.get('Money')}, "
                  f"experience {before.get('Experience')} -> {got.get('Experience')}")
    # Killed before the screen showed: the store holds none of its credit, or
    # all of it (the kill came after the save of that frame).
    for i, before, got in unshown:
        g = {k: got.get(k) for k in KEYS}
        if g != {k: before.get(k) for k in KEYS} and g not in credited:
            faults.append(f"kill {i} before the screen showed: the store holds {g}, a part of a credit")
    for f in faults[:40]:
        print("fault:", f)
    print(f"{a.kills} kills during a result screen, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
