#!/usr/bin/env python3
"""Draws the HUD's and the menus' icons: grenade, health kit, C4, thermal view,
pause, coin and padlock, 96 x 96 pixels each, into the current folder.

Each icon is a few shapes given as signed distances (negative inside),
sampled 4 x 4 times a pixel for smooth edges. The HUD icons are white with a
dark rim, so an Image's colour tints them and they read over sand and sky;
the coin and the padlock carry their own colours. PNGs through
tools/art/pngfile.py, no image library needed. Run by tools/art/icons/make, from assets/icons."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pngfile  # noqa: E402

SIZE = 96
SS = 4  # samples a pixel each way


# Shapes in icon units: (0, 0) top left, (1, 1) bottom right.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), -min(h(x, y) for h in holes))


def clip(shape, keep):
    return lambda x, y: max(shape(x, y), keep(x, y))


def render(layers, path):
    """layers: (shape, (r, g, b)) from the back; each pixel blends them by coverage."""
    rows = []
    step = 1.0 / (SIZE * SS)
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = (px * SS + sx + 0.5) * step
                    y = (py * SS + sy + 0.5) * step
                    c = [0.0, 0.0, 0.0, 0.0]
                    for shape, rgb in layers:
                        if shape(x, y) <= 0:
                            c = [rgb[0], rgb[1], rgb[2], 1.0]
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                row += [int(acc[i] / acc[3] + 0.5) for i in range(3)] + [int(a * 255 + 0.5)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    pngfile.write(path, SIZE, SIZE, rows)


def grow(shape, by):
    return lambda x, y: shape(x, y) - by


RIM = (24, 26, 24)
WHITE = (255, 255, 255)


def hud_icon(shape, path, rim=0.035):
    """A white mark with a dark rim round it."""
    render([(grow(shape, rim), RIM), (shape, WHITE)], path)


# Grenade: a ribbed round body, the fuse head on top, the lever down its
# side and the pull ring.
body = cut(union(circle(0.47, 0.6, 0.27), box(0.47, 0.36, 0.11, 0.06, 0.02)),
           box(0.47, 0.6, 0.3, 0.012), box(0.47, 0.6, 0.012, 0.3))
lever = segment(0.58, 0.32, 0.74, 0.5, 0.055)
pull = ring(0.33, 0.24, 0.085, 0.035)
hud_icon(union(body, lever, box(0.47, 0.28, 0.07, 0.04, 0.01), pull), "grenade.png")

# Health kit: a case with a handle and a cross cut through it.
case = cut(box(0.5, 0.58, 0.36, 0.27, 0.06), box(0.5, 0.58, 0.19, 0.055), box(0.5, 0.58, 0.055, 0.19))
handle = cut(box(0.5, 0.28, 0.14, 0.08, 0.04), box(0.5, 0.31, 0.08, 0.05))
hud_icon(union(case, handle), "healthkit.png")

# C4: two strapped blocks with a timer and its wires.
blocks = cut(union(box(0.5, 0.47, 0.38, 0.12, 0.02), box(0.5, 0.73, 0.38, 0.12, 0.02)),
             box(0.5, 0.6, 0.4, 0.012), box(0.3, 0.6, 0.02, 0.3), box(0.7, 0.6, 0.02, 0.3))
timer = cut(box(0.5, 0.22, 0.17, 0.09, 0.02), box(0.5, 0.22, 0.12, 0.045))
wires = union(segment(0.36, 0.25, 0.2, 0.36, 0.03), segment(0.64, 0.25, 0.8, 0.36, 0.03))
hud_icon(union(blocks, timer, wires), "c4.png")

# Thermal view: a figure's head and shoulders inside a sight's ring.
figure = union(circle(0.5, 0.42, 0.11), clip(box(0.5, 0.76, 0.22, 0.2, 0.16), box(0.5, 0.68, 0.3, 0.11)))
sight = union(ring(0.5, 0.5, 0.38, 0.045), segment(0.5, 0.04, 0.5, 0.16, 0.045), segment(0.5, 0.84, 0.5, 0.96, 0.045),
              segment(0.04, 0.5, 0.16, 0.5, 0.045), segment(0.84, 0.5, 0.96, 0.5, 0.045))
hud_icon(union(clip(figure, circle(0.5, 0.5, 0.33)), sight), "thermal.png")

# Pause: two rounded bars.
hud_icon(union(box(0.36, 0.5, 0.09, 0.3, 0.03), box(0.64, 0.5, 0.09, 0.3, 0.03)), "pause.png")

# Coin: a gold disc with its rim and a star struck in it.
def star(cx, cy, r_out, r_in, points=5):
    corners = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        r = r_out if i % 2 == 0 else r_in
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    def d(x, y):
        inside = False
        best = 1e9
        for i in range(len(corners)):
            (ax, ay), (bx, by) = corners[i], corners[(i + 1) % len(corners)]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            best = min(best, segment(ax, ay, bx, by, 0)(x, y))
        return -best if inside else best
    return d


render([(circle(0.5, 0.5, 0.46), (120, 78, 10)), (circle(0.5, 0.5, 0.42), (250, 196, 48)),
        (ring(0.5, 0.5, 0.33, 0.03), (196, 136, 24)), (star(0.5, 0.51, 0.22, 0.09), (255, 236, 150))], "coin.png")

# Padlock: a steel shackle over a brass body with its keyhole.
shackle = clip(ring(0.5, 0.4, 0.2, 0.08), lambda x, y: y - 0.5)
shackle_legs = union(box(0.3, 0.47, 0.04, 0.08), box(0.7, 0.47, 0.04, 0.08))
lock_body = box(0.5, 0.7, 0.32, 0.23, 0.05)
keyhole = union(circle(0.5, 0.65, 0.065), box(0.5, 0.75, 0.03, 0.08))
render([(grow(union(shackle, shackle_legs), 0.03), RIM), (union(shackle, shackle_legs), (200, 204, 210)),
        (grow(lock_body, 0.03), RIM), (cut(lock_body, keyhole), (226, 170, 60)), (clip(keyhole, lock_body), (40, 28, 10))],
       "lock.png")
