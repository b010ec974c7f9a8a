#!/usr/bin/env python3
"""Lists every asset file that the game's code and layouts name and that does
not exist under assets/.

Names are found as string literals in src/ (C++ comments are skipped) and as
string values in the JSON files under assets/, wherever they end in an asset
extension. The design tables in src/data/ hold bare names ("gold.png") that
the screens load from their field's folder: DATA_FIELDS says which, and such a
name counts only in that folder. Other names built at run time ("…/" + icon +
".png") cannot be seen here; a missing one of those is drawn as a placeholder
and logged by the game.

Usage: tools/check_assets.py [--root DIR] [--list]
Exit 0 when nothing is missing, 1 otherwise (each missing file on a line with
where it is named; a table name whose folder is not known counts as a fault).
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

# Where the screens load the names held by the design tables: module, then
# field, then the path with "{}" standing for the field's value. A pattern
# that ends in "{}" takes a whole file name; any other takes a part of one
# (a portrait's stem, a background's number).
_IMG = "CUI/game/ImageView/"
_STOP = _IMG + "Stop/{}"
_SOUND = "sounds/{}"
_GUN_SOUNDS = {"fightSound": _SOUND, "emptyBulletSound": _SOUND, "reloadSound": _SOUND, "injuredSound": _SOUND}
DATA_FIELDS = {
    "data_itemConfig": {"fightPng": _STOP, "iconPng": _STOP},
    "data_everydayConfig": {"itemPng": _STOP, "type": _IMG + "qita/ship_{}.png"},
    "data_luckConfig": {"iconpng": _STOP},
    "data_luckWinConfig": {"iconpng": _STOP},
    "data_shopEquipConfig": {"buy": _STOP, "iconPng": _STOP},
    "data_shopRaidConfig": {"buy": _STOP, "iconPng": _STOP},
    "data_mapConfig": {"bgPng": _IMG + "Checkpoint/{}", "areaPng": _IMG + "Checkpoint/{}"},
    "data_achievementConfig": {"iconPng": _IMG + "chenjiu/{}"},
    "data_gunConfig": dict(_GUN_SOUNDS),
    "data_partnerConfig": dict(_GUN_SOUNDS, showImagepng1=_IMG + "head/{}.png"),
    "data_monsterConfig": {"attackSound": _SOUND, "deathSound": _SOUND,
                           "headshotSound1": "sounds/{}.mp3", "headshotSound2": "sounds/{}.mp3"},
    # The level tables' warning cues: the sound plays, the image is read by nothing.
    "RaidBuild": {"sound": _SOUND, "image": None},
}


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


def _line(text, pos):
    return text.count("\n", 0, pos) + 1


def _closing(text, start):
    """Index just past the bracket that closes the one at `start`."""
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c == '"':
            m = _STRING.match(text, i)
            i = m.end() if m else i + 1
            continue
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def _top_level_items(text, start, end):
    """(start, end) of each comma-separated element of text[start:end]."""
    items, depth, i, first = [], 0, start, start
    while i < end:
        c = text[i]
        if c == '"':
            m = _STRING.match(text, i)
            i = m.end() if m else i + 1
            continue
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif c == "," and depth == 0:
            items.append((first, i))
            first = i + 1
        i += 1
    items.append((first, end))
    return [(a, b) for a, b in items if text[a:b].strip()]


_ASSIGN = re.compile(r"(\w+)\s*=(?!=)\s*")
_MEMBER = re.compile(r"^\s*[\w:]+(?:<.*>)?\s+(\w+)\s*(?:=[^;]*|\{[^;]*\})?;\s*$")


def _record_fields(header_text, module):
    """The record's fields in declaration order, from the registering function
    declared in the module's header: `void itemConfig(ItemConfig record);`."""
    reg = module[len("data_"):] if module.startswith("data_") else module
    m = re.search(r"\bvoid\s+" + re.escape(reg) + r"\s*\(\s*(\w+)\s+\w+\s*\)\s*;", header_text)
    if not m:
        return reg, []
    body = re.search(r"\bstruct\s+" + re.escape(m.group(1)) + r"\s*\{(.*?)\n\};", header_text, re.S)
    fields = []
    for line in (body.group(1).splitlines() if body else []):
        if "(" in line:
            continue
        mm = _MEMBER.match(line)
        if mm:
            fields.append(mm.group(1))
    return reg, fields


