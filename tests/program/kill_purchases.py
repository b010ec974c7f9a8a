#!/usr/bin/python3
"""Ends the program right after each of the store's commits in turn while the
player pays for something, on every way the game sells: the shop, the weapons
screen, the preparation screen, the battle HUD, the mercenaries, the prize
machine, and the result screen's credit. After each end the program starts
again and reads the store: it holds the payment and the goods, or neither.

The store's test hook ENGINE_PREFS_EXIT_AFTER_COMMIT=N logs every commit with
its number and ends the process (exit 86) right after the Nth. A first run of
each case, with N=0, finds the commits between the case's two markers; the
case is then run once per commit from the one before the first of them to the
last. Runs are headless with the seed fixed, so each replays the same commits.

Usage: kill_purchases.py PROGRAM [--only NAME ...] [--jobs N]"""
import argparse
import concurrent.futures
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import past_tutorial  # noqa: E402
from soak_battles import SETUP  # noqa: E402

HOOK = "ENGINE_PREFS_EXIT_AFTER_COMMIT"
EXITED_AFTER_COMMIT = 86
SEED = "7"

# The saved game every case starts from: past the tutorial and today's login
# reward, enough of both currencies and a player level that opens the
# mercenaries, no grenades or medkits (so the HUD sells them), no free draw.
SAVED = {
    "Money": 100000, "Gold": 1000, "level": 5, "Grenade": 0, "kit": 0, "dayend": 1,
    "GuideId": past_tutorial.TUTORIAL_OVER, "Luckmout1": 0, "Luckmout2": 0, "Luckmout3": 0,
}

# The console marks the purchase: the reply to a "pref" of a key nobody writes
# comes before anything the next command does, and after everything before it.
START = "pref purchase_starts\n"
END = "pref purchase_done\n"

WEAPONS = "tap Menu Button_07\nwait 1.5\n"
UNLOCK_FIRST_GUN = "touch 931 91\nwait 2.5\n"
# The confirm box's OK once it has flown in; its answer comes 0.7 s after the press.
OK = "wait 1\ntap CPromptBox Button_20\nwait 1.5\n"
TO_PREPARATION = "play 1\nwait 0.5\ntap CTask Panel/ImageView_bg/Button_02\nwait 1.5\n"
# The M92F bought and in slot 1 (SETUP without its first wait), level 1 started.
TO_BATTLE = (SETUP.split("\n", 1)[1] + TO_PREPARATION +
             "tap CGetready Panel/ImageView_bg/Button_01\nwait 1\ntouch 568 320\nwait 3\n")


class Case:
    def __init__(self, name, to, buy, pay, goods, start=START, more_keys=(), saved=None):
        self.name, self.to, self.buy = name, to, buy
        # The key the price is taken from, and those the goods are saved in.
        self.pay, self.goods = pay, goods
        self.keys = (pay,) + tuple(goods) + tuple(more_keys)
        # The marker after which the purchase's commits begin: the console's
        # reply to START, or a line of the program's log.
        self.start = start
        # Saved values of this case beyond SAVED.
        self.saved = saved or {}

    def script(self):
        # What the store holds at the end of the purchase is dumped right after END.
        return ("wait 3\n" + self.to + (START if self.start == START else "") + self.buy + END +
                "".join(f"pref {k}\n" for k in self.keys) + "quit\n")


# Level 1 won by grenades: the M92F in slot 1, grenades to spare, armour to
# outlast the walkers. The HUD's grenade button is touched every two seconds,
# and where a gift popup's claim button stands (raw touches: once the battle
# is won they land on the result screen, where nothing stands there).
WON_BATTLE = TO_PREPARATION + "tap CGetready Panel/ImageView_bg/Button_01\nwait 1\ntouch 568 320\nwait 2\n" + \
    "touch 755 105\nwait 1\ntouch 438 185\nwait 1\n" * 20
ARMED = {"Lock": "1,0,0,0,0,0,0,0,0,0", "bulletNum": "500,0,0,0,0,0,0,0,0,0", "sendLock": "1", "Use": 1,
         "Grenade": 100, "ArmorHP": 100000}

