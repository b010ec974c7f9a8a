#!/usr/bin/env python3
"""Runs the game program from its start to the hub, as a player's machine would.

--mode log-server: a window under Xvfb for about 30 seconds of real time, with
  the setting log_server pointing at a loopback HTTP server; the usage events
  of the main loading screen and of the hub must reach /game/log.php with
  well-formed JSON data.
--mode paced: a headless run without --seconds or --script keeps to the wall
  clock (a few seconds of it make a few seconds of game time, not thousands).

Exit 0 on success, 77 when a needed tool is missing (ctest: skipped), 1 on failure.
"""
import argparse
import http.server
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SKIP = 77


def fail(msg, log=""):
    print("FAIL:", msg)
    if log:
        print("--- program output ---")
        print(log[-6000:])
    sys.exit(1)


def fresh_env(work):
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = os.path.join(work, "data")
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


class Recorder(http.server.BaseHTTPRequestHandler):
    requests = []

    def do_GET(self):
        Recorder.requests.append(self.path)
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")

    def log_message(self, *args):
        pass


def log_server(program, xvfb_run, work):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Recorder)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    cmd = [xvfb_run, "-a", "-s", "-screen 0 1280x800x24", program, "--seconds", "30",
           "--set", f"log_server=http://127.0.0.1:{port}"]
    started = time.monotonic()
    proc = subprocess.run(cmd, env=fresh_env(work), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    took = time.monotonic() - started
    server.shutdown()
    out = proc.stdout.decode("utf-8", "replace")
    if proc.returncode != 0:
        fail(f"exit code {proc.returncode}", out)
    if "desktop: window" not in out:
        fail("no window was opened under Xvfb", out)
    if took < 25:
        fail(f"30 seconds of a window run took {took:.1f} s of real time", out)
    entries = {}
    for path in Recorder.requests:
        url = urllib.parse.urlsplit(path)
        if url.path != "/game/log.php":
            fail(f"a request to {url.path}", out)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if set(query) != {"account", "data"} or not query["account"][0]:
            fail(f"the query {url.query!r} lacks the account or the data", out)
        try:
            data = json.loads(query["data"][0])
        except ValueError as e:
            fail(f"the data is not JSON ({e}): {query['data'][0]!r}", out)
        if not isinstance(data, dict):
            fail(f"the data is not a JSON object: {data!r}", out)
        entries.update(data)
    # The main loading screen's open and close, the hub's open and its
    # "hub shown" event with the player level.
    for key in ("aid_1", "bid_2", "bid_31", "cid_30001"):
        if key not in entries:
            fail(f"event {key} was not delivered; got {sorted(entries)} in {len(Recorder.requests)} requests", out)
    for key in ("bid_2", "bid_31", "cid_30001"):
        if not isinstance(entries[key], list) or not all({"v", "t"} <= set(e) for e in entries[key]):
            fail(f"event {key} is not a list of entries with a value and a time: {entries[key]!r}", out)
    if entries["cid_30001"][0]["v"] != 1 or {"v", "t"} - set(entries["aid_1"]):
        fail(f"unexpected values: {entries!r}", out)
    print(f"ok: {len(Recorder.requests)} requests in {took:.1f} s, events {sorted(entries)}")
    return 0


def paced(program, work):
    env = fresh_env(work)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    log = os.path.join(work, "paced.txt")
    with open(log, "wb") as f:
        proc = subprocess.Popen([program, "--headless"], env=env, stdout=f, stderr=subprocess.STDOUT)
        time.sleep(6)
        still = proc.poll() is None
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    with open(log, "rb") as f:
        terminal = f.read().decode("utf-8", "replace")
    with open(os.path.join(env["XDG_DATA_HOME"], "dorivuraver", "debug.log"), "rb") as f:
        out = f.read().decode("utf-8", "replace")
    if not still:
        fail("the run ended by itself", terminal + out)
    if "DlgMenu:show()" not in out:
        fail("six seconds of wall clock did not reach the hub", out)
    ticks = out.count("sent log to server")
    # Six seconds paced are six seconds of game time: no sender tick yet.
    # Unpaced, the same run logs the tick tens of thousands of times.
    if ticks > 1 or len(out) > 200000:
        fail(f"{ticks} sender ticks and {len(out)} bytes of output in six seconds", out[:3000])
    print(f"ok: {ticks} sender ticks, {len(out.splitlines())} lines in six seconds")
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--mode", choices=["log-server", "paced"], required=True)
    ap.add_argument("--xvfb-run", default="")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix=args.mode + "-", dir=args.work)
    if args.mode == "log-server":
        if not args.xvfb_run:
            print("skipped: no xvfb-run")
            return SKIP
        return log_server(args.program, args.xvfb_run, work)
    return paced(args.program, work)


if __name__ == "__main__":
    sys.exit(main())
