#!/usr/bin/env python3
"""The game in a window on an X server of its own (Xvfb), with the server or
the window taken away from under it, full screen on a bare server, and the
remote console asked for a screenshot.

  lost        the connection killed (xdotool windowkill), the window destroyed
              by another client, the server killed: each time the game ends by
              itself, exit 0, no crash report, and its saved game is whole
  fullscreen  --fullscreen with no window manager covers the screen
  remote-shot the remote console's screenshot in a window run writes the picture

Exit 0 on success, 1 on failure with the reason printed.
"""
import argparse
import base64
import ctypes
import hashlib
import os
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_run  # noqa: E402
import past_tutorial  # noqa: E402

SCREEN = (1280, 720)
# What a crash, an abort or a sanitizer leaves in the output.
CRASH_MARKS = ("Sanitizer", "runtime error", "corrupted", "double free", "free():", "Aborted", "core dumped",
               "terminate called", "XIO:", "Segmentation", "X Error of failed request")


def fail(msg, out=""):
    print("FAIL:", msg)
    if out:
        print("--- program output ---")
        print(out[-6000:])
    sys.exit(1)


class Xvfb:
    """An X server of our own, so a test may kill it."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-nolisten", "tcp", "-screen", "0",
                                      f"{SCREEN[0]}x{SCREEN[1]}x24"], pass_fds=(w,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            got = os.read(r, 16)
            if not got:
                break
            number += got
        os.close(r)
        if not number.strip():
            fail("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def game_env(work, display):
    env = dict(os.environ)
    env["DISPLAY"] = display
    env.pop("WAYLAND_DISPLAY", None)
    env["XDG_DATA_HOME"] = os.path.join(work, "data")
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    env["SDL_AUDIODRIVER"] = "dummy"
    # Leaks of the X libraries at exit are none of this test's business.
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    past_tutorial.seed(os.path.join(env["XDG_DATA_HOME"], "dorivuraver"))
    return env


def start(program, env, args, cwd):
    out = open(os.path.join(cwd, "out.txt"), "w+b")
    proc = subprocess.Popen([program] + args, env=env, cwd=cwd, stdout=out, stderr=subprocess.STDOUT)
    return proc, out


def output(out):
    out.flush()
    out.seek(0)
    return out.read().decode("utf-8", "replace")


def game_window(proc, env, out, timeout=30):
    """The X window of the running game (its _NET_WM_PID names it)."""
    end = time.time() + timeout
    while time.time() < end:
        if proc.poll() is not None:
            fail(f"the game ended before its window showed (exit {proc.returncode})", output(out))
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()
        if found:
            return int(found[-1])
        time.sleep(0.1)
    fail("the game's window did not show", output(out))


def destroy_window(display, wid):
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display.encode())
    if not d:
        fail("cannot open the display to destroy the window")
    x.XDestroyWindow(d, wid)
    x.XSync(d, 0)
    x.XCloseDisplay(d)


def ended_cleanly(proc, out, what, timeout=20):
    try:
        code = proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        fail(f"{what}: the game did not end by itself", output(out))
    text = output(out)
    if code != 0:
        fail(f"{what}: exit code {code}", text)
    for mark in CRASH_MARKS:
        if mark in text:
            fail(f"{what}: the output shows a crash ({mark!r})", text)
    return text


def save_is_whole(data_home, what, out):
    path = os.path.join(data_home, "dorivuraver", "prefs.sqlite3")
    db = sqlite3.connect(path)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        keys = {k for (k,) in db.execute("select key from preferences")}
    finally:
        db.close()
    if check != [("ok",)]:
        fail(f"{what}: the saved game fails its integrity check: {check}", out)
    # The start-up's own keys were saved before the window went.
    for key in ("GameFirst", "Money"):
        if key not in keys:
            fail(f"{what}: the saved game lost the key {key}", out)


def lost(program, work):
    cases = [
        ("the connection killed (windowkill)", "windowkill", {}),
        ("the window destroyed by another client", "destroy", {}),
        ("the X server killed", "server", {}),
        ("the connection killed under SDL's OpenGL renderer", "windowkill", {"SDL_RENDER_DRIVER": "opengl"}),
        ("the window destroyed under SDL's OpenGL renderer", "destroy", {"SDL_RENDER_DRIVER": "opengl"}),
    ]
    for what, how, extra in cases:
        cwd = tempfile.mkdtemp(prefix=how + "-", dir=work)
        server = Xvfb()
        try:
            env = game_env(cwd, server.display)
            env.update(extra)
            proc, out = start(program, env, ["--seconds", "120"], cwd)
            wid = game_window(proc, env, out)
            time.sleep(1.5)  # the start-up saved, the hub on its way
            if how == "windowkill":
                subprocess.run(["xdotool", "windowkill", str(wid)], env=env, check=True)
            elif how == "destroy":
                destroy_window(server.display, wid)
            else:
                server.proc.send_signal(signal.SIGKILL)
                server.proc.wait()
            text = ended_cleanly(proc, out, what)
            save_is_whole(env["XDG_DATA_HOME"], what, text)
        finally:
            server.stop()
    print("ok: the game ended cleanly each time, its save whole")


def fullscreen(program, work):
    server = Xvfb()
    try:
        env = game_env(work, server.display)
        # Seconds enough that a start slowed by a busy machine still finds the window up twice.
        proc, out = start(program, env, ["--fullscreen", "--seconds", "8", "--screenshot", "full.png"], work)
        game_window(proc, env, out)
        time.sleep(1)
        wid = game_window(proc, env, out)  # the window as it stays
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(wid)], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode()
        got = dict(line.split("=", 1) for line in geo.split() if "=" in line)
        text = ended_cleanly(proc, out, "full screen")
        if not all(k in got for k in ("X", "Y", "WIDTH", "HEIGHT")):
            fail(f"the window's geometry could not be read: {geo}", text)
        where = (int(got["X"]), int(got["Y"]), int(got["WIDTH"]), int(got["HEIGHT"]))
        if where != (0, 0) + SCREEN:
            fail(f"the full-screen window stands at {where}, not over the {SCREEN[0]}x{SCREEN[1]} screen", text)
        # The design area letterboxed into the whole screen.
        w, h, _ = desktop_run.colour_count(os.path.join(work, "full.png"), step=16)
        if (w, h) != (1278, 720):
            fail(f"the full-screen picture is {w}x{h}, expected 1278x720", text)
    finally:
        server.stop()
    print("ok: full screen covers the bare server's screen")


def ws_frame(text):
    data = text.encode()
    head = bytes([0x81])
    if len(data) < 126:
        head += bytes([len(data)])
    else:
        head += bytes([126]) + struct.pack(">H", len(data))
    return head + data


def ws_read(conn):
    def exact(n):
        buf = b""
        while len(buf) < n:
            got = conn.recv(n - len(buf))
            if not got:
                raise EOFError
            buf += got
        return buf
    b0, b1 = exact(2)
    n = b1 & 0x7F
    if n == 126:
        (n,) = struct.unpack(">H", exact(2))
    elif n == 127:
        (n,) = struct.unpack(">Q", exact(8))
    mask = exact(4) if b1 & 0x80 else b"\0\0\0\0"
    payload = bytes(c ^ mask[i % 4] for i, c in enumerate(exact(n)))
    return b0 & 0x0F, payload.decode("utf-8", "replace")


def ws_answer(conn, prefix, timeout=20):
    conn.settimeout(timeout)
    while True:
        op, text = ws_read(conn)
        if op == 8:
            fail("the game closed the console connection")
        # Forwarded debug lines come numbered ("[12] ..."); answers do not.
        if op == 1 and (text.startswith(prefix) or text.startswith("error")):
            return text


def remote_shot(program, work):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    server = Xvfb()
    try:
        env = game_env(work, server.display)
        proc, out = start(program, env, ["--seconds", "60", "--set", f"debug_console=ws://127.0.0.1:{port}"], work)
        listener.settimeout(30)
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            fail("the game did not connect to the console", output(out))
        conn.settimeout(10)
        request = b""
        while b"\r\n\r\n" not in request:
            request += conn.recv(4096)
        key = next(line.split(b":", 1)[1].strip() for line in request.split(b"\r\n")
                   if line.lower().startswith(b"sec-websocket-key:"))
        accept = base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())
        conn.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
        time.sleep(2.5)  # the hub is up
        conn.sendall(ws_frame("screenshot remote.png"))
        answer = ws_answer(conn, "ok screenshot")
        if answer != "ok screenshot remote.png":
            fail(f"the remote screenshot answered {answer!r}", output(out))
        conn.sendall(ws_frame("quit"))
        ws_answer(conn, "ok quit")
        text = ended_cleanly(proc, out, "remote console")
        w, h, n = desktop_run.colour_count(os.path.join(work, "remote.png"))
        if (w, h) != (1136, 640) or n < 3:
            fail(f"the remote screenshot is {w}x{h} with {n} colours, not the hub", text)
    finally:
        server.stop()
        listener.close()
    print("ok: the remote console's screenshot of the window")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--mode", choices=["lost", "fullscreen", "remote-shot"], required=True)
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix=args.mode + "-", dir=args.work)
    {"lost": lost, "fullscreen": fullscreen, "remote-shot": remote_shot}[args.mode](args.program, work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
