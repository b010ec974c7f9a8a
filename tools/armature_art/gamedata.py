"""Reads the few fields the art needs from the gun and partner tables in
src/data, so names, levels, muzzle points and fire rates have one source."""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _records(path, call):
    text = open(os.path.join(ROOT, path), encoding="utf-8").read()
    text = text[text.index("::load()"):]
    parts = text.split(call + "({")[1:]
    if not parts:
        raise ValueError(f"{path}: no {call} records")
    return parts


def _str(rec, field):
    m = re.search(r"\." + field + r'\s*=\s*"([^"]*)"', rec)
    return m.group(1) if m else None


def _num(rec, field):
    m = re.search(r"\." + field + r"\s*=\s*(-?[0-9.]+)", rec)
    return float(m.group(1)) if m else None


def _pair(rec, field):
    m = re.search(r"\." + field + r"\s*=\s*\{\s*(-?[0-9.]+)\s*,\s*(-?[0-9.]+)\s*\}", rec)
    return (float(m.group(1)), float(m.group(2))) if m else None


def _rows(rec, field):
    m = re.search(r"\." + field + r"\s*=\s*\{(\{.*?\})\s*\}", rec, re.S)
    if not m:
        return []
    return [[float(v) for v in row.split(",")] for row in re.findall(r"\{([^{}]*)\}", m.group(1))]


def guns():
    out = []
    for rec in _records("src/data/data_gunConfig.cpp", "gun"):
        name = _str(rec, "name")
        rows = _rows(rec, "updatePropertyArray")
        out.append({
            "id": int(_num(rec, "id")), "name": name, "model": _str(rec, "model") or name,
            "levelMax": int(_num(rec, "levelMax")), "muzzle": _pair(rec, "muzzlePoint"),
            "frequency": min([_num(rec, "Frequency")] + [r[2] for r in rows]),
        })
    if len(out) != 10:
        raise ValueError(f"expected ten guns, found {len(out)}")
    return sorted(out, key=lambda g: g["id"])


def partners():
    out = []
    for rec in _records("src/data/data_partnerConfig.cpp", "partner"):
        rows = _rows(rec, "updatePropertyArray")
        out.append({
            "id": int(_num(rec, "id")), "model": _str(rec, "model"), "muzzle": _pair(rec, "muzzlePoint"),
            "sound": _str(rec, "fightSound"),
            "frequency": min([_num(rec, "Frequency")] + [r[3] for r in rows]),
        })
    if len(out) != 5:
        raise ValueError(f"expected five partners, found {len(out)}")
    return sorted(out, key=lambda p: p["id"])
