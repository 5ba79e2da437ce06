#!/usr/bin/env python3
"""Draws the menu's pictures: backgrounds, button faces and the lock icon.
PNGs through tools/art/pngfile.py, no image library needed. Run by tools/art/menus/make, from assets/menus."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pngfile  # noqa: E402


def png(path, w, h, pixel):
    pngfile.write(path, w, h, (b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h)))

def mix(a, b, t):
    return [int(a[i] + (b[i] - a[i]) * t) for i in range(len(a))]

# Backgrounds: the menu's dusk over dunes, the store's gunmetal.
def menu_bg(x, y):
    t = y / 143
    sky = mix((36, 28, 22, 255), (120, 74, 40, 255), t)
    dune = 104 + 12 * math.sin(x / 23.0) + 7 * math.sin(x / 9.0 + 1)
    if y > dune:
        sky = mix((58, 42, 28, 255), (30, 22, 16, 255), (y - dune) / 40)
    return sky
png("bg_menu.png", 256, 144, menu_bg)

# The first menu's backdrop in two layers, so clouds can drift between them:
# the dusk sky alone (drawn by the menu's camera behind the clouds) and the
# dunes alone over a clear sky (the page's background picture, in front).
def menu_sky(x, y):
    return mix((36, 28, 22, 255), (120, 74, 40, 255), y / 143)
png("sky_menu.png", 256, 144, menu_sky)

def menu_dunes(x, y):
    px = menu_bg(x, y)
    dune = 104 + 12 * math.sin(x / 23.0) + 7 * math.sin(x / 9.0 + 1)
    return px if y > dune else [0, 0, 0, 0]
png("bg_menu_dunes.png", 256, 144, menu_dunes)

# Six clouds: soft warm puffs, each a few overlapping round blobs.
def cloud(seed):
    blobs = [(16 + 8 * i + (seed * 7 + i * 5) % 6, 18 + (seed + i * 3) % 6 - 3, 9 + (seed * 3 + i * 2) % 6) for i in range(4 + seed % 3)]
    def px(x, y):
        d = max((1 - math.hypot(x - bx, (y - by) * 1.4) / r) for bx, by, r in blobs)
        a = max(0.0, min(1.0, d * 3))
        shade = 0.85 + 0.15 * (1 - y / 31)
        return [int(235 * shade), int(196 * shade), int(160 * shade), int(200 * a)]
    return px
for i in range(6):
    png("cloud%d.png" % i, 64, 32, cloud(i))

def store_bg(x, y):
    base = mix((28, 33, 38, 255), (12, 14, 17, 255), y / 143)
    if (x + y) % 16 == 0:
        base = [min(255, c + 8) for c in base[:3]] + [255]
    return base
png("bg_store.png", 256, 144, store_bg)

# Button faces: a lit bevel on a flat face, tinted by the Image colour.
def face(top, bottom, border):
    def px(x, y):
        if x < 2 or y < 2 or x > 61 or y > 29:
            return border
        return mix(top, bottom, y / 31)
    return px
png("button_normal.png", 64, 32, face((70, 76, 70, 255), (44, 48, 44, 255), (20, 22, 20, 255)))
png("button_pressed.png", 64, 32, face((236, 160, 40, 255), (190, 112, 20, 255), (90, 50, 10, 255)))
png("gunbtn_normal.png", 64, 32, face((52, 58, 64, 255), (34, 38, 42, 255), (16, 18, 20, 255)))
png("gunbtn_hover.png", 64, 32, face((230, 170, 60, 255), (170, 110, 30, 255), (255, 220, 120, 255)))

# The padlock over a locked level.
def lock(x, y):
    cx = 15.5
    body = 13 <= y <= 28 and 6 <= x <= 25
    r = math.hypot(x - cx, y - 13)
    shackle = y <= 13 and 6.5 <= r <= 9.5
    hole = 18 <= y <= 23 and 14 <= x <= 17
    if body and not hole:
        return (210, 200, 180, 255)
    if shackle:
        return (170, 170, 170, 255)
    return (0, 0, 0, 0)
png("lock.png", 32, 32, lock)
