#!/usr/bin/env python3
"""Draws the sample catalogue's four app icons (128 x 128 PNG) into icons/.

Plain Python, no tools needed: a rounded tile in the app's colours with a
simple emblem (a crosshair, a sun over dunes, a boat, a plane)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import pngfile  # noqa: E402

SIZE = 128
HERE = os.path.dirname(os.path.abspath(__file__))


def png(pixels):
    return pngfile.encode(SIZE, SIZE, pixels)


def tile(x, y):
    """Inside the rounded tile (radius 22)?"""
    r = 22
    cx = min(max(x, r), SIZE - 1 - r)
    cy = min(max(y, r), SIZE - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def draw(top, bottom, emblem, ink):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not tile(x, y):
                row += [0, 0, 0, 0]
                continue
            t = y / (SIZE - 1)
            c = [round(top[i] * (1 - t) + bottom[i] * t) for i in range(3)]
            if emblem(x - SIZE / 2, y - SIZE / 2):
                c = ink
            row += c + [255]
        rows.append(row)
    return png(rows)


def crosshair(x, y):
    d = math.hypot(x, y)
    return 34 <= d <= 40 or (abs(x) <= 3 and 10 <= abs(y) <= 46) or (abs(y) <= 3 and 10 <= abs(x) <= 46) or d <= 4


def dunes(x, y):
    sun = math.hypot(x + 14, y + 18) <= 18
    dune = y > 18 + 10 * math.sin(x / 14)
    return sun or dune


def boat(x, y):
    hull = 10 <= y <= 24 and abs(x) <= 44 - (y - 10) * 1.2
    sail = -40 <= y <= 6 and 0 <= x <= (y + 40) * 0.75 and x >= 2
    mast = abs(x) <= 2 and -44 <= y <= 10
    return hull or sail or mast


def plane(x, y):
    body = abs(x) <= 6 and -44 <= y <= 40
    wings = abs(y + 4) <= 7 - abs(x) * 0.05 and abs(x) <= 46
    tail = abs(y - 34) <= 4 and abs(x) <= 18
    return body or wings or tail


ICONS = [
    ((58, 70, 40), (28, 34, 20), crosshair, [236, 186, 60]),
    ((240, 170, 80), (170, 90, 40), dunes, [255, 240, 200]),
    ((40, 110, 160), (16, 50, 90), boat, [240, 244, 250]),
    ((120, 140, 160), (50, 60, 80), plane, [250, 120, 40]),
]

if __name__ == "__main__":
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)
    for i, (top, bottom, emblem, ink) in enumerate(ICONS):
        with open(os.path.join(HERE, "icons", f"{i}.png"), "wb") as f:
            f.write(draw(top, bottom, emblem, ink))
