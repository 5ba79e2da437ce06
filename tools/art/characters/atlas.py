"""A soldier's 512x512 base-colour atlas and the UVs into it (run inside
Blender by characters.py; the painting itself needs only numpy).

The atlas is a 4x4 grid of 128-pixel tiles, one per colour the soldier's
parts are made of, each painted in that colour with the look of what it is
(cloth weave, the jungle's camouflage, webbing straps, a scuffed helmet,
leather, skin), plus one tile for the face (shadowed eyes, brows, stubble).
Every tile keeps an 8-pixel border of its own colour, so mipmaps never
bleed one tile into the next. Every piece of a mesh (its parts share no
vertices) maps each face onto its tile by the face's main axis, at about
256 pixels a metre, scaled down where the piece is larger than its tile.
The face's tile is projected from the front onto the head.

The PNG is written here (zlib, no time stamp) and packed into the .glb as
it stands, so a rebuild gives the same bytes. UVs are as the engine reads
them: v = 0 at the image's bottom (the glTF exporter turns Blender's v
over, so Blender holds the row from the top).
"""

import math
import struct
import zlib

import numpy as np

SIZE = 512
TILE = 128
BORDER = 8
PER_METRE = 256.0
GRID = SIZE // TILE


def png_bytes(rgb):
    """An RGB uint8 array (rows from the top) as PNG bytes, nothing but IHDR, IDAT and IEND."""
    h, w, _ = rgb.shape
    raw = b"".join(b"\0" + rgb[y].tobytes() for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def smooth_noise(rng, cells, size=TILE):
    """Value noise in 0-1: a cells x cells random grid, bilinearly enlarged to size x size."""
    g = rng.random((cells + 1, cells + 1))
    t = np.linspace(0, cells, size, endpoint=False)
    i = t.astype(int)
    f = t - i
    f = f * f * (3 - 2 * f)
    rows = g[i] * (1 - f)[:, None] + g[i + 1] * f[:, None]
    return rows[:, i] * (1 - f)[None, :] + rows[:, i + 1] * f[None, :]


def shade(base, k):
    """The colour (0-1 RGB) times k per pixel (k: an array)."""
    return np.clip(np.asarray(base[:3])[None, None, :] * k[:, :, None], 0, 1)


def paint(kind, color, rng, variant):
    """One 128x128 tile (0-1 RGB) of `kind` in `color`."""
    y, x = np.mgrid[0:TILE, 0:TILE]
    mottle = smooth_noise(rng, 6) - 0.5
    grain = rng.random((TILE, TILE)) - 0.5
    if kind == "cloth":
        weave = 0.5 * (np.sin(x * math.pi / 2) * np.sin(y * math.pi / 2))
        return shade(color, 1 + 0.05 * weave + 0.10 * mottle + 0.04 * grain)
    if kind == "camo":
        # Three tones in blobs: the colour, a darker and a lighter greener one.
        a, b = smooth_noise(rng, 5), smooth_noise(rng, 7)
        base = np.asarray(color[:3])
        dark = base * 0.62
        light = np.clip(base * np.array([1.15, 1.25, 1.05]), 0, 1)
        out = np.broadcast_to(base, (TILE, TILE, 3)).copy()
        out[a > 0.6] = dark
        out[(b > 0.62) & (a <= 0.6)] = light
        weave = 0.5 * (np.sin(x * math.pi / 2) * np.sin(y * math.pi / 2))
        return np.clip(out * (1 + 0.04 * weave + 0.04 * grain)[:, :, None], 0, 1)
    if kind == "webbing":
        straps = 0.5 + 0.5 * np.cos(x * 2 * math.pi / 4)
        stitch = ((y % 16) < 1) * -0.25
        return shade(color, 1 + 0.10 * straps + stitch + 0.06 * mottle + 0.05 * grain)
    if kind == "helmet":
        scuffs = (rng.random((TILE, TILE)) > 0.99) * 0.2
        return shade(color, 1 + 0.14 * mottle + 0.03 * grain + scuffs)
    if kind == "leather":
        creases = (smooth_noise(rng, 12) > 0.72) * -0.18
        return shade(color, 1 + 0.12 * mottle + 0.05 * grain + creases)
    if kind == "skin":
        return shade(color, 1 + 0.06 * mottle + 0.02 * grain)
    if kind == "canopy":
        ripstop = (((x % 12) < 1) | ((y % 12) < 1)) * -0.12
        return shade(color, 1 + 0.06 * mottle + 0.02 * grain + ripstop)
    return shade(color, 1 + 0.05 * mottle + 0.02 * grain)


# The face tile spans the head seen from the front: x from -FACE_W to
# +FACE_W, z from FACE_Z0 to FACE_Z1 (metres, Blender's axes).
FACE_W, FACE_Z0, FACE_Z1 = 0.11, 1.53, 1.80


def paint_face(skin, hair, rng, stubble):
    """The skin tile with the features the boxes of the head sit on: eye
    sockets a little darker, brows, a cheek warmth, a mouth line and stubble."""
    inner = TILE - 2 * BORDER
    y, x = np.mgrid[0:TILE, 0:TILE]
    # Back to metres: u across, z up.
    mx = ((x - BORDER) / inner) * 2 * FACE_W - FACE_W
    mz = FACE_Z1 - ((y - BORDER) / inner) * (FACE_Z1 - FACE_Z0)
    k = 1 + 0.05 * (smooth_noise(rng, 6) - 0.5) + 0.02 * (rng.random((TILE, TILE)) - 0.5)
    for ex in (-0.042, 0.042):
        d = ((mx - ex) / 0.03) ** 2 + ((mz - 1.68) / 0.02) ** 2
        k = k - 0.16 * np.exp(-d)
        cheek = ((mx - ex * 1.3) / 0.03) ** 2 + ((mz - 1.635) / 0.02) ** 2
        k = k + 0.05 * np.exp(-cheek)
    out = shade(skin, k)
    hair_c = np.asarray(hair[:3])
    for ex in (-0.042, 0.042):
        brow = (np.abs(mx - ex) < 0.024) & (np.abs(mz - (1.703 - 0.004 * np.abs(mx - ex) / 0.024)) < 0.005)
        out[brow] = hair_c
    mouth = (np.abs(mx) < 0.022) & (np.abs(mz - 1.612) < 0.0025)
    out[mouth] = out[mouth] * 0.7
    if stubble:
        jaw = (mz < 1.622) & ~mouth
        dots = rng.random((TILE, TILE)) > 0.6
        out[jaw & dots] = out[jaw & dots] * 0.93
    return out


def face_colors(mesh):
    """The colour index (into the Part's palette) of each polygon."""
    attr = mesh.attributes["col"]
    vals = [0] * len(mesh.polygons)
    attr.data.foreach_get("value", vals)
    return vals


def face_bones(mesh):
    attr = mesh.attributes["grp"]
    vals = [0] * len(mesh.polygons)
    attr.data.foreach_get("value", vals)
    return vals


def islands(mesh):
    """The piece (connected vertices) of each polygon, numbered in polygon order."""
    parent = list(range(len(mesh.vertices)))

    def find(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    for poly in mesh.polygons:
        vs = list(poly.vertices)
        for v in vs[1:]:
            ra, rb = find(vs[0]), find(v)
            if ra != rb:
                parent[max(ra, rb)] = min(ra, rb)
    number = {}
    out = []
    for poly in mesh.polygons:
        r = find(poly.vertices[0])
        out.append(number.setdefault(r, len(number)))
    return out


class Atlas:
    """The tiles of one soldier: add() a colour with the kind of thing it
    is (a colour not added is painted plain), face() the face tile (the
    last one), apply() maps a built Part's mesh onto them, then image()
    paints them."""

    def __init__(self, variant, seed):
        self.variant = variant
        self.seed = seed
        self.tiles = []   # (colour, kind)
        self.index = {}   # colour tuple -> tile
        self.face_args = None

    def add(self, color, kind):
        c = tuple(color)
        if c in self.index:
            return self.index[c]
        self.tiles.append((c, kind))
        self.index[c] = len(self.tiles) - 1
        if len(self.tiles) > GRID * GRID - 1:
            raise ValueError("more than %d tiles" % (GRID * GRID))
        return self.index[c]

    def face(self, skin, hair, stubble):
        self.face_args = (tuple(skin), tuple(hair), stubble)

    def _slot(self, i):
        """Tile number i's top-left pixel (x, y from the top)."""
        return (i % GRID) * TILE, (i // GRID) * TILE

    def _face_slot(self):
        return self._slot(GRID * GRID - 1)  # the last tile, whatever comes before it

    def image(self):
        img = np.zeros((SIZE, SIZE, 3))
        for i, (color, kind) in enumerate(self.tiles):
            rng = np.random.default_rng(self.seed * 100 + i)
            x0, y0 = self._slot(i)
            img[y0:y0 + TILE, x0:x0 + TILE] = paint(kind, color, rng, self.variant)
        if self.face_args:
            x0, y0 = self._face_slot()
            rng = np.random.default_rng(self.seed * 100 + 99)
            img[y0:y0 + TILE, x0:x0 + TILE] = paint_face(self.face_args[0], self.face_args[1], rng, self.face_args[2])
        return (np.round(img * 255)).astype(np.uint8)

    def apply(self, obj, part, face_bone=None, face_color=None):
        """UVs for every face of the built mesh of `part` (a blendkit.Part
        that was built into obj), each piece onto its colour's tile; the
        front of the head's skin-coloured ball onto the face tile."""
        mesh = obj.data
        cols = face_colors(mesh)
        bones = face_bones(mesh)
        piece = islands(mesh)
        co = np.array([v.co[:] for v in mesh.vertices])
        lo, hi = {}, {}
        for poly, p in zip(mesh.polygons, piece):
            pts = co[list(poly.vertices)]
            lo[p] = np.minimum(lo.get(p, pts.min(0)), pts.min(0))
            hi[p] = np.maximum(hi.get(p, pts.max(0)), pts.max(0))
        uv = mesh.uv_layers.new(name="UVMap")
        inner = TILE - 2 * BORDER
        for poly, c, b, p in zip(mesh.polygons, cols, bones, piece):
            color = tuple(part.colors[c])
            n = poly.normal
            ext = hi[p] - lo[p]
            face = (self.face_args is not None and face_bone is not None and part.bones[b] == face_bone and
                    color == tuple(face_color) and ext.max() > 0.15 and n.y < -0.35)
            if face:
                x0, y0 = self._face_slot()
                for li in poly.loop_indices:
                    v = co[mesh.loops[li].vertex_index]
                    px = BORDER + (v[0] + FACE_W) / (2 * FACE_W) * inner
                    py = BORDER + (FACE_Z1 - v[2]) / (FACE_Z1 - FACE_Z0) * inner
                    uv.data[li].uv = ((x0 + min(max(px, BORDER), TILE - BORDER)) / SIZE,
                                      (y0 + min(max(py, BORDER), TILE - BORDER)) / SIZE)
                continue
            x0, y0 = self._slot(self.add(color, "plain"))
            # The two axes across the face's main axis.
            axis = max(range(3), key=lambda k: abs(n[k]))
            a, bb = [k for k in range(3) if k != axis]
            span = max(ext[a], ext[bb], 1e-6)
            scale = min(PER_METRE, inner / span)
            for li in poly.loop_indices:
                v = co[mesh.loops[li].vertex_index]
                px = BORDER + (v[a] - lo[p][a]) * scale
                py = BORDER + (hi[p][bb] - v[bb]) * scale
                uv.data[li].uv = ((x0 + px) / SIZE, (y0 + py) / SIZE)
        # The atlas gives the colours now.
        while mesh.color_attributes:
            mesh.color_attributes.remove(mesh.color_attributes[0])
