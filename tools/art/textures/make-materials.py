#!/usr/bin/env python3
"""The world's materials: tiling textures for the three maps' ground, walls,
roofs and props (sand, dirt, grass, mud, rock, plaster, mud brick, concrete,
asphalt, corrugated metal, wood planks, a crate face, canvas, camouflage net,
leaves, bark), and one trim sheet per map (tools/art/trimsheet.py's strips:
outside wall, room walls, floor, shut boards, plinth, frames, cornice) that
the modelled houses' UVs are laid onto.

Every texture tiles seamlessly (periodic noise, pattern periods that divide
the tile), with the relief lit from the upper left baked in so flat-lit boxes
still show depth. Sizes keep about 256 texels a metre at the scale each one
is laid on (the scene materials set that scale); the renderer makes mipmaps.

numpy, fixed seeds, so every run writes the same bytes. Run from anywhere:
  python3 tools/art/textures/make-materials.py [OUTDIR]
Writes OUTDIR (default assets/textures/world/) *.png.
"""
import os
import struct
import sys
import zlib

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import trimsheet  # noqa: E402

ROOT = os.environ.get("RIFLEMAN_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "textures", "world")


# ---------------------------------------------------------------- helpers

def write_png(name, img):
    """img: float array (h, w, 3 or 4) in 0..1. 8-bit PNG with the Up filter."""
    h, w, c = img.shape
    a = np.clip(np.rint(img * 255.0), 0, 255).astype(np.uint8)
    up = a.astype(np.int16)
    up[1:] -= a[:-1].astype(np.int16)
    rows = (up & 0xFF).astype(np.uint8).reshape(h, w * c)
    raw = np.concatenate([np.full((h, 1), 2, np.uint8), rows], axis=1).tobytes()
    # The first row has no row above: Up leaves it as it is.

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    colour_type = 6 if c == 4 else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)


def hexc(s):
    s = s.lstrip("#")
    return np.array([int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


def grid(n):
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    return x / n, y / n  # 0..1, x right, y down


def value_noise(n, cells, rng, cells_y=None):
    """Periodic value noise in 0..1 on an n x n tile with cells x cells_y lattice cells."""
    cy = cells_y or cells
    lat = rng.random((cy, cells))
    x = np.arange(n) * cells / n
    y = np.arange(n) * cy / n
    x0 = np.floor(x).astype(int)
    y0 = np.floor(y).astype(int)
    fx = x - x0
    fy = y - y0
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    x1 = (x0 + 1) % cells
    y1 = (y0 + 1) % cy
    x0 %= cells
    y0 %= cy
    a = lat[np.ix_(y0, x0)]
    b = lat[np.ix_(y0, x1)]
    c = lat[np.ix_(y1, x0)]
    d = lat[np.ix_(y1, x1)]
    fx = fx[None, :]
    fy = fy[:, None]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fbm(n, cells, octaves, rng, gain=0.5, cells_y=None):
    total = np.zeros((n, n))
    amp, norm = 1.0, 0.0
    c, cy = cells, (cells_y or cells)
    for _ in range(octaves):
        if c > n or cy > n:
            break
        total += amp * value_noise(n, c, rng, cy)
        norm += amp
        amp *= gain
        c *= 2
        cy *= 2
    return total / norm


def cells_distance(n, count, rng):
    """Distances to the nearest and second nearest of `count` periodic points
    (in tile units), and the index of the nearest: stones, cracks, leaves."""
    pts = rng.random((count, 2))
    x, y = grid(n)
    d1 = np.full((n, n), 9.0)
    d2 = np.full((n, n), 9.0)
    idx = np.zeros((n, n), int)
    for i, (px, py) in enumerate(pts):
        dx = np.abs(x - px)
        dx = np.minimum(dx, 1 - dx)
        dy = np.abs(y - py)
        dy = np.minimum(dy, 1 - dy)
        d = np.sqrt(dx * dx + dy * dy)
        closer = d < d1
        d2 = np.where(closer, d1, np.minimum(d2, d))
        idx = np.where(closer, i, idx)
        d1 = np.where(closer, d, d1)
    return d1, d2, idx


def relief(height, strength):
    """Light from the upper left on a height field (periodic): 1 +- strength."""
    gx = np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)
    gy = np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)
    return 1.0 + strength * (-(gx + gy))


