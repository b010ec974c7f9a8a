#!/usr/bin/env python3
"""Synthesises every sound file the game plays, under assets/sounds/.

Each sound is built from noise, filters, envelopes, pitch sweeps, FM, plucked
strings and a small glottal voice, then encoded the way the engine plays it:
".mp3" as MPEG audio (LAME, mono 22.05 kHz for effects, joint stereo for the
music loops), ".ogg" as Ogg Vorbis (oggenc with a fixed stream serial) and
".wav" as 16-bit PCM. Everything is seeded from the sound's name, so a re-run
writes the same bytes.

Usage: tools/gen_sounds.py [--root DIR] [-j N] [--missing | --check | --list | --report] [NAME ...]
  (no option)  write the files (only the NAMEs given, if any)
  --missing    write only the sounds the code names that do not exist yet
  --check      build in memory and compare with the files on disk; also fail
               when a sound the code names has no recipe here, or a file
               under assets/sounds/ is no sound of this catalogue
  --list       print the catalogue: name, kind and what it sounds like
  --report     decode the files on disk and print duration, peak, DC and
               spectral centroid; fail on clipping, DC, silence, a length out
               of its bounds, or gun families that do not differ
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# Effects are mono at 22.05 kHz. The music loops are stereo at 44.1 kHz, the
# mixer's own rate: the mixer's resampler drops the last few milliseconds of
# a 22.05 kHz MPEG stream, which would put a hiccup in every loop.
FX_RATE, MUSIC_RATE = 22050, 44100
RATE = FX_RATE  # the rate of the sound being built
TWO_PI = 2.0 * math.pi

# --- basic signal tools -----------------------------------------------------------
# A signal is a list of floats at RATE; stereo music is a pair of lists.


def name_seed(name):
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h or 1


class Rng:
    """xorshift32: the same numbers on every machine and Python."""

    def __init__(self, seed):
        self.s = (seed & 0xFFFFFFFF) or 0x9E3779B9

    def _next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def uni(self):  # [-1, 1)
        return self._next() / 2147483648.0 - 1.0

    def unit(self):  # [0, 1)
        return self._next() / 4294967296.0

    def range(self, lo, hi):
        return lo + (hi - lo) * self.unit()


def n_of(seconds):
    return max(1, int(round(seconds * RATE)))


def zeros(n):
    return [0.0] * n


def noise(rng, n):
    u = rng.uni
    return [u() for _ in range(n)]


def mix(dst, src, start=0.0, gain=1.0):
    """Adds src into dst from `start` seconds; grows dst as needed."""
    o = int(round(start * RATE))
    end = o + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[o + i] += v * gain
    return dst


def mix_wrap(dst, src, start, gain=1.0):
    """Adds src into a loop buffer: what runs past the end comes in at the start."""
    n = len(dst)
    o = int(round(start * RATE)) % n
    # In runs that do not wrap; each sample is added in the same order as one at a time.
    i, m = 0, len(src)
    while i < m:
        k = min(m - i, n - o)
        dst[o:o + k] = [a + v * gain for a, v in zip(dst[o:o + k], src[i:i + k])]
        i += k
        o = 0


def scale(x, g):
    return [v * g for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def env_exp(n, decay, attack=0.0005, hold=0.0):
    """Quick rise, optional hold, then an exponential fall (time constant `decay`)."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    k = 1.0 / (decay * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) * k))
    return out


