#!/usr/bin/python3
"""Wins level 1 and ends the program on its result screen, then starts it
again: the chapter map offers level 2 and no longer level 1, and the store
holds the move-on with the battle won.

Usage: won_level_kept.py PROGRAM"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kill_purchases  # noqa: E402

# Level 1 won as the purchase kill test wins it, and the program ended (as
# closing the window ends it) while the result screen stands.
WIN = "wait 3\n" + kill_purchases.WON_BATTLE + "windows\nquit\n"

# The hub after the restart: level 2's button opens its briefing; level 1's
# no longer stands (the console finds no shown widget for a tap on it).
AFTER = """wait 3
windows
pref CheckpointData
pref Chapter
pref passControl
tap Menu Button_11_2
wait 1
windows
quit
"""
LEVEL_1 = "wait 3\ntap Menu Button_11_1\nquit\n"


def run(exe, data, text, name, work):
    script = os.path.join(work, name)
    with open(script, "w") as f:
        f.write(text)
    code, lines = kill_purchases.run(exe, data, script, None)
    return code, lines, [l for l in lines if l.startswith("error")]


def main():
    exe = sys.argv[1]
    work = tempfile.mkdtemp(prefix="won_level_kept.")
    try:
        data = os.path.join(work, "data")
        kill_purchases.make_saved_game(exe, data)
        kill_purchases.write_saved(data, kill_purchases.ARMED)
        faults = []
        code, won, errors = run(exe, data, WIN, "win.script", work)
        windows = [l for l in won if l.startswith("ok windows")]
        if code != 0 or errors:
            faults.append(f"the battle's run fails (exit {code}): {errors[:3]}")
        elif not windows or "CSettlement" not in windows[-1]:
            faults.append(f"the program did not end on the result screen: {windows[-1:]} (level 1 lost?)")
        code, after, errors = run(exe, data, AFTER, "after.script", work)
        prefs = kill_purchases.prefs_of(after)
        windows = [l for l in after if l.startswith("ok windows")]
        if code != 0 or errors:
            faults.append(f"after the restart the map does not offer level 2: {errors[:3]} (exit {code})")
        elif len(windows) != 2 or "Menu" not in windows[0] or "CTask" not in windows[1]:
            faults.append(f"after the restart a tap on level 2 does not open its briefing: {windows}")
        for k, v in {"CheckpointData": "4,2,3", "Chapter": "1,1,1,1", "passControl": "1"}.items():
            if prefs.get(k) != v:
                faults.append(f"after the restart {k} is {prefs.get(k)!r}, expected {v!r}")
        code, _, errors = run(exe, data, LEVEL_1, "level1.script", work)
        if not any("no widget Button_11_1 in a shown window Menu" in e for e in errors):
            faults.append(f"after the restart the map still offers level 1 ({errors[:1] or 'its button stands'})")
        for f in faults:
            print("fault:", f)
        print(f"level 1 won, the program ended on the result screen; after the restart {prefs}, {windows}")
        return 1 if faults else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