def shade(base, value):
    """base colour (3,) times a value field (h, w) -> (h, w, 3)."""
    if np.ndim(value) == 0:
        return base[None, None, :] * value
    return base[None, None, :] * value[:, :, None]


def mix(a, b, t):
    t = t[:, :, None] if np.ndim(t) == 2 else t
    return a * (1 - t) + b * t


def smooth(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


def rgb(field_or_colour, n):
    c = np.asarray(field_or_colour, dtype=np.float64)
    return np.broadcast_to(c, (n, n, 3)).copy() if c.ndim == 1 else c


# ---------------------------------------------------------------- materials

def sand(n=1024):
    """Desert ground, laid 4 m a tile: wind ripples over soft dunes, grains."""
    rng = np.random.default_rng(101)
    x, y = grid(n)
    warp = fbm(n, 4, 4, rng)
    ripple = np.sin(2 * np.pi * (12 * y + 3 * x + 2.5 * warp))  # periods divide the tile
    broad = fbm(n, 3, 4, rng)
    grain = rng.random((n, n))
    h = 0.35 * ripple * (0.4 + warp) + 2.0 * broad
    v = 0.86 + 0.22 * (broad - 0.5) + 0.05 * (grain - 0.5)
    v *= relief(h, 0.9)
    col = shade(hexc("D9B98A"), v)
    pebbles = (grain > 0.996).astype(float)
    col = mix(col, hexc("8F7456")[None, None, :] * np.ones_like(col), pebbles * 0.8)
    return col


def dirt(n=512):
    """Packed dirt with pebbles, 2 m a tile (yards, tracks)."""
    rng = np.random.default_rng(102)
    broad = fbm(n, 4, 5, rng)
    d1, d2, _ = cells_distance(n, 90, rng)
    stones = smooth(0.018, 0.008, d1)
    h = broad + 0.6 * stones
    v = (0.82 + 0.3 * (broad - 0.5)) * relief(h, 3.0)
    col = shade(hexc("8A6B4A"), v)
    col = mix(col, shade(hexc("A39580"), 0.9 + 0.2 * broad), stones * 0.85)
    return col


def grass(n=1024):
    """Jungle ground, 4 m a tile: moss and short grass with a little leaf litter; nothing larger than
    a hand, so the tile's repeats do not show as a pattern across the map."""
    rng = np.random.default_rng(103)
    broad = fbm(n, 4, 5, rng)
    blades = fbm(n, 96, 3, rng)
    litter = smooth(0.74, 0.8, value_noise(n, 128, rng))
    moss = shade(hexc("4C6B2F"), 0.75 + 0.45 * blades + 0.08 * (broad - 0.5))
    moss = mix(moss, shade(hexc("5F7432"), 0.8 + 0.3 * blades), smooth(0.4, 0.9, blades) * 0.4)
    col = mix(moss, shade(hexc("6A5A34"), 0.8 + 0.3 * blades), litter * 0.35)
    col *= relief(blades * 0.6, 0.8)[:, :, None]
    return col


def mud(n=1024):
    """Wet mud, 4 m a tile: ruts, dark puddles with a sheen, drier crust."""
    rng = np.random.default_rng(104)
    broad = fbm(n, 4, 5, rng)
    fine = fbm(n, 32, 3, rng)
    wet = smooth(0.55, 0.62, broad)
    h = broad * 2 + 0.4 * fine
    v = (0.78 + 0.35 * (fine - 0.5)) * relief(h, 1.2)
    col = shade(hexc("5A4632"), v)
    puddle = shade(hexc("3A2E22"), 0.9 + 0.3 * fine)
    col = mix(col, puddle, wet)
    sheen = smooth(0.6, 0.9, fine) * wet
    col += sheen[:, :, None] * 0.12
    return col


def rock(n=512):
    """Weathered rock faces, 2 m a tile: cracked plates, lichen."""
    rng = np.random.default_rng(105)
    d1, d2, idx = cells_distance(n, 24, rng)
    edge = d2 - d1
    cracks = smooth(0.004, 0.014, edge)
    broad = fbm(n, 4, 6, rng)
    plate = rng.random(24)[idx]
    h = 2 * broad + 0.4 * plate + 0.6 * cracks
    v = (0.74 + 0.25 * broad + 0.12 * plate) * (0.55 + 0.45 * cracks) * relief(h, 2.0)
    col = shade(hexc("7A766C"), v)
    lichen = smooth(0.62, 0.75, fbm(n, 8, 4, rng)) * 0.5
    col = mix(col, shade(hexc("7C8450"), v), lichen)
    return col


def plaster(n=512, base="CBB08A", seed=106):
    """Rendered wall, 2 m a tile: trowel marks, blotches, a few chips showing brick."""
    rng = np.random.default_rng(seed)
    broad = fbm(n, 3, 5, rng)
    trowel = fbm(n, 16, 3, rng, cells_y=4)
    chips = smooth(0.78, 0.82, fbm(n, 6, 5, rng))
    v = 0.9 + 0.16 * (broad - 0.5) + 0.06 * (trowel - 0.5)
    v *= relief(trowel * 0.5 + 0.8 * chips, 1.5)
    col = shade(hexc(base), v)
    col = mix(col, shade(hexc("A9825A"), 0.85 + 0.2 * broad), chips)
    return col


def brick_pattern(n, courses, per_course, mortar, rng):
    """Running bond: per brick a value, and the mortar mask. Rows from the bottom."""
    x, y = grid(n)
    yy = (1 - y) * courses
    row = np.floor(yy).astype(int)
    xx = x * per_course + 0.5 * (row % 2)
    col = np.floor(xx).astype(int) % per_course
    fx = xx - np.floor(xx)
    fy = yy - row
    m = np.minimum(np.minimum(fx, 1 - fx) / per_course * courses, np.minimum(fy, 1 - fy))  # in course units
    mortar_mask = smooth(mortar, mortar * 0.4, m)
    brick_id = row * per_course + col
    vals = rng.random(courses * per_course + per_course)
    return vals[brick_id], mortar_mask, m


def mud_brick(n=512):
    """Sun-dried mud bricks, 1 m a tile (one C4 wall block shows one tile): four courses of two."""
    rng = np.random.default_rng(107)
    val, mortar, m = brick_pattern(n, 4, 2, 0.07, rng)
    broad = fbm(n, 8, 5, rng)
    h = (1 - mortar) * (0.6 + 0.4 * broad) + 0.15 * fbm(n, 32, 2, rng)
    v = (0.8 + 0.25 * val + 0.15 * (broad - 0.5)) * relief(h, 1.6)
    col = shade(hexc("A9825A"), v)
    col = mix(col, shade(hexc("8E7658"), 0.9 + 0.2 * broad), mortar)
    return col


def cinder_block(n=512):
    """Grey concrete blocks, 1 m a tile: five courses of 0.2 m, 0.4 m long (the compound's C4 walls)."""
    rng = np.random.default_rng(108)
    val, mortar, _ = brick_pattern(n, 5, 2, 0.08, rng)
    pores = smooth(0.82, 0.9, rng.random((n, n)))
    broad = fbm(n, 8, 5, rng)
    h = (1 - mortar) + 0.2 * broad
    v = (0.86 + 0.12 * val + 0.1 * (broad - 0.5) - 0.12 * pores) * relief(h, 1.2)
    col = shade(hexc("9A9A94"), v)
    col = mix(col, shade(hexc("7E7E78"), 1.0), mortar * 0.8)
    return col


def stone_block(n=512):
    """Mossy laid stone, 1 m a tile: the jungle bunker's C4 walls."""
    rng = np.random.default_rng(109)
    val, mortar, _ = brick_pattern(n, 3, 2, 0.08, rng)
    broad = fbm(n, 6, 5, rng)
    h = (1 - mortar) * (0.5 + broad)
    v = (0.75 + 0.3 * val + 0.2 * (broad - 0.5)) * relief(h, 1.8)
    col = shade(hexc("7A7868"), v)
    moss = smooth(0.55, 0.7, fbm(n, 5, 4, rng) + 0.3 * mortar) * 0.7
    col = mix(col, shade(hexc("4C6B2F"), v), moss)
    col = mix(col, shade(hexc("4A4436"), 1), mortar * 0.7)
    return col


def concrete(n=512, seed=110):
    """Cast concrete, 2 m a tile: form-panel seams every metre, tie holes, stains."""
    rng = np.random.default_rng(seed)
    x, y = grid(n)
    broad = fbm(n, 4, 6, rng)
    pores = smooth(0.9, 0.96, rng.random((n, n)))
    fx, fy = (x * 2) % 1, (y * 2) % 1
    seam = np.maximum(smooth(0.006, 0.0, np.minimum(fx, 1 - fx)), smooth(0.006, 0.0, np.minimum(fy, 1 - fy)))
    ties = np.zeros((n, n))
    for cx in (0.25, 0.75):
        for cy in (0.25, 0.75):
            d = np.sqrt((fx - cx) ** 2 + (fy - cy) ** 2)
            ties = np.maximum(ties, smooth(0.02, 0.012, d))
    stains = smooth(0.5, 0.8, fbm(n, 3, 4, rng, cells_y=8))
    v = 0.9 + 0.14 * (broad - 0.5) - 0.1 * pores - 0.1 * stains
    v *= relief(broad * 0.6 - seam * 0.3 - ties * 0.4, 1.0)
    v *= 1 - 0.25 * seam - 0.45 * ties
    return shade(hexc("9A9A94"), v)


def asphalt(n=1024):
    """Asphalt yard, 4 m a tile: aggregate, darker patches, fine cracks."""
    rng = np.random.default_rng(111)
    agg = rng.random((n, n))
    broad = fbm(n, 4, 5, rng)
    patch = smooth(0.6, 0.63, fbm(n, 3, 3, rng))
    cracks_d1, cracks_d2, _ = cells_distance(n, 12, rng)
    crack = smooth(0.003, 0.0, cracks_d2 - cracks_d1) * smooth(0.4, 0.7, broad)
    v = 0.85 + 0.25 * (agg - 0.5) + 0.1 * (broad - 0.5) - 0.05 * patch - 0.3 * crack
    return shade(hexc("3C3D3F"), v)


def corrugated(n=512, base="6D7378", seed=112):
    """Corrugated sheet metal, 2 m a tile: vertical ribs every 10 cm, rust runs from the top."""
    rng = np.random.default_rng(seed)
    x, y = grid(n)
    rib = np.sin(2 * np.pi * 20 * x)
    light = 0.85 + 0.18 * rib
    rust_src = fbm(n, 12, 4, rng, cells_y=2)
    streaks = smooth(0.55, 0.8, rust_src) * (0.4 + 0.6 * fbm(n, 24, 3, rng, cells_y=3))
    broad = fbm(n, 4, 5, rng)
    col = shade(hexc(base), light * (0.92 + 0.16 * broad))
    col = mix(col, shade(hexc("8A4B2A"), light * (0.8 + 0.3 * broad)), np.clip(streaks, 0, 1) * 0.8)
    return col


def wood_planks(n=512, base="8A6A44", seed=113, planks=8):
    """Weathered planks, 2 m a tile, running across: grain, knots, dark gaps."""
    rng = np.random.default_rng(seed)
    x, y = grid(n)
    p = np.floor(y * planks).astype(int)
    fy = y * planks - p
    shift = rng.random(planks + 1)[p]
    tone = rng.random(planks + 1)[p]
    grain = fbm(n, 4, 4, rng, cells_y=32)
    rings = np.sin(2 * np.pi * (planks * 3 * y + 6 * grain + shift * 4))
    gap = smooth(0.06, 0.02, np.minimum(fy, 1 - fy))
    v = (0.78 + 0.2 * tone + 0.08 * rings) * (1 - 0.6 * gap)
    v *= relief(rings * 0.2 - gap, 0.8)
    # plank ends
    fe = ((x + shift) * 2) % 1
    ends = smooth(0.006, 0.0, np.minimum(fe, 1 - fe))
    v *= 1 - 0.5 * ends
    return shade(hexc(base), v)


def crate(n=512):
    """A wooden ammunition crate's side, one face a tile: frame, three boards, stencil band."""
    rng = np.random.default_rng(114)
    col = wood_planks(n, "8A6A3A", 115, planks=3)
    x, y = grid(n)
    frame = np.maximum(np.minimum(x, 1 - x), 0) < 0.09
    frame |= np.minimum(y, 1 - y) < 0.09
    diag = np.abs(x - y) < 0.05
    board = frame | diag
    grain = fbm(n, 16, 3, rng)
    frame_col = shade(hexc("6E5230"), 0.85 + 0.2 * grain)
    col = np.where(board[:, :, None], frame_col, col)
    # bevel shadow inside the frame
    inner = smooth(0.09, 0.11, np.minimum(np.minimum(x, 1 - x), np.minimum(y, 1 - y)))
    col *= (0.75 + 0.25 * np.where(board, 1.0, inner))[:, :, None]
    # a stencilled block of paint
    sten = (np.abs(x - 0.5) < 0.22) & (np.abs(y - 0.3) < 0.05) & ~diag
    stripes = (np.floor(x * 40) % 3) != 0
    col = np.where((sten & stripes)[:, :, None], shade(hexc("D8CFA8"), 0.85 + 0.1 * grain), col)
    return col


def canvas(n=512, base="7A7A52", seed=116):
    """Tarpaulin canvas, 1 m a tile: a plain weave with sun-faded blotches."""
    rng = np.random.default_rng(seed)
    x, y = grid(n)
    weave = np.sin(2 * np.pi * 128 * x) * np.sin(2 * np.pi * 128 * y)
    broad = fbm(n, 4, 4, rng)
    v = (0.85 + 0.06 * weave + 0.2 * (broad - 0.5))
    return shade(hexc(base), v)


def camo_net(n=512):
    """Camouflage net, 2 m a tile, with alpha: leaf-cut scraps on a cord mesh (alpha-tested)."""
    rng = np.random.default_rng(117)
    x, y = grid(n)
    d1, d2, idx = cells_distance(n, 160, rng)
    scrap = d1 < 0.03
    tones = np.array([hexc("4C6B2F"), hexc("6B6A3A"), hexc("3C4A28"), hexc("7A6A48")])
    pick = rng.integers(0, 4, 160)[idx]
    col = tones[pick] * (0.85 + 0.3 * value_noise(n, 64, rng))[:, :, None]
    cord = (np.minimum(np.abs(((x + y) * 16) % 1 - 0.5), np.abs(((x - y) * 16) % 1 - 0.5)) > 0.45)
    alpha = (scrap | cord).astype(float)
    col = np.where(cord[:, :, None] & ~scrap[:, :, None], shade(hexc("3A3426"), np.ones((n, n))), col)
    return np.concatenate([col, alpha[:, :, None]], axis=2)


def leaves(n=512):
    """Jungle leaves, with alpha: overlapping broad leaves with a midrib (canopies, foliage cards)."""
    rng = np.random.default_rng(118)
    x, y = grid(n)
    col = np.zeros((n, n, 3))
    alpha = np.zeros((n, n))
    count = 70
    for i in range(count):
        cx, cy = rng.random(2)
        ang = rng.random() * 2 * np.pi
        length = 0.12 + 0.1 * rng.random()
        width = length * (0.35 + 0.15 * rng.random())
        dx = (x - cx + 0.5) % 1 - 0.5
        dy = (y - cy + 0.5) % 1 - 0.5
        u = dx * np.cos(ang) + dy * np.sin(ang)
        v = -dx * np.sin(ang) + dy * np.cos(ang)
        t = u / length  # -1..1 along the leaf
        half = width * np.sqrt(np.clip(1 - t * t, 0, 1)) * (1 - 0.3 * t)
        inside = (np.abs(t) < 1) & (np.abs(v) < half)
        tone = hexc("2F6A26") * (0.7 + 0.5 * rng.random()) + np.array([0.02, 0.05, 0.0]) * rng.random()
        vein = smooth(0.01, 0.0, np.abs(v)) * 0.35
        side = 0.85 + 0.25 * np.sign(v) * 0.5 + 0.1 * t
        leaf = tone[None, None, :] * (side * (1 + vein))[:, :, None]
        col = np.where(inside[:, :, None], leaf, col)
        alpha = np.maximum(alpha, inside.astype(float))
    # what shows between leaves is dark foliage deeper in, so mipmaps stay green
    deep = shade(hexc("1E3A18"), 0.8 + 0.4 * value_noise(n, 16, rng))
    col = np.where(alpha[:, :, None] > 0, col, deep)
    return np.concatenate([col, alpha[:, :, None]], axis=2)


def bark(n=512):
    """Tree bark, 2 m a tile: vertical ridged fibres, moss on the lower side."""
    rng = np.random.default_rng(119)
    x, y = grid(n)
    ridges = fbm(n, 24, 4, rng, cells_y=3)
    fissure = smooth(0.45, 0.3, ridges)
    v = (0.7 + 0.5 * ridges) * (1 - 0.5 * fissure) * relief(ridges * 2, 1.5)
    col = shade(hexc("4A3A2A"), v)
    moss = smooth(0.55, 0.75, fbm(n, 6, 4, rng)) * 0.6
    col = mix(col, shade(hexc("4C6B2F"), v), moss)
    return col


# ---------------------------------------------------------------- trim sheets

def tile_to(img, w, h):
    """A periodic tile repeated to w x h texels (rows from the top)."""
    reps = (-(-h // img.shape[0]), -(-w // img.shape[1]), 1)
    return np.tile(img, reps)[:h, :w]


def floor_tiles(n, base, grout, seed, planks=False):
    """One floor tile (a square of n texels, half a metre), its grout or plank gap on two edges so tiles
    repeat seamlessly: laid flags, or two planks running across."""
    rng = np.random.default_rng(seed)
    x, y = grid(n)
    broad = fbm(n, 2, 4, rng)
    fine = fbm(n, 16, 2, rng)
    if planks:
        gap = smooth(0.03, 0.0, np.minimum((y * 2) % 1, 1 - (y * 2) % 1))
        grain = np.sin(2 * np.pi * (6 * y + 2 * fbm(n, 2, 3, rng, cells_y=8)))
        v = (0.85 + 0.1 * grain + 0.1 * (broad - 0.5)) * (1 - 0.6 * gap)
        return shade(hexc(base), v)
    edge = smooth(0.03, 0.0, np.minimum(np.minimum(x, 1 - x), np.minimum(y, 1 - y)))
    v = (0.82 + 0.22 * (broad - 0.5) + 0.08 * (fine - 0.5)) * relief(broad - edge, 1.0)
    return mix(shade(hexc(base), v), shade(hexc(grout), 0.9 + 0.1 * fine), edge)


def trim_sheet(wall, interior, floor, panel, plinth, frame, cornice):
    """The strips, top to bottom of the image as trimsheet.STRIPS lays them out; each argument is a tile
    repeated across (and, for the tiling strips, its height a whole number of periods)."""
    size = trimsheet.SIZE
    out = np.zeros((size, size, 3))
    for name, tile in (("wall", wall), ("interior", interior), ("floor", floor), ("panel", panel), ("plinth", plinth),
                       ("frame", frame), ("cornice", cornice)):
        r0, r1 = trimsheet.rows(name)
        out[r0:r1] = tile_to(tile, size, r1 - r0)
    # a shadow line where each trim meets the next strip, as a cut edge would show
    for name in ("plinth", "frame", "cornice"):
        r0, r1 = trimsheet.rows(name)
        out[r0:r0 + 3] *= 0.7
        out[r1 - 3:r1] *= 0.8
    return out


def trim_desert():
    """Warm plaster outside, pale plaster rooms, terracotta flags, teal boarded doors and shutters, a mud-brick
    plinth, teal-painted wood frames, a pale cornice."""
    return trim_sheet(plaster(512, "CBB08A", 211), plaster(192, "E0D2B6", 212), floor_tiles(128, "A8684A", "7E6A52", 213),
                      wood_planks(512, "3E7C7A", 216, planks=8)[:64],
                      mud_brick(512)[:64] * 0.85, wood_planks(512, "3E7C7A", 214, planks=16)[:32],
                      plaster(512, "E0CDA6", 215)[:32])


def trim_jungle():
    """Standing planks outside, lighter planks in the rooms, a plank floor, dark boarded doors and shutters,
    a stone plinth, dark timber frames, a tin eave."""
    return trim_sheet(np.transpose(wood_planks(512, "7A5A34", 221, planks=8), (1, 0, 2)),
                      np.transpose(wood_planks(192, "9A7A50", 222, planks=3), (1, 0, 2)),
                      floor_tiles(128, "6E5232", "3A2C1C", 223, planks=True), wood_planks(512, "5A4630", 226, planks=8)[:64],
                      stone_block(512)[:64],
                      wood_planks(512, "4A3A2A", 224, planks=16)[:32],
                      corrugated(512, "6D7378", 225)[:32])


def trim_compound():
    """Cast concrete outside, painted block rooms, concrete floor slabs, ribbed steel doors and shutters, a dark
    concrete plinth, steel frames, a light concrete coping."""
    steel = corrugated(512, "5A5E62", 234)[:32]
    return trim_sheet(concrete(512, 231), plaster(192, "C4C8C0", 232), floor_tiles(128, "8E8E88", "6A6A66", 233),
                      np.transpose(corrugated(512, "6D7378", 237), (1, 0, 2))[:64],
                      concrete(512, 235)[:64] * 0.7, steel, concrete(512, 236)[:32] * 1.1)


def barrier(n=512):
    """A concrete road barrier's face, one face a tile: concrete with red and white bands."""
    col = concrete(n, 208)
    x, y = grid(n)
    band = (np.abs((1 - y) - 0.72) < 0.1)
    stripes = (np.floor((x + (1 - y)) * 6) % 2) == 0
    col = np.where((band & stripes)[:, :, None], hexc("9C2E22")[None, None, :] * 0.95, col)
    col = np.where((band & ~stripes)[:, :, None], hexc("E6E2D6")[None, None, :] * 0.95, col)
    return col


def container(n=512):
    """A shipping container's side: deep vertical ribs, a frame rail top and bottom (tinted by the material)."""
    rng = np.random.default_rng(209)
    x, y = grid(n)
    rib = np.sin(2 * np.pi * 8 * x)
    light = 0.82 + 0.2 * np.sign(rib) * np.abs(rib) ** 0.5
    broad = fbm(n, 4, 5, rng)
    col = shade(np.array([0.92, 0.92, 0.92]), light * (0.93 + 0.14 * broad))
    rail = np.minimum(y, 1 - y) < 0.05
    col = np.where(rail[:, :, None], np.array([0.7, 0.7, 0.7])[None, None, :], col)
    rust = smooth(0.6, 0.8, fbm(n, 16, 4, rng, cells_y=3)) * 0.6
    col = mix(col, shade(hexc("8A4B2A"), light * 1.4), rust)
    return col


MATERIALS = {
    "sand": sand, "dirt": dirt, "grass": grass, "mud": mud, "rock": rock,
    "plaster": plaster, "mud_brick": mud_brick, "cinder_block": cinder_block, "stone_block": stone_block,
    "concrete": concrete, "asphalt": asphalt, "metal_corrugated": corrugated, "wood_planks": wood_planks,
    "crate": crate, "canvas": canvas, "camo_net": camo_net, "leaves": leaves, "bark": bark,
    "barrier": barrier, "container": container,
    "trim_desert": trim_desert, "trim_jungle": trim_jungle, "trim_compound": trim_compound,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[2:])
    for name, fn in MATERIALS.items():
        if only and name not in only:
            continue
        write_png(name, np.clip(fn(), 0, 1))


if __name__ == "__main__":
    main()
