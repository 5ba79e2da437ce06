#!/usr/bin/env python3
"""Effect textures: fireball and smoke sheets, muzzle flashes, a spark, a
blood splat sheet, a scorch mark and an impact chip; the shimmer of air
(red and green a shift, alpha a soft disc), a 24-frame fire strip for
AnimationUV, and the jungle's foliage cards (a fern, a grass tuft). Pure Python (PNGs through
tools/art/pngfile.py, value noise), fixed seeds, so every run writes the same bytes.

Run from the repository root: tools/art/effects/make-effect-textures.py
Writes assets/textures/effects/*.png.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pngfile  # noqa: E402

OUT = os.path.join("assets", "textures", "effects")


def write_png(path, w, h, rgba):
    pngfile.write(path, w, h, (rgba[y * w * 4:(y + 1) * w * 4] for y in range(h)))


class Noise:
    """Tileable value noise on a 32 x 32 lattice, summed over octaves."""

    def __init__(self, seed, size=32):
        rng = random.Random(seed)
        self.n = size
        self.v = [rng.random() for _ in range(size * size)]

    def at(self, x, y):
        n = self.n
        xi, yi = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - xi, y - yi
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.v
        a = v[(yi % n) * n + xi % n]
        b = v[(yi % n) * n + (xi + 1) % n]
        c = v[((yi + 1) % n) * n + xi % n]
        d = v[((yi + 1) % n) * n + (xi + 1) % n]
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy

    def fbm(self, x, y, octaves=4):
        total, amp, freq, norm = 0.0, 1.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.at(x * freq, y * freq) * amp
            norm += amp
            amp *= 0.5
            freq *= 2.0
        return total / norm


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def byte(v):
    return int(round(clamp(v) * 255))


def sheet(path, tiles, cell, shade):
    """A tiles x tiles sheet of cell-pixel frames, rows from the top;
    shade(frame, u, v) gives (r, g, b, a) for u, v in [-1, 1]."""
    w = h = tiles * cell
    px = bytearray(w * h * 4)
    for fy in range(tiles):
        for fx in range(tiles):
            frame = fy * tiles + fx
            for y in range(cell):
                v = (y + 0.5) / cell * 2 - 1
                row = ((fy * cell + y) * w + fx * cell) * 4
                for x in range(cell):
                    u = (x + 0.5) / cell * 2 - 1
                    r, g, b, a = shade(frame, u, v)
                    i = row + x * 4
                    px[i:i + 4] = bytes((byte(r), byte(g), byte(b), byte(a)))
    write_png(path, w, h, px)


def fireball():
    noise = Noise(11)
    frames = 16

    def shade(f, u, v):
        t = f / (frames - 1)  # 0 young .. 1 burnt out
        r = math.sqrt(u * u + v * v)
        n = noise.fbm(u * 2.2 + f * 0.37 + 7, v * 2.2 - t * 1.5 + 3, 5)
        edge = 0.55 + 0.35 * t + (n - 0.5) * 0.7
        body = 1 - smooth(edge - 0.25, edge, r)
        heat = clamp((1 - r / max(edge, 1e-3)) * (1.3 - t * 1.2) + (n - 0.5) * 0.6)
        # White-yellow core, orange, red, then sooty brown as it burns out.
        cr = clamp(0.35 + heat * 1.4)
        cg = clamp(0.12 + heat * heat * 1.1)
        cb = clamp(heat * heat * heat * 0.7)
        soot = smooth(0.45, 1.0, t) * (1 - heat)
        cr, cg, cb = cr * (1 - soot) + 0.12 * soot, cg * (1 - soot) + 0.1 * soot, cb * (1 - soot) + 0.09 * soot
        a = body * (1 - smooth(0.75, 1.0, t) * 0.6)
        return cr, cg, cb, a

    sheet(os.path.join(OUT, "fireball.png"), 4, 64, shade)


def smoke():
    noise = Noise(23)

    def shade(f, u, v):
        r = math.sqrt(u * u + v * v)
        n = noise.fbm(u * 2.0 + f * 5.1, v * 2.0 + f * 2.3, 5)
        a = (1 - smooth(0.35 + n * 0.45, 0.95, r)) * (0.55 + n * 0.45)
        g = 0.75 + n * 0.25
        return g, g, g, a

    sheet(os.path.join(OUT, "smoke.png"), 2, 64, shade)


def flash():
    rng = random.Random(5)
    prongs = [[(rng.uniform(0, 2 * math.pi), rng.uniform(0.55, 1.0)) for _ in range(5)] for _ in range(4)]

    def shade(f, u, v):
        r = math.sqrt(u * u + v * v)
        ang = math.atan2(v, u)
        core = 1 - smooth(0.0, 0.45, r)
        star = 0.0
        for a0, length in prongs[f]:
            d = abs((ang - a0 + math.pi) % (2 * math.pi) - math.pi)
            width = 0.22 * (1 - r / length) if r < length else 0
            star = max(star, 1 - smooth(0, max(width, 1e-3), d) if width > 0 else 0)
        a = clamp(max(core, star * (1 - r)))
        return 1.0, clamp(0.75 + core * 0.25), clamp(0.35 + core * 0.6), a

    sheet(os.path.join(OUT, "flash.png"), 2, 64, shade)


def spark():
    def shade(f, u, v):
        r = math.sqrt(u * u + v * v)
        a = (1 - smooth(0.0, 1.0, r)) ** 2
        return 1.0, 0.9, 0.6 + 0.4 * (1 - r), a

    sheet(os.path.join(OUT, "spark.png"), 1, 32, shade)


def blood():
    noise = Noise(31)

    def shade(f, u, v):
        r = math.sqrt(u * u + v * v)
        n = noise.fbm(u * 3 + f * 4.7, v * 3 + f * 1.9, 4)
        a = 1 - smooth(0.3 + n * 0.5, 0.6 + n * 0.5, r)
        return 0.45 + n * 0.2, 0.02, 0.02, a

    sheet(os.path.join(OUT, "blood.png"), 2, 32, shade)


def scorch():
    noise = Noise(41)

    def shade(f, u, v):
        r = math.sqrt(u * u + v * v)
        n = noise.fbm(u * 3 + 1, v * 3 + 2, 5)
        a = (1 - smooth(0.35 + n * 0.35, 0.9 + n * 0.1, r)) * 0.9
        g = 0.04 + n * 0.08
        return g, g * 0.9, g * 0.8, a

    sheet(os.path.join(OUT, "scorch.png"), 1, 128, shade)


def distortion():
    """Red and green: how far the air behind shifts (0.5 none), from the
    slope of a noise; alpha: a soft disc."""
    noise = Noise(53)

    def shade(f, u, v):
        r = math.sqrt(u * u + v * v)
        e = 0.08
        dx = noise.fbm(u * 2 + e + 5, v * 2 + 5, 3) - noise.fbm(u * 2 - e + 5, v * 2 + 5, 3)
        dy = noise.fbm(u * 2 + 5, v * 2 + e + 5, 3) - noise.fbm(u * 2 + 5, v * 2 - e + 5, 3)
        return clamp(0.5 + dx * 3), clamp(0.5 + dy * 3), 0.5, (1 - smooth(0.2, 1.0, r)) ** 1.5
    sheet(os.path.join(OUT, "distortion.png"), 1, 64, shade)


def fire_strip():
    """24 frames of a flame, side by side (64 x 128 each), for AnimationUV
    (24 x 1 tiles) looping: the noise climbs one whole period of its
    8-cell lattice over the 24 frames, so the last frame runs into the first."""
    noise = Noise(61, size=8)
    frames, cw, ch = 24, 64, 128
    w, h = frames * cw, ch
    px = bytearray(w * h * 4)
    for f in range(frames):
        climb = f * 8.0 / frames
        for y in range(ch):
            up = 1 - (y + 0.5) / ch  # 0 at the foot, 1 at the top
            for x in range(cw):
                u = (x + 0.5) / cw * 2 - 1
                n = noise.fbm(u * 1.5 + 3, up * 3.0 - climb, 4)
                width = 0.75 * (1 - up) ** 0.7 * (0.75 + n * 0.5) + 0.05
                body = 1 - smooth(width * 0.6, width, abs(u + (n - 0.5) * 0.4 * up))
                body *= 1 - smooth(0.55 + n * 0.35, 0.95, up)
                heat = clamp(body * (1.2 - up * 0.9))
                i = (y * w + f * cw + x) * 4
                px[i:i + 4] = bytes((byte(0.6 + heat * 0.6), byte(0.15 + heat * heat * 0.85), byte(heat ** 3 * 0.5),
                                     byte(body)))
    write_png(os.path.join(OUT, "fire_strip.png"), w, h, px)


def card(path, size, blades, colours, seed):
    """A foliage card: blades from the foot's middle; each (angle from
    upright in degrees, length and width as shares of the card) a tapered
    leaf with a serrated edge. Alpha is 1 inside a leaf, 0 outside."""
    noise = Noise(seed)
    px = bytearray(size * size * 4)
    dark, light = colours
    for y in range(size):
        for x in range(size):
            px_x = (x + 0.5) / size - 0.5
            px_y = 1 - (y + 0.5) / size
            best = None
            for angle, length, width, bend in blades:
                a = math.radians(angle)
                # Along the blade (bent towards its side as it rises) and across it.
                s_ = px_x * math.sin(a) + px_y * math.cos(a)
                if s_ <= 0 or s_ >= length:
                    continue
                t = s_ / length
                across = px_x * math.cos(a) - px_y * math.sin(a) - bend * t * t
                half = width * math.sin(math.pi * min(1.0, t * 1.1)) * (0.75 + 0.25 * abs(math.sin(t * 40)))
                if abs(across) < half:
                    best = t if best is None else max(best, t)
            i = (y * size + x) * 4
            if best is None:
                px[i:i + 4] = bytes((dark[0], dark[1], dark[2], 0))
                continue
            n = noise.fbm(x / size * 6, y / size * 6, 3)
            k = clamp(best * 0.7 + (n - 0.5) * 0.5 + 0.15)
            px[i:i + 4] = bytes(tuple(int(dark[c] + (light[c] - dark[c]) * k) for c in range(3)) + (255,))
    write_png(path, size, size, px)


def fern():
    rng = random.Random(71)
    blades = [(a + rng.uniform(-6, 6), rng.uniform(0.6, 0.85), rng.uniform(0.07, 0.1), rng.uniform(-0.08, 0.08))
              for a in (-62, -42, -22, -5, 12, 30, 48, 66)]
    card(os.path.join(OUT, "fern.png"), 128, blades, ((24, 64, 20), (110, 170, 60)), 73)


def grass_tuft():
    rng = random.Random(79)
    blades = [(rng.uniform(-35, 35), rng.uniform(0.55, 0.95), rng.uniform(0.018, 0.03), rng.uniform(-0.1, 0.1))
              for _ in range(22)]
    card(os.path.join(OUT, "grass_tuft.png"), 64, blades, ((40, 70, 22), (150, 180, 80)), 83)


def main():
    os.makedirs(OUT, exist_ok=True)
    for make in (fireball, smoke, flash, spark, blood, scorch, distortion, fire_strip, fern, grass_tuft):
        make()


if __name__ == "__main__":
    main()
