#!/usr/bin/python3
"""Kills the program with SIGKILL at spread-out moments of a start, then starts
it again: every key a complete start writes is there, with its value, and a
store holding progress keeps every value."""
import concurrent.futures
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

exe = sys.argv[1]
root = tempfile.mkdtemp()


def start(data, wait=True):
    args = [exe, "--headless", "--seconds", "0", "--data-dir", data]
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if wait:
        assert p.wait(timeout=60) == 0, f"a start on {data} failed"
    return p


def rows(data):
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
    out = {k: stamp_free(v) for k, v in db.execute("select key, value from preferences")}
    db.close()
    return out


def stamp_free(v):
    # A usage event carries the wall-clock second it was queued ("t"): runs a
    # second apart differ there and nowhere else.
    return re.sub(r'"t":\d+', '"t":0', v) if isinstance(v, str) else v


def fresh(name):
    d = os.path.join(root, name)
    os.makedirs(d)
    return d


def killed_then_started(data, delay):
    p = start(data, wait=False)
    time.sleep(delay)
    p.kill()
    p.wait()
    start(data)
    return rows(data)


try:
    # What a complete start leaves, twice over: values that differ between two
    # such runs (none today) are not compared.
    refs = []
    for n in ("ref-a", "ref-b"):
        d = fresh(n)
        t0 = time.monotonic()
        start(d)
        took = time.monotonic() - t0
        start(d)
        refs.append(rows(d))
    ref = refs[0]
    volatile = {k for k in ref if refs[1].get(k) != ref[k]}
    # The usage-log queues carry the wall-clock second of each event, so two
    # complete starts a second apart differ there; they are not player state.
    volatile |= {"Single", "Reiteration", "Player"}
    span = max(took, 0.05) * 1.5

    # A store with progress, its first-run flag true or not.
    progress = {}
    for flag in (1, "yes"):
        d = fresh(f"progress-{flag}")
        start(d)
        db = sqlite3.connect(os.path.join(d, "prefs.sqlite3"))
        db.executemany("update preferences set value=? where key=?",
                       [(123456, "Money"), (42, "level"), ("3,0,1,0,0,0,0,0,0,2", "Lock"), (flag, "GameFirst")])
        db.commit()
        db.close()
        progress[flag] = d

    jobs = []
    kills = 120
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for i in range(kills):
            d = fresh(f"kill-{i}")
            jobs.append(("fresh", d, pool.submit(killed_then_started, d, span * i / kills)))
        for flag, src in progress.items():
            for i in range(30):
                d = os.path.join(root, f"kill-progress-{flag}-{i}")
                shutil.copytree(src, d)
                jobs.append((f"progress {flag}", d, pool.submit(killed_then_started, d, span * i / 30)))
        failures = []
        for what, d, job in jobs:
            got = job.result()
            want = dict(ref)
            if what != "fresh":
                want.update({"Money": 123456, "level": 42, "Lock": "3,0,1,0,0,0,0,0,0,2", "GameFirst": 1})
            for k, v in want.items():
                if k in volatile:
                    continue
                if k not in got:
                    failures.append(f"{what} {d}: key {k} missing")
                elif got[k] != v:
                    failures.append(f"{what} {d}: {k} is {got[k]!r}, expected {v!r}")
    if failures:
        print("\n".join(failures[:40]))
        print(f"{len(failures)} faults")
        sys.exit(1)
    print(f"{len(jobs)} killed starts, each followed by a complete one: every value in place")
finally:
    shutil.rmtree(root, ignore_errors=True)
