#!/usr/bin/env python3
"""The sky of each map as a cubemap: a gradient dome (zenith to horizon, a
ground colour below), the sun's disc and glow where the map's sun stands, and
clouds (periodic fractal noise projected on a cloud layer), drawn once into
six faces.

Faces follow the usual cubemap layout in the game's axes (+X right, +Y up,
+Z forward): for face pixel (s, t) in -1..1, s to the right and t down the
image, px looks along (1, -t, -s), nx (-1, -t, s), py (s, 1, t), ny (s, -1, -t),
pz (s, -t, 1), nz (-s, -t, -1).

numpy, fixed seeds. Run from anywhere:
  python3 tools/art/textures/make-sky.py [OUTDIR]
Writes OUTDIR (default assets/textures/sky/) <map>_{px,nx,py,ny,pz,nz}.png.
"""
import importlib.util
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.environ.get("RIFLEMAN_ROOT", os.path.join(HERE, "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "textures", "sky")

module_source = importlib.util.spec_from_file_location("materials", os.path.join(HERE, "make-materials.py"))
mat = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(mat)

N = 512

# Per map: zenith, horizon, ground, sun colour, the sun's (pitch, yaw) as the
# scene's "Directional Light" has it, cloud cover (0..1) and cloud colour.
SKIES = {
    "desert": dict(top="5F93CF", horizon="E8D7B9", ground="C9AB7E", sun="FFF3DC", sun_rot=(50, -40),
                   cover=0.35, cloud="FFFFFF", haze=0.5),
    "jungle": dict(top="7D978C", horizon="A9BCAB", ground="4F5A3E", sun="F2F0D2", sun_rot=(62, 25),
                   cover=0.75, cloud="C9D2C8", haze=0.8),
    "compound": dict(top="44396A", horizon="E39A6A", ground="3C3230", sun="FFB27A", sun_rot=(16, 110),
                     cover=0.45, cloud="B07A78", haze=0.6),
}

FACES = {
    "px": lambda s, t: (np.ones_like(s), -t, -s),
    "nx": lambda s, t: (-np.ones_like(s), -t, s),
    "py": lambda s, t: (s, np.ones_like(s), t),
    "ny": lambda s, t: (s, -np.ones_like(s), -t),
    "pz": lambda s, t: (s, -t, np.ones_like(s)),
    "nz": lambda s, t: (-s, -t, -np.ones_like(s)),
}


def sun_direction(pitch, yaw):
    """Towards the sun: the opposite of the light's forward."""
    p, y = np.radians(pitch), np.radians(yaw)
    fwd = np.array([np.sin(y) * np.cos(p), -np.sin(p), np.cos(y) * np.cos(p)])
    return -fwd


class CloudLayer:
    """Periodic fractal noise sampled bilinearly on a plane above the camera."""

    def __init__(self, seed, cover):
        rng = np.random.default_rng(seed)
        self.n = 1024
        self.field = mat.fbm(self.n, 4, 7, rng, gain=0.55)
        self.cover = cover

    def sample(self, u, v):
        n = self.n
        x = (u % 1.0) * n
        y = (v % 1.0) * n
        x0 = np.floor(x).astype(int) % n
        y0 = np.floor(y).astype(int) % n
        fx, fy = x - np.floor(x), y - np.floor(y)
        x1, y1 = (x0 + 1) % n, (y0 + 1) % n
        f = self.field
        return (f[y0, x0] * (1 - fx) + f[y0, x1] * fx) * (1 - fy) + (f[y1, x0] * (1 - fx) + f[y1, x1] * fx) * fy


def face(sky, clouds, sun, dx, dy, dz):
    length = np.sqrt(dx * dx + dy * dy + dz * dz)
    dx, dy, dz = dx / length, dy / length, dz / length
    top, hor, gnd = mat.hexc(sky["top"]), mat.hexc(sky["horizon"]), mat.hexc(sky["ground"])
    up = np.clip(dy, 0, 1)
    col = hor[None, None, :] * (1 - up[:, :, None] ** 0.55) + top[None, None, :] * (up[:, :, None] ** 0.55)
    below = np.clip(-dy * 6, 0, 1)[:, :, None]
    col = col * (1 - below) + gnd[None, None, :] * below
    # the sun: a disc, a tight glow and a wide warm scatter
    cosang = np.clip(dx * sun[0] + dy * sun[1] + dz * sun[2], -1, 1)
    sc = mat.hexc(sky["sun"])
    glow = 0.35 * np.clip(cosang, 0, 1) ** 64 + 0.25 * np.clip(cosang, 0, 1) ** 8 * sky["haze"]
    disc = mat.smooth(0.9994, 0.9997, cosang)
    col = col + sc[None, None, :] * glow[:, :, None]
    # clouds on a plane 1 unit up, seen through the dome (thin near the horizon)
    above = dy > 0.02
    h = np.where(above, dy, 1.0)
    u, v = dx / h * 0.45, dz / h * 0.45
    density = clouds.sample(u + 0.5, v + 0.5)
    lo = 0.6 - sky["cover"] * 0.28
    c = mat.smooth(lo, lo + 0.18, density)
    c *= mat.smooth(0.02, 0.25, dy)
    # lit from the sun's side: brighter rims towards the sun
    cc = mat.hexc(sky["cloud"])
    shade = 0.78 + 0.22 * np.clip(cosang, 0, 1) + 0.12 * (density - 0.5)
    cloud_col = cc[None, None, :] * shade[:, :, None]
    col = col * (1 - c[:, :, None] * 0.92) + cloud_col * (c[:, :, None] * 0.92)
    col = col + sc[None, None, :] * (disc * (1 - c))[:, :, None]
    return np.clip(col, 0, 1)


def main():
    os.makedirs(OUT, exist_ok=True)
    mat.OUT = OUT
    y, x = np.mgrid[0:N, 0:N].astype(np.float64)
    s = 2 * (x + 0.5) / N - 1
    t = 2 * (y + 0.5) / N - 1
    for k, (name, sky) in enumerate(SKIES.items()):
        clouds = CloudLayer(300 + k, sky["cover"])
        sun = sun_direction(*sky["sun_rot"])
        for fname, fn in FACES.items():
            dx, dy, dz = fn(s, t)
            mat.write_png(f"{name}_{fname}", face(sky, clouds, sun, dx, dy, dz))


if __name__ == "__main__":
    main()
