#!/usr/bin/python3
"""Kills the program with SIGKILL at seeded random moments of a result screen,
then starts it again. The screen saves everything it credits in one write when
it opens (the console may list the screen a frame before that write), so the
store only ever steps from one whole state to the next. After a kill the store
holds the last state the console read from it, or a state that some run read
as coming after that one (the program runs a few steps ahead of the reader):
never less than was read, never a part of a credit, never a credit twice."""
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


PREF = re.compile(r"^ok pref (\S+)(?: = (.*)| \(absent\))$")


def prefs_of(lines):
    return {m.group(1): m.group(2) for m in map(PREF.match, lines) if m}


def states_read(lines):
    """The whole states of the reward keys the console read, in order, each
    once: the dump before the battle, then every complete dump of a step."""
    states, dump = [], None

    def add(d):
        state = tuple(d.get(k) for k in KEYS)
        if len(d) == len(KEYS) and (not states or states[-1] != state):
            states.append(state)

    for n, line in enumerate(lines):
        m = PREF.match(line)
        if m and dump is not None:
            dump[m.group(1)] = m.group(2)
            if len(dump) == len(KEYS):
                add(dump)
                dump = None
        elif line.startswith("ok release") and not states:
            add(prefs_of(lines[:n]))
            dump = None
        elif line.startswith("ok windows") and states:
            dump = {}
    return states


def start(exe, data, script, stdout, game_seed):
    return subprocess.Popen([exe, "--headless", "--data-dir", data, "--script", script, "--seed", str(game_seed)],
                            stdout=stdout, stderr=subprocess.DEVNULL)


def stored(exe, data, work):
    """The reward keys as a plain start reads them."""
    s = os.path.join(work, "read.script")
    with open(s, "w") as f:
        f.write("wait 1\n" + dump() + "quit\n")
    run = subprocess.run([exe, "--headless", "--data-dir", data, "--script", s], capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stdout[-500:]
    return prefs_of(run.stdout.splitlines())


def killed(exe, script, work, rng_seed, game_seed):
    rng = random.Random(rng_seed)
    data = os.path.join(work, "data")
    past_tutorial.seed(data)
    r, w = os.pipe()
    fcntl.fcntl(r, F_SETPIPE_SZ, 4096)
    p = start(exe, data, script, w, game_seed)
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
    states = states_read(lines) if before is not None and not ended else []
    got = stored(exe, data, work)
    return states, shown, windows_seen - (opened or 0), tuple(got.get(k) for k in KEYS)


def later_states(chains, last):
    """Every state some run read after `last`."""
    out = set()
    for c in chains:
        if last in c:
            out.update(c[c.index(last) + 1:])
    return out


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
    # A few battles, each played by many kills: what one kill's reader had no
    # time to see, the others of its battle read.
    game_seeds = [rng.getrandbits(32) for _ in range(4)]
    faults, runs = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        jobs = []
        for i in range(a.kills):
            work = os.path.join(root, f"kill-{i}")
            os.makedirs(work)
            jobs.append(pool.submit(killed, a.program, script, work, rng.getrandbits(32), game_seeds[i % 4]))
        for i, job in enumerate(jobs):
            states, shown, step, got = job.result()
            if not states:
                faults.append(f"kill {i}: the battle was never played, or the run ended before its kill")
                continue
            runs.append((i, states, shown, step, got))
            first, last = dict(zip(KEYS, states[0])), dict(zip(KEYS, got))
            print(f"kill {i}: step {step} of the result screen, shown {shown}, "
                  f"money {first.get('Money')} -> {last.get('Money')}, "
                  f"experience {first.get('Experience')} -> {last.get('Experience')}")
    chains = [states for _, states, _, _, _ in runs]
    for i, states, shown, step, got in runs:
        last = states[-1]
        if got == last or got in later_states(chains, last):
            continue
        where = f"at step {step} of the screen" if shown else "before the screen showed"
        faults.append(f"kill {i} {where}: the store holds {dict(zip(KEYS, got))}, the console last read "
                      f"{dict(zip(KEYS, last))}" + (" (an earlier state)" if got in states else ""))
    for f in faults[:40]:
        print("fault:", f)
    print(f"{a.kills} kills during a result screen, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
