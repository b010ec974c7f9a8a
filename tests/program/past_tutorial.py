#!/usr/bin/env python3
"""Seeds a saved game whose player is past the tutorial, for the program runs
that drive the screens by taps the tutorial's overlay would otherwise hold.

Usage: past_tutorial.py DATA_DIR (the folder --data-dir names)."""
import os
import sqlite3
import sys

# The saved step beyond the tutorial's last.
TUTORIAL_OVER = 22


def seed(data_dir):
    os.makedirs(data_dir, exist_ok=True)
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    with db:
        db.execute("CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value)")
        db.execute("INSERT OR REPLACE INTO preferences(key, value) VALUES ('GuideId', ?)", (TUTORIAL_OVER,))
    db.close()


if __name__ == "__main__":
    seed(sys.argv[1])