CASES = [
    Case("shop: a pack of grenades and medkits", "tap Menu Button_03\nwait 2\n", "touch 937 372\nwait 1\n", "Gold",
         ("Grenade", "kit")),
    Case("weapons screen: a gun unlocked", WEAPONS, UNLOCK_FIRST_GUN, "Money", ("Lock", "bulletNum", "DayTask")),
    Case("weapons screen: the second slot (confirm box)", WEAPONS + UNLOCK_FIRST_GUN + "touch 931 91\nwait 1\n",
         "tap CWq Button_43\n" + OK, "Gold", ("sendLock",)),
    Case("preparation screen: a pack of grenades (confirm box)", TO_PREPARATION,
         "tap CGetready Panel/ImageView_bg/ImageView_03/ImageView_01/Button_01\n" + OK, "Gold", ("Grenade",)),
    # The day's second endless run, paid at the start: the run is counted with its price.
    Case("preparation screen: a paid endless run", TO_PREPARATION.replace("play 1", "play 9001"),
         "tap CGetready Panel/ImageView_bg/Button_01\nwait 1\n", "Gold", ("EndlessChall", "DayTask"),
         saved=dict(ARMED, EndlessChall=1)),
    Case("battle HUD: a pack of grenades (confirm box)", TO_BATTLE, "tap CGame Button_grenade\n" + OK, "Gold",
         ("Grenade",)),
    Case("battle HUD: a magazine", TO_BATTLE, "tap CGame Button_9\nwait 1\n", "Money", ("bulletNum",)),
    Case("mercenaries: the first partner hired", "tap Menu Button_06\nwait 1.5\n",
         "tap Mercenary Button_lvup\nwait 1.5\n", "Money", ("MercenaryData",)),
    # The prize is whatever the seed draws: every key a prize can go to is compared.
    Case("prize machine: a paid draw", "tap Menu Button_08\nwait 1\n", "tap Lottery Button_52\nwait 4\n", "Gold",
         ("Money", "kit", "Grenade", "Props", "bulletNum", "Lock")),
    # The credit of a won level 1: all of it or none, the map's move-on included.
    Case("result screen: a won level's credit", WON_BATTLE, "wait 3\n", "Money",
         ("Experience", "passControl", "CheckpointData", "Chapter", "achiever"), start="DlgSettlement:show()",
         more_keys=("Gold", "level"), saved=ARMED),
]

COMMIT = re.compile(r"^preference store: commit (\d+)$")
PREF = re.compile(r"^ok pref (\S+) = (.*)$")


