#!/usr/bin/python3
"""Keeps the layers apart: nothing under engine/ includes a file of src/ (or
any file outside the engine), SDL headers are included only under
engine/platform/desktop/, and no game code (src/) reads the wall clock or the
process's random source itself (game time comes from the frame, random
numbers from the engine's seeded source).

Checks the tree it is given, then a small tree of its own with one fault of
each kind, which it must find."""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SDL = re.compile(r'^(SDL2?/|SDL[_.])')
# Reading "now" or the process's random source; converting a given time is fine.
FORBIDDEN = [
    (re.compile(r'\b(system_clock|steady_clock|high_resolution_clock|utc_clock|file_clock)\s*::\s*now\b'), "reads the wall clock"),
    (re.compile(r'(?<![\w.:>])(std::)?time\s*\(\s*(nullptr|NULL|0)?\s*\)'), "reads the wall clock"),
    (re.compile(r'\b(gettimeofday|clock_gettime|timespec_get|ftime)\s*\('), "reads the wall clock"),
    (re.compile(r'(?<![\w.:>])(std::)?clock\s*\(\s*\)'), "reads the process clock"),
    (re.compile(r'\brandom_device\b'), "reads the process's random source"),
    (re.compile(r'(?<![\w.:>])(std::)?(rand|srand|rand_r|random|srandom|drand48|lrand48|mrand48|arc4random|getrandom)\s*\('), "reads the process's random source"),
    (re.compile(r'/dev/u?random'), "reads the process's random source"),
]


def code_of(text):
    """The text without comments and string literals (kept line for line)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == '"' and not text.startswith("#include", text.rfind("\n", 0, i) + 1):
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('""')
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def sources(root, top):
    for d, _, files in os.walk(os.path.join(root, top)):
        for f in sorted(files):
            if f.endswith((".cpp", ".hpp", ".h", ".cc")):
                yield os.path.join(d, f)


def check(root):
    faults = []
    engine = os.path.join(root, "engine")
    src = os.path.join(root, "src")
    for top in ("engine", "src"):
        for path in sources(root, top):
            rel = os.path.relpath(path, root)
            text = open(path, encoding="utf-8", errors="replace").read()
            code = code_of(text)
            for m in INCLUDE.finditer(text):
                kind, name = m.groups()
                line = text.count("\n", 0, m.start()) + 1
                if SDL.match(name) and not rel.startswith("engine/platform/desktop/"):
                    faults.append(f"{rel}:{line}: includes the SDL header {name} outside engine/platform/desktop/")
                if top == "engine" and kind == '"':
                    here = os.path.join(os.path.dirname(path), name)
                    inside = [p for p in (here, os.path.join(engine, "include", name)) if os.path.exists(p)]
                    if not inside or not all(os.path.realpath(p).startswith(os.path.realpath(engine) + os.sep) for p in inside):
                        where = " of src/" if os.path.exists(os.path.join(src, name)) else " outside the engine"
                        faults.append(f"{rel}:{line}: the engine includes \"{name}\", a file{where}")
            if top == "src":
                for pattern, what in FORBIDDEN:
                    for m in pattern.finditer(code):
                        line = code.count("\n", 0, m.start()) + 1
                        faults.append(f"{rel}:{line}: game code {what} ({m.group(0).strip()})")
    return faults


def self_test():
    with tempfile.TemporaryDirectory() as t:
        files = {
            "engine/include/engine/a.hpp": '#pragma once\n#include "engine/b.hpp"\n',
            "engine/include/engine/b.hpp": "#pragma once\n",
            "engine/src/a.cpp": '#include "engine/a.hpp"\n#include "manager/UserManager.hpp"\n#include <SDL.h>\n',
            "engine/platform/desktop/w.cpp": '#include <SDL2/SDL.h>\n#include "w.hpp"\n',
            "engine/platform/desktop/w.hpp": "#pragma once\n",
            "src/manager/UserManager.hpp": "#pragma once\n",
            "src/manager/UserManager.cpp": (
                '#include "manager/UserManager.hpp"\n// time(nullptr) in a comment is fine\n'
                'const char* s = "rand()";\nlong day(long t) { return localtime_r(&t, nullptr) ? t : 0; }\n'
                'auto now = std::chrono::system_clock::now();\nint r = std::rand();\n'
                'long t = time(nullptr);\nint d = engine().random().randomInt(1, 6);\n'),
        }
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(t, name)), exist_ok=True)
            with open(os.path.join(t, name), "w") as f:
                f.write(text)
        got = sorted(f.split(": ", 1)[1].split(" (")[0] for f in check(t))
        want = sorted([
            'the engine includes "manager/UserManager.hpp", a file of src/',
            "includes the SDL header SDL.h outside engine/platform/desktop/",
            "game code reads the wall clock", "game code reads the wall clock",
            "game code reads the process's random source",
        ])
        if got != want:
            print("the check itself is off:\n  found  " + "\n  found  ".join(got) + "\n  wanted " + "\n  wanted ".join(want))
            return False
    return True


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(root)
    for f in faults:
        print(f)
    ok = self_test()
    if faults or not ok:
        sys.exit(1)
    print("layers apart: the engine includes nothing of src/, SDL only in the desktop backend, "
          "no clock or random source read by game code")
