#!/usr/bin/python3
"""The balance report: plays the whole campaign with the test player (the
campaign test binary, headless, seed fixed) and writes its table as CSV and a
plot as PNG (levels on x; seconds, grade and purse on y).

  tools/balance_report.py [--tests build/tests/campaign_tests] [--csv FILE]
                          [--out docs/balance]

With --csv it plots an existing table instead of playing. The same run gives
the same table, so re-running reproduces docs/balance/ exactly."""
import argparse
import csv
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

W, PANEL_H, LEFT, RIGHT, TOP, GAP = 1600, 220, 90, 30, 40, 40
WON, LOST, INK, GRID = (60, 150, 70), (200, 60, 50), (30, 30, 30), (215, 215, 215)


def play(tests, table):
    env = dict(os.environ, DORI_CAMPAIGN="all", DORI_CAMPAIGN_CSV=table)
    run = subprocess.run([tests], env=env, capture_output=True, text=True, timeout=900)
    if run.returncode != 0 or not os.path.exists(table):
        sys.stderr.write(run.stdout[-4000:] + run.stderr[-2000:])
        sys.exit("balance_report: the campaign run failed (%s)" % tests)


def read(table):
    with open(table, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        sys.exit("balance_report: %s holds no levels" % table)
    return rows


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def panel(d, rows, top, title, values, vmax, bars, invert=False, ticks=()):
    f = font(14)
    n = len(rows)
    x0, x1, y0, y1 = LEFT, W - RIGHT, top, top + PANEL_H
    d.rectangle([x0, y0, x1, y1], outline=INK)
    d.text((x0, y0 - 22), title, fill=INK, font=font(16))
    for t in ticks:
        y = y1 - (t / vmax) * PANEL_H if not invert else y0 + (t - 1) / (vmax - 1) * PANEL_H
        d.line([x0, y, x1, y], fill=GRID)
        d.text((x0 - 8, y), str(t), fill=INK, font=f, anchor="rm")
    step = (x1 - x0) / n
    prev = None
    for i, (r, v) in enumerate(zip(rows, values)):
        cx = x0 + step * (i + 0.5)
        colour = WON if r["result"] == "won" else LOST
        if invert:
            y = y0 + (v - 1) / (vmax - 1) * PANEL_H if v else y1
        else:
            y = y1 - min(v / vmax, 1) * PANEL_H
        if bars:
            d.rectangle([cx - step * 0.4, min(y, y1 - 1), cx + step * 0.4, y1], fill=colour)
        else:
            if prev:
                d.line([prev, (cx, y)], fill=INK, width=2)
            d.ellipse([cx - 2, y - 2, cx + 2, y + 2], fill=colour)
            prev = (cx, y)
    for i, r in enumerate(rows):
        if r["kind"] == "campaign" and int(r["level"]) % 10 == 0 or r["kind"] == "endless":
            cx = x0 + step * (i + 0.5)
            d.text((cx, y1 + 4), "E" if r["kind"] == "endless" else r["level"], fill=INK, font=f, anchor="mt")


def plot(rows, png):
    h = TOP + 3 * (PANEL_H + GAP + 30) + 40
    img = Image.new("RGB", (W, h), "white")
    d = ImageDraw.Draw(img)
    won = sum(r["result"] == "won" for r in rows)
    d.text((LEFT, 8), "Test player, fresh store, seed fixed: %d of %d battles won (green won, red lost; "
           "bonus levels between their campaign neighbours, E the endless run)" % (won, len(rows)),
           fill=INK, font=font(16))
    secs = [int(r["seconds"]) for r in rows]
    purse = [int(r["purse"]) for r in rows]
    smax = max(30, (max(secs) + 29) // 30 * 30)
    pmax = max(1, max(purse))
    mag = 10 ** (len(str(pmax)) - 1)
    pmax = (pmax + mag - 1) // mag * mag
    top = TOP + 30
    sstep = max(30, smax // 6 // 30 * 30)
    panel(d, rows, top, "seconds of battle", secs, smax, True, ticks=range(0, smax + 1, sstep))
    top += PANEL_H + GAP + 30
    panel(d, rows, top, "grade (1 best)", [int(r["grade"]) for r in rows], 5, False, invert=True,
          ticks=range(1, 6))
    top += PANEL_H + GAP + 30
    panel(d, rows, top, "purse after the result screen (dollars)", purse, pmax, False,
          ticks=range(0, pmax + 1, max(mag, pmax // 5)))
    img.save(png, optimize=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tests", default=os.path.join(ROOT, "build", "tests", "campaign_tests"))
    ap.add_argument("--csv", help="plot this table instead of playing")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    table = os.path.join(a.out, "campaign.csv")
    if a.csv:
        if os.path.abspath(a.csv) != os.path.abspath(table):
            shutil.copyfile(a.csv, table)
    else:
        with tempfile.TemporaryDirectory() as tmp:
            played = os.path.join(tmp, "campaign.csv")
            play(a.tests, played)
            shutil.copyfile(played, table)
    rows = read(table)
    plot(rows, os.path.join(a.out, "campaign.png"))
    lost = [r for r in rows if r["result"] != "won"]
    print("%d levels, %d won; not won: %s" % (len(rows), len(rows) - len(lost),
                                               ", ".join(r["level"] for r in lost) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