def env_lin(n, points):
    """Piecewise-linear envelope through (seconds, value) points."""
    out = []
    j = 0
    for i in range(n):
        t = i / RATE
        while j + 1 < len(points) and points[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(points):
            out.append(points[-1][1])
            continue
        t0, v0 = points[j]
        t1, v1 = points[j + 1]
        out.append(v0 if t <= t0 else v0 + (v1 - v0) * (t - t0) / (t1 - t0))
    return out


def fade(x, fin=0.001, fout=0.01):
    n = len(x)
    a, b = max(1, int(fin * RATE)), max(1, int(fout * RATE))
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def saturate(x, drive):
    k = math.tanh(drive)
    return [math.tanh(drive * v) / k for v in x]


# --- filters ----------------------------------------------------------------------


def _coefs(kind, f, q, gain_db=0.0):
    f = min(max(f, 10.0), RATE * 0.45)
    w = TWO_PI * f / RATE
    c, s = math.cos(w), math.sin(w)
    a = s / (2.0 * q)
    if kind == "lp":
        b0, b1, b2, a0, a1, a2 = (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a
    elif kind == "hp":
        b0, b1, b2, a0, a1, a2 = (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a
    elif kind == "bp":  # 0 dB at the centre
        b0, b1, b2, a0, a1, a2 = a, 0.0, -a, 1 + a, -2 * c, 1 - a
    elif kind == "peak":
        A = 10 ** (gain_db / 40.0)
        b0, b1, b2, a0, a1, a2 = 1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A
    else:
        raise ValueError(kind)
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def filt(x, kind, f, q=0.707, gain_db=0.0, block=32):
    """Biquad filter; `f` is a frequency or a function of time (seconds) for a sweep."""
    sweep = callable(f)
    b0, b1, b2, a1, a2 = _coefs(kind, f(0.0) if sweep else f, q, gain_db)
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        if sweep and i % block == 0 and i:
            b0, b1, b2, a1, a2 = _coefs(kind, f(i / RATE), q, gain_db)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def lowpass1(x, f):
    a = 1.0 - math.exp(-TWO_PI * f / RATE)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass1(x, f):
    lp = lowpass1(x, f)
    return [a - b for a, b in zip(x, lp)]


def dc_block(x):
    mean = sum(x) / len(x) if x else 0.0
    return highpass1([v - mean for v in x], 18.0)


def _comb(job):
    """One comb of the reverb: the values its delay line gives, sample by sample."""
    src, d, room, damp = job
    n = len(src)
    keep = 1 - damp
    buf = [0.0] * d
    store = 0.0
    read = []
    # Worked a line's length at a time: within one such run the values read
    # were all written in the run before, so lists replace the per-sample
    # index steps; every sum is the same, in the same order.
    for i0 in range(0, n, d):
        m = min(d, n - i0)
        ys = buf[:m]
        written = []
        put = written.append
        for y, v in zip(ys, src[i0:i0 + m]):
            store = y * keep + store * damp
            put(v + store * room)
        buf[:m] = written
        read += ys
    return read


# Long sounds (the music loops, half a million samples and more) work their
# combs side by side, each in a process of its own.
PARALLEL_COMBS = 500_000


def reverb(x, room=0.8, damp=0.35, wet=0.3, spread=0, tail=0.0):
    """A small comb-and-allpass room; `tail` seconds of silence are added for its ring."""
    src = list(x) + [0.0] * int(tail * RATE)
    n = len(src)
    k = RATE / 22050.0
    jobs = [(src, int((d + spread) * k), room, damp) for d in (557, 593, 641, 677, 709, 743)]
    if n >= PARALLEL_COMBS:
        with ProcessPoolExecutor(max_workers=len(jobs)) as pool:
            combs = list(pool.map(_comb, jobs))
    else:
        combs = [_comb(j) for j in jobs]
    # The combs summed one after another, as one delay line at a time would add them.
    out = [0.0] * n
    for read in combs:
        out = [o + y for o, y in zip(out, read)]
    for d in (278, 220, 170, 112):
        d = int((d + spread // 2) * k)
        buf = [0.0] * d
        for i0 in range(0, n, d):
            m = min(d, n - i0)
            bs, xs = buf[:m], out[i0:i0 + m]
            buf[:m] = [x + b * 0.5 for x, b in zip(xs, bs)]
            out[i0:i0 + m] = [-x + b for x, b in zip(xs, bs)]
    g = wet / 6.0
    return [a + b * g for a, b in zip(src, out)]


def echo(x, delay, feedback, repeats, cut=3000.0):
    out = list(x) + [0.0] * int(delay * RATE * repeats)
    tap = list(x)
    for r in range(1, repeats + 1):
        tap = lowpass1(tap, cut)
        mix(out, tap, delay * r, feedback ** r)
    return out


# --- oscillators ------------------------------------------------------------------


def _freqs(n, freq):
    if callable(freq):
        return [freq(i / RATE) for i in range(n)]
    return [float(freq)] * n


def sine(n, freq, phase=0.0):
    out = [0.0] * n
    p = phase
    for i, f in enumerate(_freqs(n, freq)):
        out[i] = math.sin(TWO_PI * p)
        p += f / RATE
    return out


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(n, freq, phase=0.0):
    out = [0.0] * n
    p = phase % 1.0
    for i, f in enumerate(_freqs(n, freq)):
        dt = f / RATE
        out[i] = 2.0 * p - 1.0 - _blep(p, dt)
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def square(n, freq, duty=0.5, phase=0.0):
    out = [0.0] * n
    p = phase % 1.0
    for i, f in enumerate(_freqs(n, freq)):
        dt = f / RATE
        v = 1.0 if p < duty else -1.0
        v += _blep(p, dt)
        q = (p - duty) % 1.0
        v -= _blep(q, dt)
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def fm(n, carrier, ratio, index, phase=0.0):
    """Two-operator FM; `index` may be a list (one value per sample)."""
    out = [0.0] * n
    pc = pm = phase
    fs = _freqs(n, carrier)
    idx = index if isinstance(index, list) else [index] * n
    for i in range(n):
        out[i] = math.sin(TWO_PI * pc + idx[i] * math.sin(TWO_PI * pm))
        pc += fs[i] / RATE
        pm += fs[i] * ratio / RATE
    return out


def partials(n, base, parts):
    """Decaying sine partials: (ratio, level, decay seconds)."""
    out = [0.0] * n
    for ratio, level, decay in parts:
        f = base * ratio
        if f >= RATE * 0.45:
            continue
        k = math.exp(-1.0 / (decay * RATE))
        w = TWO_PI * f / RATE
        a = level
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    return out


def pluck(rng, n, freq, bright=0.5, decay=0.996):
    """Karplus-Strong string."""
    period = max(2, int(round(RATE / freq)))
    buf = lowpass1(noise(rng, period), 1500 + 8000 * bright)
    out = [0.0] * n
    j = 0
    prev = 0.0
    for i in range(n):
        v = buf[j]
        out[i] = v
        nv = decay * 0.5 * (v + prev)
        prev = v
        buf[j] = nv
        j += 1
        if j == period:
            j = 0
    return out


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


# --- building blocks --------------------------------------------------------------


def burst(rng, seconds, decay, kind="lp", f=4000.0, q=0.707, attack=0.0005):
    n = n_of(seconds)
    x = filt(noise(rng, n), kind, f, q)
    return mul(x, env_exp(n, decay, attack))


def thump(seconds, hi, lo, sweep, decay, attack=0.001):
    """A sine whose pitch falls from hi to lo (time constant `sweep`): kicks and shot bodies."""
    n = n_of(seconds)
    x = sine(n, lambda t: lo + (hi - lo) * math.exp(-t / sweep))
    return mul(x, env_exp(n, decay, attack))


def metal(rng, seconds, base, decay, spread=(1.0, 1.71, 2.63, 3.9), level=1.0):
    """A struck metal part: inharmonic partials and a tick of noise."""
    n = n_of(seconds)
    parts = [(r * (1 + 0.02 * rng.uni()), level / (k + 1), decay / (1 + 0.4 * k)) for k, r in enumerate(spread)]
    x = partials(n, base, parts)
    mix(x, burst(rng, 0.004, 0.0008, "hp", 3000), 0, 0.6 * level)
    return x


def whoosh(rng, seconds, f0, f1, q=1.2, peak_at=0.5):
    n = n_of(seconds)
    x = filt(noise(rng, n), "bp", lambda t: f0 + (f1 - f0) * min(1.0, t / seconds), q)
    return mul(x, env_lin(n, [(0, 0), (seconds * peak_at, 1), (seconds, 0)]))


def clicks(rng, seconds, rate, decay, f=3000.0, level=1.0):
    """A crackle of random clicks whose density falls over time."""
    n = n_of(seconds)
    out = zeros(n)
    t = 0.0
    while t < seconds:
        g = level * math.exp(-t / decay) * rng.range(0.3, 1.0)
        mix(out, burst(rng, 0.006, 0.001, "hp", f * rng.range(0.6, 1.4)), t, g)
        t += rng.range(0.3, 1.7) / rate
    return out[:n]


# --- voice: glottal pulses through formant filters --------------------------------

VOWELS = {  # formant frequencies of an adult voice
    "a": (730, 1090, 2440), "o": (570, 840, 2410), "u": (300, 870, 2240), "uh": (520, 1190, 2390),
    "e": (530, 1840, 2480), "i": (270, 2290, 3010), "ae": (660, 1720, 2410), "er": (490, 1350, 1690),
}


def voice(rng, seconds, f0, vowels, shape=1.0, breath=0.15, jitter=0.02, rough=0.0, rough_rate=30.0,
          amp=None, gurgle=0.0):
    """A voiced sound. f0: pitch as a function of t; vowels: [(t, vowel)] to glide between;
    shape scales the formants (a bigger throat is lower); rough adds the growl of a torn throat."""
    n = n_of(seconds)
    src = [0.0] * n
    g_prev = 0.0
    p = 0.0
    jit = 0.0
    rough_p = 0.0
    gurgle_p = 0.0
    for i in range(n):
        t = i / RATE
        jit += 0.02 * (rng.uni() * jitter * 3 - jit)
        f = f0(t) * (1.0 + jit)
        p += f / RATE
        if p >= 1.0:
            p -= 1.0
        if p < 0.4:
            g = 0.5 * (1 - math.cos(math.pi * p / 0.4))
        elif p < 0.56:
            g = math.cos(math.pi * (p - 0.4) / 0.32)
        else:
            g = 0.0
        # The flow's slope, scaled so the closing edge peaks near 1 at any pitch.
        d = (g - g_prev) * 0.16 * RATE / f
        g_prev = g
        if rough:
            rough_p += rough_rate * (1 + 0.3 * rng.uni()) / RATE
            d *= 1.0 - rough * (0.5 + 0.5 * math.sin(TWO_PI * rough_p))
        if gurgle:
            gurgle_p += (9 + 5 * rng.unit()) / RATE
            d *= 1.0 - gurgle * max(0.0, math.sin(TWO_PI * gurgle_p))
        src[i] = d + breath * rng.uni() * (0.3 + g)

    def formant(k):
        def at(t):
            j = 0
            while j + 1 < len(vowels) and vowels[j + 1][0] <= t:
                j += 1
            t0, v0 = vowels[j]
            if j + 1 >= len(vowels):
                return VOWELS[v0][k] * shape
            t1, v1 = vowels[j + 1]
            w = min(1.0, max(0.0, (t - t0) / (t1 - t0)))
            return (VOWELS[v0][k] * (1 - w) + VOWELS[v1][k] * w) * shape
        return at

    out = zeros(n)
    for k, (gain, q) in enumerate(((1.0, 5.0), (0.55, 7.0), (0.25, 9.0))):
        mix(out, filt(src, "bp", formant(k), q), 0, gain)
    if amp is not None:
        out = mul(out, env_lin(n, amp))
    top = max(abs(v) for v in out) or 1.0
    return [v / top for v in out]


def glide(points):
    """Pitch through (t, Hz) points, linear between them."""
    def at(t):
        j = 0
        while j + 1 < len(points) and points[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(points):
            return points[-1][1]
        (t0, f0), (t1, f1) = points[j], points[j + 1]
        return f0 + (f1 - f0) * min(1.0, max(0.0, (t - t0) / (t1 - t0)))
    return at


# --- guns -------------------------------------------------------------------------


def gunshot(rng, length, crack=0.0015, crack_hp=2500, body_cut=3000, body_tau=0.03, thump_hi=160, thump_lo=55,
            thump_tau=0.035, thump_level=0.4, tail=0.3, tail_level=0.3, resonance=None, drive=1.8, crack_level=1.0):
    """Muzzle crack, the noise body of the blast, its low thump and the room's answer."""
    n = n_of(length)
    out = zeros(n)
    mix(out, burst(rng, crack * 6, crack, "hp", crack_hp), 0, crack_level)
    body = filt(noise(rng, n_of(body_tau * 8)), "lp", lambda t: body_cut * (1 + 2.5 * math.exp(-t / 0.006)), 0.8)
    body = mul(body, env_exp(len(body), body_tau, 0.0008))
    if resonance:
        f, q, g = resonance
        mix(body, filt(body, "bp", f, q), 0, g)
    mix(out, body, 0, 1.0)
    mix(out, thump(thump_tau * 6, thump_hi, thump_lo, thump_tau * 0.5, thump_tau), 0, thump_level)
    if tail:
        room = filt(noise(rng, n_of(tail)), "lp", lambda t: max(300.0, body_cut * 0.6 * math.exp(-t / tail)), 0.6)
        room = mul(room, env_lin(len(room), [(0, 0), (0.01, 1), (tail, 0)]))
        room = mul(room, env_exp(len(room), tail / 3, 0.01))
        mix(out, room, 0.004, tail_level)
    return saturate(out[:n], drive)


def gun_pistol(rng):
    x = gunshot(rng, 0.45, crack=0.0015, crack_hp=2000, body_cut=2600, body_tau=0.022, thump_hi=220, thump_lo=90,
                thump_tau=0.025, thump_level=0.3, tail=0.3, tail_level=0.3, resonance=(1400, 2.0, 0.5))
    mix(x, metal(rng, 0.05, 2600, 0.012, level=0.25), 0.055)  # the slide coming back
    return x


def gun_magnum(rng):
    return gunshot(rng, 0.85, crack=0.002, crack_hp=1500, body_cut=1700, body_tau=0.05, thump_hi=140, thump_lo=48,
                   thump_tau=0.06, thump_level=0.55, tail=0.6, tail_level=0.35, resonance=(700, 2.0, 0.7), drive=2.2)


def gun_smg(rng, low):
    x = gunshot(rng, 0.26, crack=0.001, crack_hp=3000, body_cut=5200 - 1300 * low, body_tau=0.014 + 0.004 * low,
                thump_hi=240 - 50 * low, thump_lo=100 - 15 * low, thump_tau=0.016, thump_level=0.15, tail=0.16,
                tail_level=0.2)
    mix(x, metal(rng, 0.03, 3400 - 500 * low, 0.006, level=0.2), 0.03)  # the bolt
    return x


def gun_rifle(rng, bright, heavy):
    return gunshot(rng, 0.5 + 0.08 * heavy, crack=0.0012, crack_hp=3500 + 1200 * bright, crack_level=1.3,
                   body_cut=3000 + 1400 * bright - 500 * heavy, body_tau=0.026 + 0.01 * heavy,
                   thump_hi=170 - 30 * heavy, thump_lo=60 - 8 * heavy, thump_tau=0.03 + 0.01 * heavy,
                   thump_level=0.25 + 0.15 * heavy, tail=0.38 + 0.08 * heavy, tail_level=0.3,
                   resonance=(900 + 500 * bright, 2.5, 0.3 + 0.3 * heavy), drive=1.8 + heavy)


def gun_sniper(rng):
    x = gunshot(rng, 0.9, crack=0.003, crack_hp=3000, crack_level=1.6, body_cut=2500, body_tau=0.05, thump_hi=110,
                thump_lo=38, thump_tau=0.07, thump_level=0.45, tail=0.7, tail_level=0.3, drive=2.4)
    return echo(x, 0.23, 0.38, 3, 1500)  # the shot rolls back off the hills


def gun_shotgun(rng):
    x = gunshot(rng, 0.42, crack=0.004, crack_hp=1200, body_cut=1100, body_tau=0.085, thump_hi=95, thump_lo=38,
                thump_tau=0.09, thump_level=0.6, tail=0.55, tail_level=0.4, resonance=(420, 1.5, 0.7), drive=2.5)
    out = zeros(n_of(0.95))
    mix(out, x)
    # The pump: back, then home.
    mix(out, whoosh(rng, 0.06, 900, 2200, 2.0), 0.42, 0.35)
    mix(out, metal(rng, 0.08, 1500, 0.02, (1.0, 2.3, 3.7)), 0.47, 0.5)
    mix(out, whoosh(rng, 0.05, 2200, 900, 2.0), 0.62, 0.3)
    mix(out, metal(rng, 0.1, 1250, 0.025, (1.0, 2.1, 3.3)), 0.67, 0.65)
    return out


def gun_lmg(rng):
    x = gunshot(rng, 0.3, crack=0.0015, crack_hp=2500, body_cut=2200, body_tau=0.03, thump_hi=150, thump_lo=50,
                thump_tau=0.03, thump_level=0.45, tail=0.2, tail_level=0.25, resonance=(600, 2.0, 0.5), drive=2.4)
    mix(x, metal(rng, 0.06, 5200, 0.015, level=0.15), 0.05)  # a spent link
    return x


def gun_minigun(rng):
    out = zeros(n_of(0.42))
    spin = mul(saw(n_of(0.42), lambda t: 180 + 60 * t), env_lin(n_of(0.42), [(0, 0.0), (0.03, 1), (0.3, 1), (0.42, 0)]))
    mix(out, filt(spin, "bp", 700, 1.5), 0, 0.12)  # the motor turning the barrels
    for k in range(6):
        shot = gunshot(rng, 0.12, crack=0.0008, crack_hp=3000, body_cut=2600, body_tau=0.012, thump_hi=200,
                       thump_lo=80, thump_tau=0.014, thump_level=0.35, tail=0.1, tail_level=0.15, drive=2.0)
        mix(out, shot, 0.045 * k, 0.85 - 0.05 * k)
    return out


def gun_launcher(rng):
    n = n_of(0.7)
    out = zeros(n)
    mix(out, thump(0.4, 170, 55, 0.03, 0.08, 0.002), 0, 1.0)
    pop = mul(filt(noise(rng, n_of(0.2)), "lp", 700, 1.2), env_exp(n_of(0.2), 0.04))
    mix(out, pop, 0, 0.9)
    mix(out, filt(pop, "bp", 310, 6.0), 0, 0.8)  # the tube rings
    hiss = mul(filt(noise(rng, n_of(0.45)), "hp", 2500), env_lin(n_of(0.45), [(0, 0), (0.05, 0.4), (0.45, 0)]))
    mix(out, hiss, 0.03, 0.25)  # the round leaving
    mix(out, metal(rng, 0.08, 1700, 0.02, (1.0, 2.4)), 0.3, 0.25)
    return saturate(out, 1.4)


# --- gun handling -----------------------------------------------------------------


def reload_sound(rng):
    out = zeros(n_of(1.05))
    mix(out, metal(rng, 0.05, 2100, 0.01, (1.0, 2.2, 3.1)), 0.0, 0.5)  # magazine catch
    mix(out, whoosh(rng, 0.12, 1800, 700, 1.5, 0.3), 0.03, 0.35)  # magazine out
    mix(out, whoosh(rng, 0.1, 600, 1600, 1.5, 0.8), 0.34, 0.35)  # new magazine in
    mix(out, metal(rng, 0.09, 1300, 0.02, (1.0, 1.9, 3.3)), 0.44, 0.9)
    mix(out, thump(0.06, 300, 160, 0.01, 0.015), 0.44, 0.4)
    mix(out, clicks(rng, 0.09, 180, 0.05, 2500, 0.4), 0.66)  # the bolt drawn back
    mix(out, metal(rng, 0.06, 1900, 0.012), 0.68, 0.5)
    mix(out, metal(rng, 0.12, 1100, 0.03, (1.0, 1.6, 2.9, 4.2)), 0.85, 1.0)  # and let go
    mix(out, thump(0.06, 260, 120, 0.01, 0.02), 0.85, 0.5)
    return out


def empty_click(rng):
    out = zeros(n_of(0.16))
    mix(out, metal(rng, 0.05, 3100, 0.006, (1.0, 1.5, 2.4)), 0, 0.8)  # the trigger
    mix(out, metal(rng, 0.1, 1400, 0.012, (1.0, 2.7)), 0.035, 1.0)  # the hammer on nothing
    mix(out, thump(0.04, 500, 300, 0.01, 0.01), 0.035, 0.3)
    return out


# --- monsters and people ----------------------------------------------------------


def body_fall(rng, level=1.0):
    x = thump(0.35, 120, 45, 0.04, 0.09, 0.004)
    mix(x, burst(rng, 0.3, 0.06, "lp", 900, attack=0.003), 0, 0.6)
    return scale(x, level)


def blow(rng, low=0.0):
    """A fist or a claw landing."""
    x = thump(0.25, 160 - 50 * low, 55 - 10 * low, 0.02, 0.05, 0.001)
    mix(x, burst(rng, 0.15, 0.02, "lp", 2000 - 800 * low), 0, 0.9)
    return x


def attack_growl(rng):
    out = voice(rng, 0.6, glide([(0, 85), (0.15, 105), (0.6, 70)]), [(0, "uh"), (0.2, "a"), (0.6, "o")],
                shape=0.85, breath=0.3, rough=0.7, rough_rate=28, amp=[(0, 0), (0.05, 1), (0.4, 0.8), (0.6, 0)])
    mix(out, blow(rng), 0.28, 0.6)
    return out


def attack_swipe(rng):
    out = voice(rng, 0.45, glide([(0, 120), (0.1, 140), (0.45, 90)]), [(0, "ae"), (0.3, "a")], shape=0.9,
                breath=0.45, rough=0.6, rough_rate=35, amp=[(0, 0), (0.03, 1), (0.45, 0)])
    mix(out, whoosh(rng, 0.18, 700, 3200, 1.0, 0.7), 0.12, 0.8)  # the claws
    mix(out, burst(rng, 0.08, 0.015, "bp", 2500, 1.0), 0.3, 0.7)
    return out


def attack_dog(rng):
    out = zeros(n_of(0.6))
    for k, (t, f) in enumerate(((0.0, 380), (0.26, 340))):
        bark = voice(rng, 0.18, glide([(0, f * 0.8), (0.03, f), (0.18, f * 0.6)]), [(0, "a"), (0.15, "uh")],
                     shape=1.25, breath=0.5, rough=0.5, rough_rate=45, amp=[(0, 0), (0.01, 1), (0.06, 0.8), (0.18, 0)])
        mix(out, bark, t, 1.0 - 0.15 * k)
    snarl = voice(rng, 0.3, lambda t: 150, [(0, "uh")], shape=1.1, breath=0.6, rough=0.9, rough_rate=60,
                  amp=[(0, 0), (0.05, 0.5), (0.3, 0)])
    mix(out, snarl, 0.3, 0.6)
    return out


def attack_heavy(rng):
    out = voice(rng, 0.35, glide([(0, 100), (0.35, 75)]), [(0, "uh"), (0.35, "o")], shape=0.8, breath=0.4,
                rough=0.6, amp=[(0, 0), (0.02, 1), (0.35, 0)])
    mix(out, whoosh(rng, 0.12, 400, 1200, 1.2, 0.8), 0.06, 0.6)
    mix(out, blow(rng, 1.0), 0.16, 1.2)
    return out


def attack_boss(rng):
    out = voice(rng, 1.2, glide([(0, 55), (0.2, 68), (0.8, 60), (1.2, 42)]), [(0, "uh"), (0.25, "a"), (1.2, "o")],
                shape=0.62, breath=0.45, jitter=0.04, rough=0.8, rough_rate=22,
                amp=[(0, 0), (0.12, 1), (0.9, 0.9), (1.2, 0)])
    mix(out, filt(noise(rng, n_of(1.2)), "bp", 300, 1.0), 0, 0.05)
    mix(out, body_fall(rng, 0.9), 1.0)  # the fist into the ground
    mix(out, clicks(rng, 0.5, 60, 0.15, 1500, 0.3), 1.02)
    return out


def death_w(rng, variant):
    if variant == 1:
        out = voice(rng, 1.35, glide([(0, 115), (0.25, 100), (1.35, 58)]),
                    [(0, "u"), (0.3, "uh"), (0.9, "a"), (1.35, "o")], shape=0.88, breath=0.25, rough=0.45,
                    amp=[(0, 0), (0.1, 1), (0.9, 0.7), (1.35, 0)])
    else:
        out = voice(rng, 1.15, glide([(0, 96), (1.15, 52)]), [(0, "o"), (0.5, "uh"), (1.15, "u")], shape=0.84,
                    breath=0.35, jitter=0.05, rough=0.4, gurgle=0.7, amp=[(0, 0), (0.06, 1), (0.8, 0.6), (1.15, 0)])
    mix(out, body_fall(rng, 0.45), len(out) / RATE - 0.15)
    return out


def death_n(rng, variant):
    if variant == 1:
        out = voice(rng, 1.0, glide([(0, 240), (0.15, 290), (1.0, 150)]), [(0, "i"), (0.3, "e"), (1.0, "a")],
                    shape=1.0, breath=0.3, rough=0.55, rough_rate=40, amp=[(0, 0), (0.04, 1), (0.6, 0.7), (1.0, 0)])
    else:
        out = voice(rng, 1.1, glide([(0, 190), (1.1, 88)]), [(0, "a"), (0.6, "uh"), (1.1, "er")], shape=0.95,
                    breath=0.7, jitter=0.04, rough=0.5, rough_rate=33, amp=[(0, 0), (0.05, 1), (0.7, 0.6), (1.1, 0)])
    mix(out, body_fall(rng, 0.4), len(out) / RATE - 0.1)
    return out


def coin(rng, pitch=1.0):
    return partials(n_of(0.35), 2100 * pitch, [(1.0, 0.6, 0.09), (1.5, 0.5, 0.07), (2.76, 0.3, 0.05), (4.1, 0.2, 0.03)])


def coin_shower(rng, seconds, count):
    out = zeros(n_of(seconds + 0.35))
    for k in range(count):
        t = seconds * (k / count) ** 1.3 + rng.range(0, 0.02)
        mix(out, coin(rng, rng.range(0.85, 1.3)), t, 0.5 * (1 - 0.5 * k / count))
    return out


def death_gold(rng):
    out = voice(rng, 0.5, glide([(0, 480), (0.08, 560), (0.5, 300)]), [(0, "i"), (0.5, "a")], shape=1.3,
                breath=0.25, rough=0.3, amp=[(0, 0), (0.02, 1), (0.5, 0)])
    mix(out, coin_shower(rng, 0.6, 9), 0.15, 0.8)  # what it carried spills
    mix(out, body_fall(rng, 0.35), 0.45)
    return out


def death_boss(rng):
    out = voice(rng, 2.2, glide([(0, 72), (0.3, 80), (1.4, 50), (2.2, 32)]),
                [(0, "a"), (0.8, "o"), (1.6, "u"), (2.2, "uh")], shape=0.6, breath=0.5, jitter=0.05, rough=0.75,
                rough_rate=20, amp=[(0, 0), (0.15, 1), (1.4, 0.8), (2.2, 0)])
    mix(out, body_fall(rng, 1.0), 1.9)  # the giant comes down
    rumble = mul(filt(noise(rng, n_of(1.0)), "lp", 180), env_lin(n_of(1.0), [(0, 0), (0.05, 1), (1.0, 0)]))
    mix(out, rumble, 1.9, 0.5)
    mix(out, clicks(rng, 0.8, 50, 0.3, 1200, 0.35), 1.95)
    return out


def hurt(rng, f0, vowel, seconds=0.3, shape=1.0, impact=0.45, breath=0.3):
    out = zeros(n_of(seconds + 0.05))
    mix(out, blow(rng), 0, impact)
    v = voice(rng, seconds, glide([(0, f0 * 1.15), (0.05, f0), (seconds, f0 * 0.8)]), [(0, vowel), (seconds, "uh")],
              shape=shape, breath=breath, rough=0.15, amp=[(0, 0), (0.02, 1), (seconds * 0.5, 0.7), (seconds, 0)])
    mix(out, v, 0.03)
    return out


# --- splats, blasts, props --------------------------------------------------------


def splat(rng, low, crack, pop):
    out = zeros(n_of(0.4))
    if pop:
        mix(out, thump(0.15, 260, 90, 0.02, 0.03), 0, 0.8)
    if crack:
        mix(out, burst(rng, 0.02, 0.003, "hp", 1800), 0, 0.9)  # bone
        mix(out, partials(n_of(0.06), 1150, [(1, 0.5, 0.012), (1.6, 0.3, 0.008)]), 0, 1.0)
    wet = filt(noise(rng, n_of(0.3)), "lp", lambda t: 400 + (3200 - 1200 * low) * math.exp(-t / 0.05), 1.4)
    mix(out, mul(wet, env_exp(n_of(0.3), 0.06, 0.002)), 0.005, 1.0)
    for _ in range(5):  # drops landing
        t = rng.range(0.04, 0.22)
        mix(out, burst(rng, 0.03, 0.006, "bp", rng.range(350, 1200) * (1 - 0.3 * low), 4.0), t, rng.range(0.3, 0.6))
    mix(out, clicks(rng, 0.08, 300, 0.03, 2500, 0.35 + 0.3 * low), 0.01)
    return out


def ding(rng, note=88, seconds=0.8, level=1.0):
    n = n_of(seconds)
    bell = mul(fm(n, midi(note), 3.5, env_exp(n, 0.12, 0.0005)), env_exp(n, seconds / 4, 0.001))
    mix(bell, mul(sine(n, midi(note + 12)), env_exp(n, seconds / 8)), 0, 0.3)
    return scale(bell, level)


def headshot_combo(rng):
    out = ding(rng, 88, 0.8)
    mix(out, ding(rng, 95, 0.6, 0.5), 0.07)
    mix(out, burst(rng, 0.04, 0.006, "hp", 1500), 0, 0.5)
    return out


def explosion(rng, seconds=2.6, size=1.0):
    n = n_of(seconds)
    out = zeros(n)
    mix(out, burst(rng, 0.03, 0.004, "hp", 1200), 0, 1.0)
    mix(out, thump(1.2, 110, 28, 0.08, 0.35 * size, 0.002), 0, 1.4)
    roar = filt(noise(rng, n), "lp", lambda t: 150 + 5000 * math.exp(-t / (0.18 * size)), 0.7)
    mix(out, mul(roar, env_exp(n, 0.45 * size, 0.003)), 0, 1.2)
    rumble = filt(noise(rng, n), "lp", 120, 0.8)
    mix(out, mul(rumble, env_lin(n, [(0, 0), (0.05, 1), (seconds, 0)])), 0, 1.5)
    mix(out, clicks(rng, seconds * 0.6, 45, 0.5 * size, 2200, 0.35), 0.15)  # debris coming down
    return saturate(out, 2.2)


def medkit(rng):
    out = zeros(n_of(1.3))
    for k in range(5):  # the pouch's strap
        mix(out, burst(rng, 0.03, 0.01, "bp", 2500, 1.5), 0.025 * k, 0.6)
    for k, m in enumerate((72, 76, 79, 84)):
        n = n_of(0.7)
        tone = mul(fm(n, midi(m), 2.0, 0.8), env_exp(n, 0.2, 0.01))
        mix(out, tone, 0.2 + 0.09 * k, 0.45)
    shimmer = mul(filt(noise(rng, n_of(0.9)), "bp", lambda t: 3000 + 4000 * t, 6.0),
                  env_lin(n_of(0.9), [(0, 0), (0.3, 1), (0.9, 0)]))
    mix(out, shimmer, 0.25, 0.6)
    return out


def cooling(rng):
    n = n_of(1.2)
    spray = filt(noise(rng, n), "bp", lambda t: 6000 - 2500 * t, 0.9)
    out = mul(spray, env_lin(n, [(0, 0), (0.04, 1), (0.7, 0.8), (1.2, 0)]))
    mix(out, mul(filt(noise(rng, n), "hp", 7000), env_exp(n, 0.25)), 0, 0.4)
    mix(out, metal(rng, 0.5, 2700, 0.15, (1.0, 2.2, 3.4)), 0.85, 0.35)  # the barrel settles
    return out


def weapon_swap(rng):
    out = zeros(n_of(0.55))
    mix(out, whoosh(rng, 0.2, 500, 1400, 1.0, 0.5), 0, 0.5)  # cloth
    mix(out, metal(rng, 0.08, 1600, 0.015), 0.2, 0.7)
    mix(out, metal(rng, 0.1, 1250, 0.025, (1.0, 2.1, 3.3)), 0.32, 0.9)
    mix(out, thump(0.05, 280, 150, 0.01, 0.015), 0.32, 0.4)
    return out


def ammo_box(rng):
    out = zeros(n_of(0.4))
    mix(out, thump(0.08, 240, 120, 0.01, 0.02), 0, 0.6)
    mix(out, burst(rng, 0.05, 0.01, "bp", 1200, 1.0), 0, 0.5)
    for k in range(6):  # rounds knocking together
        mix(out, metal(rng, 0.08, rng.range(3800, 5600), 0.02, (1.0, 1.37, 2.05)), 0.02 + 0.035 * k + rng.range(0, 0.01),
            0.35 - 0.03 * k)
    return out


def battle_click(rng):
    out = metal(rng, 0.12, 1900, 0.015, (1.0, 1.45, 2.3))
    mix(out, thump(0.04, 700, 400, 0.005, 0.01), 0, 0.4)
    return out


def ready_start(rng):
    n = n_of(1.9)
    out = zeros(n)
    riser = filt(noise(rng, n_of(0.9)), "bp", lambda t: 400 + 4000 * (t / 0.9) ** 2, 2.5)
    mix(out, mul(riser, env_lin(n_of(0.9), [(0, 0), (0.85, 1), (0.9, 0)])), 0, 0.6)
    for t in (0.0, 0.3, 0.5, 0.65, 0.75):  # drums gathering
        mix(out, thump(0.25, 180, 70, 0.02, 0.07), t, 0.5)
    for m in (50, 57, 62, 66):  # and the horns: go
        mix(out, brass(rng, midi(m), 0.9, 0.02), 0.9, 0.3)
    mix(out, thump(0.8, 120, 40, 0.05, 0.2), 0.9, 1.1)
    mix(out, cymbal(rng, 1.0), 0.9, 0.5)
    return out


def alarm_beeps(rng):
    out = zeros(n_of(2.0))
    for k in range(3):
        for j, f in enumerate((880.0, 660.0)):
            n = n_of(0.22)
            tone = mul(square(n, f, 0.5), env_lin(n, [(0, 0), (0.005, 1), (0.2, 1), (0.22, 0)]))
            mix(out, lowpass1(tone, 3500), 0.62 * k + 0.25 * j, 0.5)
    return saturate(out, 1.3)


def siren(rng):
    n = n_of(2.7)
    f = lambda t: 780 + 330 * math.sin(TWO_PI * t / 1.3 - math.pi / 2)
    tone = saw(n, f)
    mix(tone, saw(n, lambda t: f(t) * 1.005), 0, 0.7)
    tone = filt(tone, "lp", 2800, 0.9)
    return mul(tone, env_lin(n, [(0, 0), (0.15, 1), (2.4, 1), (2.7, 0)]))


# --- music instruments ------------------------------------------------------------


def brass(rng, f, seconds, attack=0.04, cut=2600.0):
    n = n_of(seconds)
    env = env_lin(n, [(0, 0), (attack, 1), (seconds * 0.7, 0.8), (seconds, 0)])
    x = saw(n, lambda t: f * (1 + 0.004 * math.sin(TWO_PI * 5.5 * t)))
    mix(x, saw(n, f * 1.003), 0, 0.6)
    x = filt(x, "lp", lambda t: 500 + cut * min(1.0, t / (attack * 2)), 0.9)
    return mul(x, env)


def cymbal(rng, seconds):
    n = n_of(seconds)
    x = filt(noise(rng, n), "hp", 5000)
    mix(x, fm(n, 3150, 1.47, 4.0), 0, 0.1)
    return mul(x, env_exp(n, seconds / 3, 0.002))


def kick(rng, level=1.0):
    x = thump(0.35, 150, 45, 0.025, 0.16)
    mix(x, burst(rng, 0.01, 0.002, "hp", 2500), 0, 0.4)
    return scale(x, level)


def snare(rng, level=1.0):
    x = scale(thump(0.2, 240, 180, 0.02, 0.05), 0.5)
    mix(x, burst(rng, 0.22, 0.07, "bp", 3200, 0.7), 0, 0.9)
    return scale(x, level)


def hat(rng, open_=False, level=1.0):
    return scale(burst(rng, 0.25 if open_ else 0.05, 0.09 if open_ else 0.018, "hp", 7500), level)


def clap(rng, level=1.0):
    out = zeros(n_of(0.25))
    for k in range(3):
        mix(out, burst(rng, 0.02, 0.004, "bp", 1300, 1.2), 0.01 * k)
    mix(out, burst(rng, 0.2, 0.06, "bp", 1300, 1.0), 0.03, 0.6)
    return scale(out, level)


def shaker(rng, level=1.0):
    n = n_of(0.08)
    return scale(mul(filt(noise(rng, n), "hp", 6000), env_lin(n, [(0, 0), (0.02, 1), (0.08, 0)])), level)


def pad_note(rng, f, seconds, cut=1400.0):
    n = n_of(seconds)
    x = saw(n, f * 0.997, rng.unit())
    mix(x, saw(n, f * 1.004, rng.unit()), 0, 1.0)
    x = lowpass1(filt(x, "lp", cut, 0.7), cut * 1.5)
    return mul(x, env_lin(n, [(0, 0), (min(0.4, seconds / 3), 1), (seconds * 0.75, 0.85), (seconds, 0)]))


def bass_note(rng, f, seconds, cut=600.0, drive=1.0):
    n = n_of(seconds)
    x = saw(n, f)
    mix(x, square(n, f / 2), 0, 0.5)
    x = filt(x, "lp", lambda t: cut * (1 + 3 * math.exp(-t / 0.05)), 1.1)
    x = mul(x, env_lin(n, [(0, 0), (0.005, 1), (seconds * 0.8, 0.7), (seconds, 0)]))
    return saturate(x, drive) if drive > 1 else x


def lead_note(rng, f, seconds, kind="square"):
    n = n_of(seconds)
    vib = lambda t: f * (1 + 0.006 * math.sin(TWO_PI * 5.0 * t) * min(1.0, t / 0.25))
    x = square(n, vib, 0.35) if kind == "square" else saw(n, vib)
    x = filt(x, "lp", 2400, 0.8)
    return mul(x, env_lin(n, [(0, 0), (0.01, 1), (seconds * 0.6, 0.75), (seconds, 0)]))


def marimba(rng, f, seconds=0.6):
    n = n_of(seconds)
    return partials(n, f, [(1.0, 1.0, 0.18), (3.93, 0.25, 0.04), (9.2, 0.08, 0.015)])


def bell(rng, f, seconds=1.2):
    n = n_of(seconds)
    return mul(fm(n, f, 2.0, env_exp(n, 0.3)), env_exp(n, seconds / 3, 0.001))


CHORDS = {  # chord name -> MIDI notes (root position, around middle C)
    "Am": (57, 60, 64), "F": (53, 57, 60), "C": (48, 52, 55), "G": (55, 59, 62), "Dm": (50, 53, 57),
    "E": (52, 56, 59), "Em": (52, 55, 59), "Bb": (46, 50, 53), "A": (57, 61, 64), "Gm": (55, 58, 62),
}


class Song:
    """A stereo loop: every note is placed by beat; tails wrap round to the start."""

    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.seconds = bars * 4 * self.beat
        n = n_of(self.seconds)
        self.left, self.right = zeros(n), zeros(n)
        self.send_l, self.send_r = zeros(n), zeros(n)

    def put(self, sig, beat, gain=1.0, pan=0.0, send=0.0):
        t = beat * self.beat
        gl, gr = gain * math.sqrt(0.5 * (1 - pan)), gain * math.sqrt(0.5 * (1 + pan))
        mix_wrap(self.left, sig, t, gl)
        mix_wrap(self.right, sig, t, gr)
        if send:
            mix_wrap(self.send_l, sig, t, gl * send)
            mix_wrap(self.send_r, sig, t, gr * send)

    def finish(self):
        n = len(self.left)
        for dry, send, spread in ((self.left, self.send_l, 0), (self.right, self.send_r, 23)):
            wet = reverb(send, 0.84, 0.3, 1.0, spread, tail=1.5)
            rev = [w - s for w, s in zip(wet, send)]
            for i, v in enumerate(rev):
                dry[i % n] += v
        return self.left, self.right


def menu_music(rng):
    s = Song(96, 12)
    prog = ["Am", "F", "C", "G", "Am", "F", "Dm", "E", "Am", "F", "G", "E"]
    for bar, ch in enumerate(prog):
        b = bar * 4
        for k, m in enumerate(CHORDS[ch]):
            s.put(pad_note(rng, midi(m), 4 * s.beat + 0.3, 1100), b, 0.09, (k - 1) * 0.5, 0.6)
        arp = list(CHORDS[ch]) + [CHORDS[ch][0] + 12]
        for e in range(8):  # plucked arpeggio in eighths
            m = arp[(0, 1, 2, 3, 2, 1, 2, 3)[e]] + 12
            s.put(pluck(rng, n_of(0.8), midi(m), 0.4, 0.995), b + e * 0.5, 0.22, 0.35 if e % 2 else -0.35, 0.4)
        root = CHORDS[ch][0] - 12
        if bar >= 2:
            for e in (0, 1.5, 2, 3.5):
                s.put(bass_note(rng, midi(root), 0.45, 450), b + e, 0.3, 0.0)
            s.put(kick(rng), b, 0.55)
            s.put(kick(rng), b + 2.5, 0.4)
        if bar >= 4:
            s.put(snare(rng), b + 1, 0.3, 0.1, 0.3)
            s.put(snare(rng), b + 3, 0.3, 0.1, 0.3)
            for e in range(8):
                s.put(hat(rng), b + e * 0.5, 0.12 if e % 2 else 0.18, 0.3)
    melody = [  # (beat, MIDI note, beats) over bars 5 to 12
        (16, 69, 1.5), (17.5, 72, 0.5), (18, 76, 2), (20, 77, 1.5), (21.5, 76, 0.5), (22, 72, 2),
        (24, 72, 1), (25, 74, 1), (26, 76, 1), (27, 79, 1), (28, 74, 3), (31, 71, 1),
        (32, 72, 1.5), (33.5, 74, 0.5), (34, 76, 2), (36, 77, 1), (37, 76, 1), (38, 74, 1), (39, 72, 1),
        (40, 74, 1.5), (41.5, 76, 0.5), (42, 71, 2), (44, 68, 2), (46, 71, 1), (47, 64, 1),
    ]
    for beat, m, beats in melody:
        s.put(lead_note(rng, midi(m), beats * s.beat * 0.95, "saw"), beat, 0.1, 0.1, 0.7)
    return s.finish()


def battle_music(rng):
    s = Song(140, 16)
    prog = ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Bb", "A"] * 2
    riff = (0, 0, 12, 0, 0, 10, 0, 12)
    for bar, ch in enumerate(prog):
        b = bar * 4
        root = CHORDS[ch][0] - 12
        for e in range(8):
            s.put(bass_note(rng, midi(root + riff[e]), 0.2, 700, 2.0), b + e * 0.5, 0.22)
        for e in range(4):
            s.put(kick(rng), b + e, 0.6)
        s.put(snare(rng), b + 1, 0.45, 0.0, 0.25)
        s.put(snare(rng), b + 3, 0.45, 0.0, 0.25)
        for e in range(16):
            s.put(hat(rng, e % 4 == 2), b + e * 0.25, 0.09 if e % 2 else 0.14, 0.4)
        for e in (0.5, 1.5, 2.75, 3.5):  # power chord stabs
            for m in (root + 12, root + 19, root + 24):
                s.put(saturate(filt(saw(n_of(0.16), midi(m)), "lp", 1800), 2.0), b + e, 0.05, -0.4, 0.3)
        if bar in (7, 15):
            for k, m in enumerate((45, 43, 40, 38)):  # tom fill into the next turn
                s.put(thump(0.3, midi(m) * 2, midi(m), 0.05, 0.12), b + 2 + k * 0.5, 0.45, -0.3 + 0.2 * k)
        if bar in (0, 8):
            s.put(cymbal(rng, 2.0), b, 0.35, 0.3, 0.4)
        for k, m in enumerate(CHORDS[ch]):
            s.put(pad_note(rng, midi(m + 12), 4 * s.beat, 1500), b, 0.05, (k - 1) * 0.6, 0.5)
    motif = [(0, 74, 0.75), (0.75, 72, 0.75), (1.5, 69, 0.5), (2, 74, 1), (3, 77, 0.5), (3.5, 76, 0.5),
             (4, 74, 1.5), (5.5, 72, 0.5), (6, 70, 1), (7, 69, 1)]
    for start in (32, 40, 48, 56):
        for beat, m, beats in motif:
            top = 2 if start == 56 and beat >= 4 else 0
            s.put(lead_note(rng, midi(m + top), beats * s.beat * 0.9), start + beat, 0.08, 0.15, 0.5)
    return s.finish()


def luck_music(rng):
    s = Song(120, 12)
    prog = ["C", "Am", "F", "G"] * 3
    tune = [(0, 76), (0.5, 79), (1, 84), (2, 79), (2.5, 76), (3, 79), (3.5, 81)]
    for bar, ch in enumerate(prog):
        b = bar * 4
        root = CHORDS[ch][0] - 12
        for e, step in ((0, 0), (1, 7), (2, 12), (3, 7)):
            s.put(bass_note(rng, midi(root + step), 0.4, 800), b + e, 0.28)
        for e in (0, 2):
            s.put(kick(rng), b + e, 0.45)
        for e in (1, 3):
            s.put(clap(rng), b + e, 0.35, 0.15, 0.3)
        for e in range(8):
            s.put(shaker(rng), b + e * 0.5 + 0.25, 0.12, 0.5)
        for e in (0.5, 1.5, 2.5, 3.5):  # off-beat chord plucks
            for k, m in enumerate(CHORDS[ch]):
                s.put(pluck(rng, n_of(0.3), midi(m + 12), 0.6, 0.99), b + e, 0.1, -0.4 + 0.4 * k, 0.3)
        shift = {"C": 0, "Am": -3, "F": -7, "G": -5}[ch]
        if bar >= 4:
            for beat, m in tune:
                s.put(marimba(rng, midi(m + shift)), b + beat, 0.28, -0.2, 0.4)
        s.put(bell(rng, midi(CHORDS[ch][0] + 36), 1.5), b, 0.1, 0.3, 0.6)
    return s.finish()


# --- interface, rewards and screens -----------------------------------------------


def soft_click(rng):
    n = n_of(0.09)
    out = mul(sine(n, lambda t: 700 + 900 * math.exp(-t / 0.01)), env_exp(n, 0.018, 0.0005))
    mix(out, burst(rng, 0.01, 0.0015, "bp", 4000, 1.0), 0, 0.3)
    return out


def key_tick(rng):
    out = burst(rng, 0.05, 0.004, "bp", 2800, 2.0)
    mix(out, partials(n_of(0.05), 1700, [(1, 0.5, 0.01), (2.3, 0.3, 0.005)]), 0, 1.0)
    return out


def tip_chime(rng):
    out = zeros(n_of(0.7))
    mix(out, marimba(rng, midi(83)), 0, 0.8)
    mix(out, marimba(rng, midi(88)), 0.09, 0.9)
    mix(out, whoosh(rng, 0.2, 1500, 4000, 1.5, 0.6), 0, 0.15)
    return out


def fanfare(rng, notes, chord, length, hold):
    out = zeros(n_of(length))
    t = 0.0
    for m, d in notes:
        mix(out, brass(rng, midi(m), d + 0.05, 0.02, 3000), t, 0.35)
        t += d
    for m in chord:
        mix(out, brass(rng, midi(m), hold, 0.03, 3200), t, 0.25)
    return out, t


def level_up(rng):
    out, t = fanfare(rng, [(60, 0.12), (64, 0.12), (67, 0.12)], (60, 64, 67, 72), 2.2, 1.4)
    mix(out, thump(0.5, 130, 50, 0.03, 0.12), t, 0.6)
    for k in range(10):  # sparkles
        mix(out, bell(rng, midi(84 + (0, 4, 7, 12, 16)[k % 5]), 0.5), t + 0.07 * k, 0.12)
    mix(out, cymbal(rng, 1.6), t, 0.3)
    return reverb(out, 0.75, 0.4, 0.35)[:n_of(2.4)]


def victory(rng):
    out, t = fanfare(rng, [(67, 0.15), (67, 0.15), (67, 0.15), (72, 0.45), (71, 0.15), (72, 0.15)],
                     (60, 64, 67, 76), 3.4, 1.9)
    for k in range(8):  # snare roll under the horns
        mix(out, snare(rng), 0.075 * k, 0.15 + 0.03 * k)
    mix(out, thump(0.8, 120, 42, 0.04, 0.25), t, 0.9)
    mix(out, cymbal(rng, 2.2), t, 0.45)
    return reverb(out, 0.8, 0.35, 0.35)[:n_of(3.6)]


def defeat(rng):
    out, t = fanfare(rng, [(62, 0.45), (61, 0.45), (60, 0.45)], (45, 48, 51, 57), 3.4, 1.8)
    out = [v * 0.9 for v in lowpass1(out, 1800)]
    for k in range(3):
        mix(out, thump(0.9, 90, 35, 0.05, 0.3), 0.45 * k, 0.5)
    mix(out, thump(1.2, 70, 28, 0.06, 0.45), t, 0.9)
    return reverb(out, 0.85, 0.45, 0.4)[:n_of(3.6)]


def counting(rng):
    out = zeros(n_of(1.9))
    t, k = 0.0, 0
    while t < 1.35:
        mix(out, partials(n_of(0.05), 1500 + 900 * t, [(1, 0.5, 0.012), (2.5, 0.25, 0.006)]), t, 0.8)
        k += 1
        t += 0.06
    mix(out, coin(rng, 1.0), 1.4, 0.9)  # the till
    mix(out, coin(rng, 1.26), 1.46, 0.8)
    mix(out, metal(rng, 0.35, 3300, 0.12, (1.0, 1.5, 2.0)), 1.4, 0.4)
    return out


def stamp(rng):
    out = zeros(n_of(1.3))
    mix(out, thump(0.6, 140, 45, 0.03, 0.12), 0, 1.2)
    mix(out, burst(rng, 0.2, 0.03, "lp", 1500), 0, 0.8)
    mix(out, cymbal(rng, 1.2), 0.01, 0.45)
    mix(out, ding(rng, 91, 1.0, 0.5), 0.03)
    return out


def metal_button(rng):
    out = metal(rng, 0.14, 1500, 0.02, (1.0, 1.8, 2.9))
    mix(out, thump(0.05, 400, 200, 0.006, 0.012), 0, 0.5)
    mix(out, metal(rng, 0.08, 2600, 0.01), 0.04, 0.35)
    return out


def weapon_select(rng):
    out = zeros(n_of(0.45))
    mix(out, metal(rng, 0.08, 1800, 0.015), 0, 0.8)
    mix(out, whoosh(rng, 0.07, 700, 1800, 2.0), 0.06, 0.35)
    mix(out, metal(rng, 0.12, 1150, 0.03, (1.0, 2.0, 3.2, 4.4)), 0.16, 1.0)
    mix(out, thump(0.05, 300, 160, 0.01, 0.015), 0.16, 0.4)
    return out


def upgrade(rng):
    n = n_of(1.4)
    out = zeros(n)
    rise = mul(fm(n_of(0.6), lambda t: 300 * 2 ** (t / 0.2), 1.5, 1.2), env_lin(n_of(0.6), [(0, 0), (0.5, 1), (0.6, 0)]))
    mix(out, metal(rng, 0.06, 2200, 0.012), 0, 0.4)  # the tool taken to it
    mix(out, lowpass1(rise, 3000), 0, 0.35)
    mix(out, metal(rng, 0.3, 900, 0.08, (1.0, 1.9, 2.8)), 0.58, 0.7)  # the part bolted on
    mix(out, ding(rng, 91, 0.8), 0.62, 0.7)
    mix(out, ding(rng, 98, 0.6, 0.3), 0.7)
    return out


def unlock(rng):
    out = zeros(n_of(1.4))
    mix(out, metal(rng, 0.1, 1700, 0.02), 0, 0.7)
    mix(out, metal(rng, 0.15, 1000, 0.04, (1.0, 1.7, 2.6)), 0.09, 1.0)  # the shackle springs
    for k, m in enumerate((79, 83, 86, 91)):
        mix(out, bell(rng, midi(m), 0.9), 0.25 + 0.08 * k, 0.35)
    return reverb(out, 0.7, 0.4, 0.3)[:n_of(1.5)]


def slide(rng):
    out = whoosh(rng, 0.3, 500, 2600, 1.0, 0.45)
    mix(out, burst(rng, 0.04, 0.008, "bp", 1800, 1.5), 0.25, 0.3)
    return out


def reel_ticks(rng):
    out = zeros(n_of(4.6))
    t, gap = 0.0, 0.062
    while t < 4.4:
        mix(out, partials(n_of(0.04), 2300 + 200 * rng.uni(), [(1, 0.6, 0.008), (1.9, 0.3, 0.005)]), t, 0.7)
        mix(out, burst(rng, 0.015, 0.002, "hp", 4000), t, 0.25)
        t += gap
        if t > 3.2:  # the reel slowing
            gap *= 1.09
    return out


def win_jingle(rng):
    out = zeros(n_of(2.3))
    for k, m in enumerate((72, 76, 79, 84, 88)):
        mix(out, bell(rng, midi(m), 1.0), 0.08 * k, 0.3)
        mix(out, marimba(rng, midi(m - 12)), 0.08 * k, 0.3)
    for m in (72, 76, 79, 84):
        mix(out, bell(rng, midi(m), 1.6), 0.5, 0.18)
    mix(out, coin_shower(rng, 1.1, 14), 0.45, 0.6)
    return reverb(out, 0.7, 0.4, 0.3)[:n_of(2.4)]


def bubble_pop(rng):
    n = n_of(0.16)
    out = mul(sine(n, lambda t: 500 + 1300 * min(1.0, t / 0.03)), env_lin(n, [(0, 0), (0.003, 1), (0.05, 0.4), (0.16, 0)]))
    mix(out, burst(rng, 0.02, 0.003, "bp", 2500, 1.0), 0, 0.5)
    return out


def cartoon_bomb(rng):
    out = zeros(n_of(1.3))
    fizz = mul(filt(noise(rng, n_of(0.3)), "hp", 4000), env_lin(n_of(0.3), [(0, 0.3), (0.25, 1), (0.3, 0)]))
    mix(out, fizz, 0, 0.35)
    mix(out, explosion(rng, 1.0, 0.45), 0.28, 0.9)
    return out


def paint(rng):
    out = zeros(n_of(0.7))
    mix(out, whoosh(rng, 0.28, 1200, 3500, 0.8, 0.5), 0, 0.6)  # the brush
    mix(out, splat(rng, 0.5, False, False), 0.22, 0.7)
    return out


def rainbow(rng):
    out = zeros(n_of(1.6))
    for k, m in enumerate((72, 74, 76, 79, 81, 84, 86, 88, 91, 93)):
        mix(out, pluck(rng, n_of(0.8), midi(m), 0.7, 0.995), 0.07 * k, 0.35)
        mix(out, sine(n_of(0.3), midi(m + 12)), 0.07 * k, 0.03)
    shimmer = mul(filt(noise(rng, n_of(1.2)), "bp", lambda t: 3000 + 5000 * t, 5.0),
                  env_lin(n_of(1.2), [(0, 0), (0.6, 1), (1.2, 0)]))
    mix(out, shimmer, 0.1, 0.5)
    return reverb(out, 0.75, 0.35, 0.35)[:n_of(1.7)]


# --- the catalogue ----------------------------------------------------------------
# name: (kind, builder, peak, (min s, max s), what it sounds like). A gun sound
# also carries its family, which the report compares. The peaks set the
# balance: shots and blasts loudest, voices and cues below them, clicks and
# the music under everything. The banner's square-wave beeps are dense, so
# they get a low peak for their loudness.

FX, MUSIC = "fx", "music"
GUN_FAMILIES = {}  # name -> family


def _gun(family, builder, text, seconds=(0.2, 1.2)):
    # Shots are levelled lower than their peak could go: the encoder's
    # ringing on their hard edges would otherwise clip.
    return (FX, builder, 0.8, seconds, text, family)


SOUNDS = {
    # Guns (the player's and the partners'), by family.
    "q_M92F.mp3": _gun("pistol", gun_pistol, "pistol: a tight crack and a short snap of room, the slide clicking back"),
    "q_DE.mp3": _gun("magnum", gun_magnum, "heavy pistol: a deep, loud boom with a ringing body and a long room tail"),
    "q_MP5.mp3": _gun("smg", lambda r: gun_smg(r, 0.0), "sub-machine gun: a short, light, bright pop with a bolt tick"),
    "q_UMP.mp3": _gun("smg", lambda r: gun_smg(r, 1.0), "sub-machine gun: like the MP5 but lower and thicker"),
    "q_M4.mp3": _gun("rifle", lambda r: gun_rifle(r, 0.6, 0.0), "assault rifle: a sharp supersonic crack over a mid body"),
    "q_M16.mp3": _gun("rifle", lambda r: gun_rifle(r, 1.0, 0.0), "assault rifle: the brightest, snappiest rifle crack"),
    "q_AK47.mp3": _gun("rifle", lambda r: gun_rifle(r, 0.0, 1.0), "assault rifle: a harsher, lower bark with more weight"),
    "q_SCAR.mp3": _gun("sniper", gun_sniper, "marksman rifle: a big crack whose echo rolls back three times",
                       (1.0, 2.0)),
    "q_FN.mp3": _gun("shotgun", gun_shotgun, "shotgun: a wide, low blast, then the pump racked back and home"),
    "q_M249.mp3": _gun("machinegun", gun_lmg, "machine gun: a punchy, dense, short bang with a spent link's clink"),
    "q_MINIGUN.mp3": _gun("machinegun", gun_minigun, "rotary gun: six shots in a quarter second over the motor's whine"),
    "q_M32.mp3": _gun("launcher", gun_launcher, "grenade launcher: a hollow low 'thoomp', the tube ringing, a hiss"),
    "reloadSound.mp3": (FX, reload_sound, 0.85, (0.8, 1.3), "reload: magazine out, new one slapped in, bolt racked and let go"),
    "emptyBulletSound.mp3": (FX, empty_click, 0.8, (0.08, 0.3), "empty magazine: a dry trigger and hammer click"),
    # Monsters.
    "attackSound1.mp3": (FX, attack_growl, 0.9, (0.4, 0.9), "walker: a rough growl ending in a landed blow"),
    "attackSound2.mp3": (FX, attack_swipe, 0.9, (0.3, 0.8), "walker: a snarl and a claw swipe"),
    "attackSound3.mp3": (FX, attack_dog, 0.9, (0.4, 0.8), "dog: two barks and a snarl"),
    "attackSound4.mp3": (FX, attack_heavy, 0.9, (0.3, 0.8), "walker: a grunt and a heavy punch"),
    "attackSoundb1.mp3": (FX, attack_boss, 0.9, (1.2, 2.0), "boss: a huge low roar, then a fist into the ground"),
    "deathSoundw1.mp3": (FX, lambda r: death_w(r, 1), 0.85, (1.0, 1.8), "walker death: a long falling groan, a body falls"),
    "deathSoundw2.mp3": (FX, lambda r: death_w(r, 2), 0.85, (1.0, 1.8), "walker death: a gurgling, choking groan, a body falls"),
    "deathSoundn1.mp3": (FX, lambda r: death_n(r, 1), 0.85, (0.8, 1.5), "walker death: a high, rough shriek sinking away"),
    "deathSoundn2.mp3": (FX, lambda r: death_n(r, 2), 0.85, (0.8, 1.5), "walker death: a rasping, breathy howl"),
    "deathSoundd1.mp3": (FX, death_gold, 0.85, (0.6, 1.3), "gold runner death: a squeal, coins spilling, a small fall"),
    "deathSoundb1.mp3": (FX, death_boss, 0.9, (2.2, 3.4), "boss death: a long dying roar, a heavy fall and rumble"),
    "headshotSound1_1.mp3": (FX, lambda r: splat(r, 0.0, True, False), 0.9, (0.2, 0.6), "headshot: a skull crack and a wet splat"),
    "headshotSound1_2.mp3": (FX, lambda r: splat(r, 1.0, True, False), 0.9, (0.2, 0.6), "headshot: a low squelch with crunching bone"),
    "headshotSound1_3.mp3": (FX, lambda r: splat(r, 0.5, False, True), 0.9, (0.2, 0.6), "headshot: a melon pop and a splash"),
    "headshot.mp3": (FX, headshot_combo, 0.8, (0.5, 1.1), "headshot streak: a bright two-bell 'ding'"),
    # The player and the partner hurt.
    "injuredSound.mp3": (FX, lambda r: hurt(r, 135, "uh"), 0.85, (0.2, 0.6), "player hurt: a blow and a short 'ugh'"),
    "injuredSound1.mp3": (FX, lambda r: hurt(r, 165, "a"), 0.85, (0.2, 0.6), "player hurt: a blow and a sharp 'ah!'"),
    "injuredSound2.mp3": (FX, lambda r: hurt(r, 150, "uh", 0.32, 0.97, 0.6), 0.85, (0.2, 0.6), "player hurt (played in battle): a thud and a grunt"),
    "injuredSound3.mp3": (FX, lambda r: hurt(r, 140, "a", 0.5, 0.95, 0.4, 0.4), 0.85, (0.3, 0.8), "player hurt: a longer pained 'aargh'"),
    "injuredSound4.mp3": (FX, lambda r: hurt(r, 120, "o", 0.38, 0.92, 0.65), 0.85, (0.2, 0.7), "player hurt: a heavy hit and a low groan"),
    "headshotSound2_5.mp3": (FX, lambda r: hurt(r, 250, "a", 0.3, 1.15, 0.4), 0.85, (0.2, 0.6), "partner hurt: a higher voice's 'ah!'"),
    # Battle.
    "FightBoom.mp3": (FX, explosion, 0.85, (2.0, 3.0), "grenade: a crack, a deep boom, a long rumble and falling debris"),
    "FightHP.mp3": (FX, medkit, 0.8, (0.9, 1.5), "medkit: a pouch strap torn open, a rising healing chime"),
    "FightCooling.mp3": (FX, cooling, 0.8, (0.9, 1.5), "cool-down: a coolant spray hissing out, the barrel pinging"),
    "FightSelect.mp3": (FX, weapon_swap, 0.8, (0.3, 0.8), "gun change: a cloth swish and the new gun clacked ready"),
    "FightButtle.mp3": (FX, ammo_box, 0.8, (0.2, 0.6), "weapon panel: an ammo box set down, rounds clinking"),
    "buttle.mp3": (FX, battle_click, 0.7, (0.05, 0.3), "battle button: a crisp metallic click"),
    "ReadyStrat.mp3": (FX, ready_start, 0.9, (1.5, 2.3), "battle start: a riser and gathering drums, then a horn chord and a hit"),
    "waring.mp3": (FX, alarm_beeps, 0.45, (1.5, 2.3), "warning banner: three two-tone alarm beeps"),
    "warning.mp3": (FX, siren, 0.6, (2.2, 3.0), "wave warning: a siren wailing up and down twice"),
    # Music loops.
    "mainbgSound.mp3": (MUSIC, menu_music, 0.65, (20, 40), "menu music: 96 BPM A minor, pads, plucked arpeggios, a soft beat and a lead"),
    "mainfightSound.mp3": (MUSIC, battle_music, 0.65, (20, 40), "battle music: 140 BPM D minor, driving kick, riffing bass, stabs, a lead motif"),
    "LuckBG.mp3": (MUSIC, luck_music, 0.65, (20, 40), "prize machine music: 120 BPM C major, bouncy bass, claps, marimba tune, bells"),
    # Screens.
    "EndWin.mp3": (FX, victory, 0.85, (3.0, 4.0), "victory: a snare roll, a brass fanfare, a held major chord and cymbal"),
    "EndLost.mp3": (FX, defeat, 0.85, (3.0, 4.0), "defeat: a sinking minor brass line over slow drums, a dark chord"),
    "EndRise.mp3": (FX, counting, 0.8, (1.5, 2.2), "results counting: rising ticks ending in a cash-till ring"),
    "EndScore.mp3": (FX, stamp, 0.9, (1.0, 1.6), "grade stamp: a heavy thump with a cymbal and a bell"),
    "Button.mp3": (FX, soft_click, 0.6, (0.04, 0.2), "button: a soft, short click-pop"),
    "key.wav": (FX, key_tick, 0.6, (0.03, 0.15), "menu item: a small wooden tick"),
    "Tips.mp3": (FX, tip_chime, 0.6, (0.4, 0.9), "tip: a soft two-note chime with a breath of air"),
    "LevelUp.mp3": (FX, level_up, 0.85, (1.8, 2.6), "level up: a quick rising horn arpeggio, a chord, sparkles"),
    "WeaponButton.mp3": (FX, metal_button, 0.7, (0.08, 0.3), "weapons button: a heavier metal click"),
    "WeaponSelect.mp3": (FX, weapon_select, 0.75, (0.3, 0.6), "gun picked: a 'chk-chak' of the action"),
    "weaponUpgrade.mp3": (FX, upgrade, 0.8, (1.0, 1.6), "gun upgrade: a rising power-up sweep, a clank, a bright ding"),
    "WeaponUnlock.mp3": (FX, unlock, 0.8, (1.0, 1.7), "unlock: a lock springing open and a bell arpeggio"),
    "PartnerSlide.mp3": (FX, slide, 0.6, (0.2, 0.5), "partner card: a quick whoosh"),
    "LuckRoll.mp3": (FX, reel_ticks, 0.7, (4.0, 5.0), "prize reels: fast ratchet ticks slowing at the end"),
    "LuckReward.mp3": (FX, win_jingle, 0.8, (1.8, 2.6), "prize won: a bell arpeggio, a chord and a coin shower"),
    # The star board.
    "pop.ogg": (FX, bubble_pop, 0.7, (0.08, 0.3), "star popped: a round bubble pop"),
    "Props_Bomb.ogg": (FX, cartoon_bomb, 0.85, (1.0, 1.6), "bomb: a fuse fizz and a small explosion"),
    "Props_Paint.ogg": (FX, paint, 0.8, (0.5, 0.9), "paint: a brush swish and a wet splat"),
    "Props_Rainbow.ogg": (FX, rainbow, 0.8, (1.4, 2.0), "rainbow: a rising harp glissando with shimmer"),
}
for _name, _entry in SOUNDS.items():
    if len(_entry) > 5:
        GUN_FAMILIES[_name] = _entry[5]

# The report fails when two gun families' mean spectral centroids lie closer
# than this ratio: each family must sound like its own kind of gun.
FAMILY_APART = 1.1

# --- encoding ---------------------------------------------------------------------


def pcm16(samples):
    out = bytearray()
    pack = struct.Struct("<h").pack
    for v in samples:
        out += pack(max(-32767, min(32767, int(round(v * 32767.0)))))
    return bytes(out)


def wav_bytes(channels, rate):
    if len(channels) == 1:
        data = pcm16(channels[0])
    else:
        left, right = channels
        data = pcm16([v for pair in zip(left, right) for v in pair])
    nch = len(channels)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, nch, rate, rate * 2 * nch, 2 * nch, 16) + b"data" +
            struct.pack("<I", len(data)) + data)


def id3_tag(title):
    """ID3v2.3 with a title: the mixer tells MPEG audio by this tag."""
    text = b"\x00" + title.encode("latin-1", "replace")
    frame = b"TIT2" + struct.pack(">I", len(text)) + b"\x00\x00" + text
    size = len(frame)
    syncsafe = bytes(((size >> 21) & 127, (size >> 14) & 127, (size >> 7) & 127, size & 127))
    return b"ID3\x03\x00\x00" + syncsafe + frame


def _run(cmd):
    try:
        r = subprocess.run(cmd, capture_output=True)
    except FileNotFoundError:
        raise SystemExit(f"gen_sounds: {cmd[0]} is not installed (tools/install-deps.sh installs it)")
    if r.returncode != 0:
        raise SystemExit(f"gen_sounds: {' '.join(cmd)} failed: {r.stderr.decode(errors='replace')}")


def encode(name, channels, rate, title):
    wav = wav_bytes(channels, rate)
    low = name.lower()
    if low.endswith(".wav"):
        return wav
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out")
        with open(src, "wb") as fh:
            fh.write(wav)
        if low.endswith(".mp3"):
            mode, kbps = ("m", "64") if len(channels) == 1 else ("j", "112")
            _run(["lame", "--quiet", "--noreplaygain", "-q", "2", "-m", mode, "-b", kbps, src, dst])
            prefix = id3_tag(title)
        elif low.endswith(".ogg"):
            _run(["oggenc", "-Q", "-q", "4", "--serial", str(name_seed(name) & 0x7FFFFFFF), "-o", dst, src])
            prefix = b""
        else:
            raise ValueError(f"no encoder for {name}")
        with open(dst, "rb") as fh:
            return prefix + fh.read()


# Silence after an MPEG effect: the mixer's resampler keeps back the last
# few milliseconds of a 22.05 kHz stream.
MP3_PAD = 0.04


def render(name):
    """The sound's samples (one list, or two for stereo) and their rate, finished and levelled."""
    global RATE
    kind, builder, peak = SOUNDS[name][:3]
    RATE = MUSIC_RATE if kind == MUSIC else FX_RATE
    try:
        out = builder(Rng(name_seed(name)))
        if kind == MUSIC:
            chans = [dc_block(list(out[0])), dc_block(list(out[1]))]
        else:
            # Little left near the top of the band, where resampling to the
            # device's rate would ring over the peak.
            chans = [filt(dc_block(list(out)), "lp", 9000.0, 0.6)]
        top = max(max(abs(v) for v in c) for c in chans) or 1.0
        chans = [[v * peak / top for v in c] for c in chans]
        if kind == FX:
            chans = [fade(c, 0.0005, 0.012) for c in chans]
            if name.lower().endswith(".mp3"):
                chans = [c + [0.0] * n_of(MP3_PAD) for c in chans]
        return chans, RATE
    finally:
        RATE = FX_RATE


# Compressed frames can ring above the samples they code; a file whose
# decoded peak passes this is encoded again, quieter.
DECODED_PEAK = 0.88


def build(name):
    chans, rate = render(name)
    title = f"{os.path.splitext(name)[0]}: {SOUNDS[name][4]}"
    data = encode(name, chans, rate, title)
    for _ in range(4):
        if name.lower().endswith(".wav"):
            break
        peak = max(max(abs(v) for v in c) for c in decode_bytes(name, data)[0])
        if peak <= DECODED_PEAK:
            break
        chans = [[v * 0.97 * DECODED_PEAK / peak for v in c] for c in chans]
        data = encode(name, chans, rate, title)
    return name, data


def build_all(names, jobs):
    if jobs <= 1:
        return dict(build(n) for n in names)
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        # Longest first, so the music loops do not finish last.
        order = sorted(names, key=lambda n: SOUNDS[n][0] != MUSIC)
        return dict(pool.map(build, order))


# --- checks -----------------------------------------------------------------------


def named_sounds(root):
    """Sound names the code and layouts use (from the asset check)."""
    import check_assets
    named, _, _ = check_assets.missing_assets(root)
    return {n[len("sounds/"):] for n in named if n.startswith("sounds/") and n.lower().endswith(check_assets.SOUND_EXTS)}


def check(root, jobs):
    folder = os.path.join(root, "assets", "sounds")
    faults = []
    for n in sorted(named_sounds(root) - set(SOUNDS)):
        faults.append(f"sounds/{n} is named by the game but has no recipe in tools/gen_sounds.py")
    on_disk = set(os.listdir(folder)) if os.path.isdir(folder) else set()
    for n in sorted(on_disk - set(SOUNDS)):
        faults.append(f"assets/sounds/{n} is no sound of tools/gen_sounds.py (stale or hand-made)")
    built = build_all(sorted(SOUNDS), jobs)
    for n in sorted(SOUNDS):
        path = os.path.join(folder, n)
        if not os.path.isfile(path):
            faults.append(f"assets/sounds/{n} is missing (run tools/gen_sounds.py)")
            continue
        with open(path, "rb") as fh:
            if fh.read() != built[n]:
                faults.append(f"assets/sounds/{n} differs from what tools/gen_sounds.py makes")
    for f in faults:
        print(f)
    print(f"{len(SOUNDS)} sounds, {len(faults)} faults")
    return 1 if faults else 0


def decode_bytes(name, encoded):
    """Channels and rate of an encoded sound, through the Debian decoders."""
    low = name.lower()
    if low.endswith(".wav"):
        data = encoded
    else:
        with tempfile.TemporaryDirectory() as tmp:
            src, out = os.path.join(tmp, "in" + os.path.splitext(low)[1]), os.path.join(tmp, "out.wav")
            with open(src, "wb") as fh:
                fh.write(encoded)
            if low.endswith(".mp3"):
                _run(["lame", "--quiet", "--decode", src, out])
            else:
                _run(["oggdec", "-Q", "-o", out, src])
            with open(out, "rb") as fh:
                data = fh.read()
    pos, fmt, pcm = 12, None, b""
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            pcm = body
        pos += 8 + size + (size & 1)
    if fmt is None or fmt[5] != 16:
        raise SystemExit(f"gen_sounds: {name}: not 16-bit PCM after decoding")
    nch, rate = fmt[1], fmt[2]
    vals = struct.unpack(f"<{len(pcm) // 2}h", pcm[:len(pcm) // 2 * 2])
    return [[v / 32768.0 for v in vals[c::nch]] for c in range(nch)], rate


def _fft(a):
    n = len(a)
    if n == 1:
        return a
    even, odd = _fft(a[0::2]), _fft(a[1::2])
    tw = [math.e ** complex(0, -TWO_PI * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + tw[k] for k in range(n // 2)] + [even[k] - tw[k] for k in range(n // 2)]


def centroid(x, rate, size=1024):
    """Energy-weighted mean frequency over Hann windows."""
    hann = [0.5 - 0.5 * math.cos(TWO_PI * i / size) for i in range(size)]
    num = den = 0.0
    step = size if len(x) < 60 * size else len(x) // 60
    for start in range(0, max(1, len(x) - size + 1), step):
        frame = x[start:start + size]
        frame = frame + [0.0] * (size - len(frame))
        bins = _fft([complex(v * w) for v, w in zip(frame, hann)])
        for k in range(1, size // 2):
            p = abs(bins[k]) ** 2
            num += p * k * rate / size
            den += p
    return num / den if den else 0.0


def measure(name, root):
    with open(os.path.join(root, "assets", "sounds", name), "rb") as fh:
        chans, rate = decode_bytes(name, fh.read())
    mono = [sum(v) / len(v) for v in zip(*chans)]
    n = len(mono)
    peak = max(max(abs(v) for v in c) for c in chans)
    rms = math.sqrt(sum(v * v for v in mono) / n) if n else 0.0
    dc = max(abs(sum(c) / len(c)) for c in chans)
    return {"seconds": n / rate, "peak": peak, "rms": rms, "dc": dc, "centroid": centroid(mono, rate),
            "channels": len(chans), "rate": rate}


def report(root, jobs):
    names = sorted(SOUNDS)
    if jobs > 1:
        with ProcessPoolExecutor(max_workers=jobs) as pool:
            results = dict(zip(names, pool.map(measure, names, [root] * len(names))))
    else:
        results = {n: measure(n, root) for n in names}
    faults = []
    print(f"{'sound':24} {'s':>6} {'peak':>6} {'rms':>6} {'dc':>7} {'centroid':>8}  ch  rate")
    for n in names:
        m = results[n]
        lo, hi = SOUNDS[n][3]
        print(f"{n:24} {m['seconds']:6.2f} {m['peak']:6.3f} {m['rms']:6.3f} {m['dc']:7.4f} {m['centroid']:8.0f}"
              f"  {m['channels']:2}  {m['rate']}")
        if not lo <= m["seconds"] <= hi:
            faults.append(f"{n}: {m['seconds']:.2f} s, outside {lo} to {hi} s")
        if m["peak"] > 0.98:
            faults.append(f"{n}: clips (peak {m['peak']:.3f})")
        if m["peak"] < 0.2 or m["rms"] < 0.01:
            faults.append(f"{n}: nearly silent (peak {m['peak']:.3f}, rms {m['rms']:.3f})")
        if m["dc"] > 0.005:
            faults.append(f"{n}: DC offset {m['dc']:.4f}")
        want = MUSIC_RATE if SOUNDS[n][0] == MUSIC else FX_RATE
        if m["rate"] != want:
            faults.append(f"{n}: {m['rate']} Hz, not {want}")
    family = {}
    for n, f in GUN_FAMILIES.items():
        family.setdefault(f, []).append(results[n]["centroid"])
    means = sorted((sum(v) / len(v), f) for f, v in family.items())
    print("gun families by centroid: " + ", ".join(f"{f} {c:.0f} Hz" for c, f in means))
    for (ca, a), (cb, b) in zip(means, means[1:]):
        if ca * FAMILY_APART > cb:
            faults.append(f"gun families {a} ({ca:.0f} Hz) and {b} ({cb:.0f} Hz) are not apart")
    total = sum(os.path.getsize(os.path.join(root, "assets", "sounds", n)) for n in names)
    print(f"assets/sounds: {len(names)} files, {total / 1e6:.2f} MB")
    if total > 4e6:
        faults.append(f"assets/sounds is {total / 1e6:.2f} MB, more than 4 MB")
    for f in faults:
        print("fault: " + f)
    print(f"{len(names)} sounds measured, {len(faults)} faults")
    return 1 if faults else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--missing", action="store_true")
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--list", action="store_true")
    mode.add_argument("--report", action="store_true")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    if args.list:
        for n in sorted(SOUNDS):
            print(f"{n}\t{SOUNDS[n][0]}\t{SOUNDS[n][4]}")
        return 0
    if args.check:
        return check(args.root, args.jobs)
    if args.report:
        return report(args.root, args.jobs)
    unknown = [n for n in args.names if n not in SOUNDS]
    if unknown:
        print("gen_sounds: no recipe for " + ", ".join(unknown), file=sys.stderr)
        return 2
    folder = os.path.join(args.root, "assets", "sounds")
    names = args.names or sorted(SOUNDS)
    if args.missing:
        names = sorted(n for n in named_sounds(args.root) & set(names) if not os.path.exists(os.path.join(folder, n)))
    os.makedirs(folder, exist_ok=True)
    for n, data in sorted(build_all(names, args.jobs).items()):
        with open(os.path.join(folder, n), "wb") as fh:
            fh.write(data)
        print(f"wrote: assets/sounds/{n} ({len(data)} bytes)")
    missing = named_sounds(args.root) - set(SOUNDS)
    for n in sorted(missing):
        print(f"no recipe: sounds/{n} is named by the game", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