def make_saved_game(exe, data):
    past_tutorial.seed(data)
    run = subprocess.run([exe, "--headless", "--data-dir", data, "--seed", SEED, "--seconds", "3"],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr[-2000:]
    write_saved(data, SAVED)


def write_saved(data, values):
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
    with db:
        db.executemany("INSERT OR REPLACE INTO preferences(key, value) VALUES (?, ?)", values.items())
    db.close()


def run(exe, data, script, hook):
    env = dict(os.environ)
    env.pop(HOOK, None)
    if hook is not None:
        env[HOOK] = str(hook)
    p = subprocess.run([exe, "--headless", "--verbose", "--data-dir", data, "--seed", SEED, "--script", script],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env, timeout=300)
    return p.returncode, p.stdout.splitlines()


def prefs_of(lines):
    return {m.group(1): m.group(2) for m in map(PREF.match, lines) if m}


def stored(exe, data, keys, work):
    """The case's keys as the next start reads them."""
    s = os.path.join(work, "read.script")
    with open(s, "w") as f:
        f.write("".join(f"pref {k}\n" for k in keys) + "quit\n")
    code, lines = run(exe, data, s, None)
    assert code == 0, "\n".join(lines[-20:])
    return prefs_of(lines)


def window(lines, start):
    """The numbers of the commits between the case's markers, and the lines after the second."""
    begun, commits = False, []
    for i, line in enumerate(lines):
        if not begun:
            begun = line.startswith("ok pref purchase_starts") if start == START else line == start
            continue
        if line.startswith("ok pref purchase_done"):
            return commits, lines[i + 1:]
        m = COMMIT.match(line)
        if m:
            commits.append(int(m.group(1)))
    return None, []


def killed_after(exe, base, script, case, n, work):
    data = os.path.join(work, "data")
    shutil.copytree(base, data)
    code, _ = run(exe, data, script, n)
    return code, stored(exe, data, case.keys, work)


def partial(case, got, before, after):
    """What a store that is neither before nor after the purchase holds."""
    paid = got[case.pay] == after[case.pay]
    goods = [k for k in case.goods if got[k] == after[k] != before[k]]
    if paid and not goods:
        return "paid, without the goods"
    if not paid and goods:
        return "the goods " + ", ".join(goods) + ", unpaid"
    return "a part of the purchase"


def check(exe, base, case, root, pool):
    work = os.path.join(root, re.sub(r"\W+", "_", case.name))
    os.makedirs(work)
    script = os.path.join(work, "case.script")
    with open(script, "w") as f:
        f.write(case.script())
    case_base = os.path.join(work, "base")
    shutil.copytree(base, case_base)
    write_saved(case_base, case.saved)
    ref = os.path.join(work, "reference")
    shutil.copytree(case_base, ref)
    code, lines = run(exe, ref, script, 0)
    errors = [l for l in lines if l.startswith("error")]
    if code != 0 or errors:
        return [f"{case.name}: the run fails (exit {code}): " + " | ".join(errors[:3] or lines[-5:])], 0
    commits, rest = window(lines, case.start)
    if not commits:
        return [f"{case.name}: no commit between the markers ({'none' if commits is None else 'empty'})"], 0
    after = prefs_of(rest)
    first, last = commits[0], commits[-1]
    jobs = {n: pool.submit(killed_after, exe, case_base, script, case, n, os.path.join(work, f"kill-{n}"))
            for n in range(first - 1, last + 1)}
    states, faults = {}, []
    for n, job in jobs.items():
        code, got = job.result()
        if code != EXITED_AFTER_COMMIT:
            faults.append(f"{case.name}: the run to commit {n} ended with exit {code}, not at that commit")
        states[n] = got
    before = states[first - 1]
    goods_changed = [k for k in case.goods if before[k] != after[k]]
    if before[case.pay] == after[case.pay]:
        faults.append(f"{case.name}: nothing was paid ({before} -> {after})")
    elif not goods_changed:
        faults.append(f"{case.name}: the payment is saved and the goods never are ({before} -> {after})")
    for n in range(first, last + 1):
        if states[n] not in (before, after):
            faults.append(f"{case.name}: ended after commit {n}, the next start finds "
                          f"{partial(case, states[n], before, after)}: {states[n]}; before {before}, after {after}")
    print(f"{case.name}: commits {first} to {last}, {len(jobs)} runs ended, {case.pay} {before[case.pay]} -> "
          f"{after[case.pay]}, " + ", ".join(f"{k} {before[k]} -> {after[k]}" for k in case.goods), flush=True)
    return faults, len(jobs)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--only", action="append", default=[], help="run the cases whose name holds this text")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    root = tempfile.mkdtemp(prefix="kill_purchases.")
    try:
        base = os.path.join(root, "base")
        make_saved_game(a.program, base)
        cases = CASES
        if a.only:
            cases = [c for c in cases if any(o in c.name for o in a.only)]
        faults, ends = [], 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            # The cases' reference runs go side by side; their ends share the other pool.
            with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as outer:
                for f, n in outer.map(lambda c: check(a.program, base, c, root, pool), cases):
                    faults += f
                    ends += n
        for f in faults:
            print("fault:", f)
        print(f"{len(cases)} ways to pay, {ends} runs ended after a commit, {len(faults)} faults")
        return 1 if faults else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