def _field_values(text, header_text, module):
    """(field or None, value, position) for each string literal and, under a
    known field, each whole number of a table module."""
    spans = []  # (start, end, field)
    for m in _ASSIGN.finditer(text):
        v = m.end()
        if v >= len(text):
            continue
        if text[v] == '"':
            lit = _STRING.match(text, v)
            end = lit.end() if lit else v + 1
        elif text[v] == "{":
            end = _closing(text, v)
        else:
            nm = re.match(r"-?\d+\b", text[v:])
            if not nm:
                continue
            end = v + nm.end()
        spans.append((v, end, m.group(1)))
    # Positional records handed straight to the registering function.
    reg, fields = _record_fields(header_text, module)
    for m in re.finditer(r"\b" + re.escape(reg) + r"\s*\(\s*\{", text):
        brace = m.end() - 1
        close = _closing(text, brace)
        items = _top_level_items(text, brace + 1, close - 1)
        if not items or text[items[0][0]:items[0][1]].strip().startswith("."):
            continue  # designated: the assignments above name the fields
        for (a, b), field in zip(items, fields):
            spans.append((a, b, field))

    def field_at(pos):
        inside = [s for s in spans if s[0] <= pos < s[1]]
        return min(inside, key=lambda s: s[1] - s[0])[2] if inside else None

    out = []
    for m in _STRING.finditer(text):
        out.append((field_at(m.start()), m.group(1), m.start()))
    for start, end, field in spans:
        nm = re.fullmatch(r"\s*(-?\d+)\s*", text[start:end])
        if nm:
            out.append((field, nm.group(1), start + nm.start(1)))
    return out


def _resolve_table_name(module, field, value):
    """The asset path of a table value, None when the value names no asset,
    or a message when the name is an asset whose folder is not known."""
    fields = DATA_FIELDS.get(module, {})
    if field in fields and fields[field] is None:
        return None  # a field that names a file nothing loads
    pattern = fields.get(field)
    whole = looks_like_asset(value) and "/" not in value
    if pattern is not None:
        if pattern.endswith("{}"):
            return pattern.format(value) if whole else None
        return pattern.format(value) if value else None
    if not whole:
        return None
    if field is not None:
        return ValueError(f'"{value}" in field {field} of {module}: no folder is known for this field '
                          "(see DATA_FIELDS)")
    # A helper's argument: the module's only folder for whole names, if it has one.
    folders = {p for p in fields.values() if p is not None and p.endswith("{}")}
    if len(folders) == 1:
        return next(iter(folders)).format(value)
    if not folders:
        return ValueError(f'"{value}" in {module}: no folder is known for this table (see DATA_FIELDS)')
    return ValueError(f'"{value}" in {module}: the table shows names from more than one folder, and the field '
                      "cannot be told from the code; write it with its field name (.field = ...)")


def names_in_code(root):
    """Asset paths named in src/, each with where it is first named, and the
    table names that could not be placed."""
    found, unplaced = {}, []
    src = os.path.join(root, "src")
    data = os.path.join(src, "data")
    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp", ".h")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as fh:
                text = _strip_comments(fh.read())
            module = os.path.splitext(f)[0]
            if os.path.abspath(dirpath) == os.path.abspath(data) and f.endswith(".cpp"):
                header = os.path.join(dirpath, module + ".hpp")
                header_text = ""
                if os.path.isfile(header):
                    with open(header, encoding="utf-8", errors="replace") as fh:
                        header_text = _strip_comments(fh.read())
                for field, value, pos in _field_values(text, header_text, module):
                    if "/" in value:
                        name = value if looks_like_asset(value) else None
                    else:
                        name = _resolve_table_name(module, field, value)
                    if isinstance(name, ValueError):
                        unplaced.append(f"{rel}:{_line(text, pos)}: {name}")
                    elif name:
                        found.setdefault(name, f"{rel}:{_line(text, pos)}")
                continue
            for m in _STRING.finditer(text):
                s = m.group(1)
                if looks_like_asset(s):
                    found.setdefault(s, f"{rel}:{_line(text, m.start())}")
    return found, unplaced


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
            if isinstance(data, dict) and data.get("format") == "armature":
                # an armature export names its sheets beside itself
                folder = os.path.relpath(dirpath, assets)
                names = [os.path.join(folder, s).replace(os.sep, "/") for s in data.get("sheets", [])]
            else:
                _walk_json(data, names)
            for s in names:
                found.setdefault(s, os.path.relpath(path, root))
    return found, broken


def exists(root, name):
    return os.path.isfile(os.path.join(root, "assets", name))


def missing_assets(root):
    """(every name with where it is named, the missing ones, faults: unreadable
    layouts and table names whose folder is not known)."""
    named, unplaced = names_in_code(root)
    layout_named, broken = names_in_layouts(root)
    broken = unplaced + broken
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
    print(f"{len(named)} asset names found, {len(missing)} missing, {len(broken)} faults")
    return 1 if missing or broken else 0


if __name__ == "__main__":
    sys.exit(main())
