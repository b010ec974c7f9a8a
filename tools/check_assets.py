#!/usr/bin/env python3
"""Lists every asset file that the game's code and layouts name and that does
not exist under assets/.

Names are found as string literals in src/ (C++ comments are skipped) and as
string values in the JSON files under assets/, wherever they end in an asset
extension. Names built at run time ("…/" + icon + ".png") cannot be seen here;
a missing one of those is drawn as a placeholder and logged by the game.

Usage: tools/check_assets.py [--root DIR] [--list]
Exit 0 when nothing is missing, 1 otherwise (each missing file on a line with
where it is named).
"""

import argparse
import json
import os
import re
import sys

IMAGE_EXTS = (".png", ".jpg", ".jpeg")
SOUND_EXTS = (".mp3", ".wav", ".ogg")
OTHER_EXTS = (".json", ".plist", ".fnt", ".ttf", ".ttc", ".otf", ".tmx", ".exportjson", ".csb", ".atlas")
ASSET_EXTS = IMAGE_EXTS + SOUND_EXTS + OTHER_EXTS

# Files the program reads from elsewhere than assets/ (settings, saves).
NOT_ASSETS = {"settings.json"}

_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def looks_like_asset(s):
    if not s or s != s.strip() or len(s) > 200:
        return False
    if any(c in s for c in '%{}<>*?|\\ \t'):
        return False  # a pattern or a message, not a file name
    if s.startswith("/") or "://" in s:
        return False
    base = os.path.basename(s)
    if base in NOT_ASSETS or base.startswith(".") or base.startswith("_"):
        return False  # a settings file, or a suffix glued to a name at run time
    return s.lower().endswith(ASSET_EXTS)


def _strip_comments(text):
    # Keep string literals intact: blank comments only outside strings.
    out, pos = [], 0
    for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*.*?\*/', text, re.S):
        out.append(text[pos:m.start()])
        tok = m.group(0)
        out.append(tok if tok.startswith('"') else re.sub(r"[^\n]", " ", tok))
        pos = m.end()
    out.append(text[pos:])
    return "".join(out)


def names_in_code(root):
    found = {}
    src = os.path.join(root, "src")
    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp", ".h")):
                continue
            path = os.path.join(dirpath, f)
            with open(path, encoding="utf-8", errors="replace") as fh:
                text = _strip_comments(fh.read())
            for m in _STRING.finditer(text):
                s = m.group(1)
                if looks_like_asset(s):
                    line = text.count("\n", 0, m.start()) + 1
                    found.setdefault(s, f"{os.path.relpath(path, root)}:{line}")
    return found


def _walk_json(value, out):
    if isinstance(value, str):
        if looks_like_asset(value):
            out.append(value)
    elif isinstance(value, list):
        for v in value:
            _walk_json(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            _walk_json(v, out)


def names_in_layouts(root):
    found, broken = {}, []
    assets = os.path.join(root, "assets")
    for dirpath, _, files in os.walk(assets):
        for f in sorted(files):
            if not f.lower().endswith((".json", ".exportjson")):
                continue
            path = os.path.join(dirpath, f)
            try:
                with open(path, encoding="utf-8") as fh:
                    data = json.load(fh)
            except (OSError, ValueError) as e:
                broken.append(f"{os.path.relpath(path, root)}: not readable JSON ({e})")
                continue
            names = []
            _walk_json(data, names)
            for s in names:
                found.setdefault(s, os.path.relpath(path, root))
    return found, broken


def exists(root, name):
    return os.path.isfile(os.path.join(root, "assets", name))


def missing_assets(root):
    named = names_in_code(root)
    layout_named, broken = names_in_layouts(root)
    for k, v in layout_named.items():
        named.setdefault(k, v)
    missing = {n: where for n, where in sorted(named.items()) if not exists(root, n)}
    return named, missing, broken


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--list", action="store_true", help="also list every name found")
    args = ap.parse_args()
    named, missing, broken = missing_assets(args.root)
    if args.list:
        for n, where in sorted(named.items()):
            print(f"named: {n}  ({where})")
    for b in broken:
        print(f"broken: {b}")
    for n, where in missing.items():
        print(f"missing: assets/{n}  (named in {where})")
    print(f"{len(named)} asset names found, {len(missing)} missing, {len(broken)} unreadable layout files")
    return 1 if missing or broken else 0


if __name__ == "__main__":
    sys.exit(main())
