"""The three maps' baked light and terrain: for each map, Blender (run
headless, Cycles on the CPU) builds the static level geometry of its
Environment template (every box that is not a rigid body) and a terrain
around the level's floor (flat where the level is played, rising into dunes,
hills or berms outside), bakes their light (sun, sky, bounce and occlusion)
into lightmaps, and writes models/<map>_level.glb:

- one node per static box, named after its path in the template
  ("House0_Walls"), holding the unit cube the engine's "cube" primitive is
  (same faces, same first UV set), with a second UV set (TEXCOORD_1) into the
  map's lightmap atlas; the template's MeshFilter names "models/<map>_level.glb#NODE"
  and keeps its transform, collider and material;
- a "Terrain" node in world space (metres, first UVs the floor texture's
  tiles, second UVs its own lightmap), drawn by the template's Terrain object;
- the lightmaps as the material's occlusionTexture with texCoord 1: RGB is the
  light, 1.0 the sun-lit white of an unshadowed face turned to the sun.

UVs are written as the engine reads them (v = 0 at the image's bottom row).
The glTF is written here (not by Blender's exporter) so the nodes hold
exactly the engine's cube.

Run alone: blender -b --factory-startup -noaudio --python tools/art/maps/maps.py -- [desert|jungle|compound ...]
(tools/art/maps/make runs it under nice with 2 threads). Deterministic: fixed
seeds and sample counts (Cycles' own seed is fixed).
"""
import json
import math
import os
import struct
import sys
import time

import bpy
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import houses  # noqa: E402

ROOT = os.environ.get("RIFLEMAN_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ATLAS = 1024      # the boxes' lightmap, texels a side
TERRAIN_MAP = 512  # the terrain's lightmap
SAMPLES = int(os.environ.get("BAKE_SAMPLES", "48"))
# The baked light is stored 1.25 times over (clipped at white): 1.0 is then
# the light of open ground under the sun, near what the real-time sun and
# ambient give the characters standing on it, and a face turned to the sun
# saturates as it does in real time.
EXPOSURE = 1.25
THREADS = int(os.environ.get("BAKE_THREADS", "2"))

MAPS = {
    "desert": dict(template="DesertEnvironment", scene="DesertMode", floor=72.0, terrain_tex="sand",
                   sky=(0.60, 0.68, 0.80), sky_strength=0.45),
    "jungle": dict(template="JungleEnvironment", scene="JungleMode", floor=72.0, terrain_tex="grass",
                   sky=(0.56, 0.64, 0.58), sky_strength=0.6),
    "compound": dict(template="CompoundEnvironment", scene="GamePlay", floor=72.0, terrain_tex="dirt",
                     sky=(0.48, 0.44, 0.62), sky_strength=0.55),
}

# The engine's unit cube: per face the normal and the axes across it (u right, v up seen from outside).
CUBE_FACES = [
    ((0, 0, -1), (1, 0, 0), (0, 1, 0)), ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((-1, 0, 0), (0, 0, -1), (0, 1, 0)), ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
]


# ------------------------------------------------------------ level data

def euler_matrix(deg):
    """The engine's rotation from Euler degrees (Z, then X, then Y)."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = np.array([[1, 0, 0], [0, cx, -sx], [0, sx, cx]])
    ry = np.array([[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]])
    rz = np.array([[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]])
    return ry @ rx @ rz


def static_boxes(template, glb):
    """(node name, 4x4 world matrix in engine space, scale) of each static cube, in template order:
    the boxes that draw the "cube" primitive or already a node of this map's glb file."""
    out = []

    def walk(o, parent, path, dynamic_parent):
        comps = o.get("components", [])
        types = [c["type"] for c in comps]
        m = np.eye(4)
        m[:3, :3] = euler_matrix(o.get("rotation", [0, 0, 0])) @ np.diag(o.get("scale", [1, 1, 1]))
        m[:3, 3] = o.get("position", [0, 0, 0])
        world = parent @ m
        name = "_".join(path + [o["name"]]) if path is not None else None
        dynamic = dynamic_parent or "Rigidbody" in types or "NavMeshDoor" in types
        mesh = [c.get("mesh") for c in comps if c["type"] == "MeshFilter"]
        boxlike = len(mesh) == 1 and (mesh[0] == "cube" or str(mesh[0]).startswith(glb + "#")) and name != "Terrain"
        if name and boxlike and "MeshRenderer" in types and not dynamic and not o["name"].startswith("River") \
                and not name.endswith("_Shell") and not cut_out(o):
            out.append((name, world, o.get("scale", [1, 1, 1])))
        for ch in o.get("children", []):
            walk(ch, world, [] if path is None else path + [o["name"]], dynamic)

    walk(template, np.eye(4), None, False)
    return out


def cut_out(o):
    """Whether an object draws a cut-out material (a camouflage net): drawn as it is, not baked."""
    return any(m.get("shader") == "Foliage" for c in o.get("components", []) if c["type"] == "MeshRenderer"
               for m in c.get("materials", []))


def shells(template, map_name):
    """(node name, 4x4 world matrix, faces) of each modelled house (houses.py: with a room or shut), in
    template order."""
    plans = dict(houses.HOUSES.get(map_name, {}).get("houses", {}))
    for o in template.get("children", []):
        if o["name"] in houses.CLOSED.get(map_name, []):
            plans[o["name"]] = houses.closed_plan(o)
    out = []
    for o in template.get("children", []):
        shell = next((c for c in o.get("children", []) if c["name"] == "Shell"), None)
        if o["name"] in plans and shell is not None:
            world = np.eye(4)
            world[:3, :3] = euler_matrix(o.get("rotation", [0, 0, 0]))
            world[:3, 3] = o.get("position", [0, 0, 0])
            out.append((o["name"] + "_Shell", world, houses.shell_faces(plans[o["name"]])))
    return out


def shell_geometry(faces, rects):
    """A shell's mesh (positions, normals, uv0, uv1, triangles in the house's space) with its faces' lightmap
    rectangles; each quad's corners bottom left, bottom right, top left, top right as the cube's."""
    pos, nor, uv0, uv1, tris = [], [], [], [], []
    for face, r in zip(faces, rects):
        for corners, uvs, places in face["quads"]:
            base = len(pos)
            for p, uv, (a, b) in zip(corners, uvs, places):
                pos.append(p)
                nor.append(face["normal"])
                uv0.append(uv)
                uv1.append((r[0] + (r[2] - r[0]) * a, r[1] + (r[3] - r[1]) * b))
            bl, br, tl, tr = base, base + 1, base + 2, base + 3
            tris += [(bl, tl, tr), (bl, tr, br)]
    return (np.array(pos, float), np.array(nor, float), np.array(uv0, float), np.array(uv1, float),
            np.array(tris, np.uint32))


def occluders(template):
    """World boxes of everything else that casts shadow: dynamic bricks, camouflage nets (their shade
    under them, as solid sheets) and the round canopies (as spheres)."""
    out = []

    def walk(o, parent):
        m = np.eye(4)
        m[:3, :3] = euler_matrix(o.get("rotation", [0, 0, 0])) @ np.diag(o.get("scale", [1, 1, 1]))
        m[:3, 3] = o.get("position", [0, 0, 0])
        world = parent @ m
        comps = o.get("components", [])
        mesh = [c.get("mesh") for c in comps if c["type"] == "MeshFilter"]
        if mesh in (["sphere"], ["cube"]) and any(c["type"] == "Rigidbody" for c in comps) or mesh == ["sphere"] \
                or mesh == ["cube"] and cut_out(o):
            out.append((mesh[0], world))
        for ch in o.get("children", []):
            walk(ch, world)

    walk(template, np.eye(4))
    return out


# ------------------------------------------------------------ terrain

def periodic_noise(rng, cells):
    return rng.random((cells, cells))


def sample_noise(lat, x, z, period):
    """Smooth value noise of a lattice laid every `period` metres."""
    n = lat.shape[0]
    gx, gz = x / period, z / period
    x0, z0 = np.floor(gx).astype(int), np.floor(gz).astype(int)
    fx, fz = gx - x0, gz - z0
    fx, fz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = lat[z0 % n, x0 % n]
    b = lat[z0 % n, (x0 + 1) % n]
    c = lat[(z0 + 1) % n, x0 % n]
    d = lat[(z0 + 1) % n, (x0 + 1) % n]
    return (a * (1 - fx) + b * fx) * (1 - fz) + (c * (1 - fx) + d * fx) * fz


def terrain_height(kind, x, z, floor, seed):
    """Height in metres around a flat square floor of half-size `floor` (0 on its edge and inside)."""
    rng = np.random.default_rng(seed)
    lats = [periodic_noise(rng, 64) for _ in range(4)]
    d = np.maximum(np.abs(x), np.abs(z)) - floor  # metres outside the floor
    ramp = np.clip(d / 40.0, 0, 1)
    ramp = ramp * ramp * (3 - 2 * ramp)
    n1 = sample_noise(lats[0], x, z, 60.0)
    n2 = sample_noise(lats[1], x, z, 25.0)
    n3 = sample_noise(lats[2], x, z, 9.0)
    if kind == "desert":
        # dunes: long crests across the wind, steep on their lee side
        w = x * 0.8 + z * 0.6 + 30 * n1
        crest = np.abs(((w / 55.0) % 1.0) * 2 - 1)
        dune = (1 - crest) ** 1.6
        h = ramp * (3 + 16 * dune * (0.5 + n2) + 3 * n3) + ramp * 10 * n1
    elif kind == "jungle":
        h = ramp * (4 + 26 * n1 ** 1.3 + 8 * n2 + 2 * n3)
    else:
        # an earth berm just outside the fence, then fields rising to low hills
        berm = np.exp(-((d - 8.0) / 4.0) ** 2) * 3.5 * (d > 0)
        h = berm + ramp * (1 + 14 * n1 ** 1.5 + 4 * n2 + 1 * n3)
    return np.where(d <= 0, 0.0, h)


def terrain_mesh(kind, floor, seed, extent=264.0, cell=6.0):
    """A grid from -extent to extent with the floor square left out: engine-space vertices,
    normals, first UVs (the floor's 4 m tiles, continuing the Ground box's top) and triangles."""
    count = int(round(2 * extent / cell))
    xs = np.linspace(-extent, extent, count + 1)
    X, Z = np.meshgrid(xs, xs)
    H = terrain_height(kind, X, Z, floor, seed)
    # normals from central differences
    gx = np.gradient(H, cell, axis=1)
    gz = np.gradient(H, cell, axis=0)
    nrm = np.stack([-gx, np.ones_like(H), -gz], axis=-1)
    nrm /= np.linalg.norm(nrm, axis=-1, keepdims=True)
    verts = np.stack([X, H, Z], axis=-1).reshape(-1, 3)
    normals = nrm.reshape(-1, 3)
    uv0 = np.stack([(X + floor) / 4.0, (Z + floor) / 4.0], axis=-1).reshape(-1, 2)
    uv1 = np.stack([(X + extent) / (2 * extent), (Z + extent) / (2 * extent)], axis=-1).reshape(-1, 2)
    tris = []
    for r in range(count):
        for c in range(count):
            cx = (xs[c] + xs[c + 1]) / 2
            cz = (xs[r] + xs[r + 1]) / 2
            if abs(cx) < floor and abs(cz) < floor:
                continue
            i0 = r * (count + 1) + c
            i1, i2, i3 = i0 + 1, i0 + count + 1, i0 + count + 2
            # clockwise seen from above in the engine's left-handed axes (as the cube's top)
            tris += [(i0, i2, i3), (i0, i3, i1)]
    return verts, normals, uv0, uv1, np.array(tris, dtype=np.uint32)


# ------------------------------------------------------------ lightmap packing

def pack_faces(boxes, size, pad=2, extra=()):
    """A rectangle of the atlas per visible face of each box (the bottom faces share one dark
    corner) and per face of each list in `extra` (the houses' shells: a list of (metres across, up)
    per shell), with a texel density that fills about half the atlas. Returns per box six
    (u0, v0, u1, v1) in 0..1, per shell one per face, and the density in texels a metre."""
    faces = []
    for si, dims in enumerate(extra):
        for fi, (w, h) in enumerate(dims):
            faces.append((("shell", si), fi, w, h))
    for bi, (_, world, scale) in enumerate(boxes):
        s = np.abs(scale)
        dims = [(s[0], s[1]), (s[0], s[1]), (s[2], s[1]), (s[2], s[1]), (s[0], s[2]), (s[0], s[2])]
        for fi, (w, h) in enumerate(dims):
            if fi != 5:
                faces.append((bi, fi, w, h))
    area = sum(w * h for _, _, w, h in faces)
    density = min(8.0, math.sqrt(0.5 * size * size / area))
    while True:
        rects = {}
        order = sorted(faces, key=lambda f: -max(2, f[3] * density))
        x = y = shelf = pad
        ok = True
        for bi, fi, w, h in order:
            pw = max(2, int(math.ceil(w * density)))
            ph = max(2, int(math.ceil(h * density)))
            if x + pw + pad > size:
                x = pad
                y += shelf + 2 * pad
                shelf = 0
            if y + ph + pad > size - 8:
                ok = False
                break
            rects[(bi, fi)] = (x, y, x + pw, y + ph)
            x += pw + 2 * pad
            shelf = max(shelf, ph)
        if ok:
            break
        density *= 0.92
    dark = (size - 6 + 0.5, size - 6 + 0.5, size - 3 - 0.5, size - 3 - 0.5)

    def uv(r):
        # half a texel in, so bilinear lookups stay on the face's own texels
        return ((r[0] + 0.5) / size, (r[1] + 0.5) / size, (r[2] - 0.5) / size, (r[3] - 0.5) / size)

    out = [[uv(rects.get((bi, fi), dark)) for fi in range(6)] for bi in range(len(boxes))]
    shell_out = [[uv(rects[(("shell", si), fi)]) for fi in range(len(dims))] for si, dims in enumerate(extra)]
    return out, shell_out, density


def cube_geometry(rects):
    """The engine's cube (positions, normals, uv0, uv1, triangles) with the faces' lightmap rectangles."""
    pos, nor, uv0, uv1, tris = [], [], [], [], []
    for fi, (n, u, v) in enumerate(CUBE_FACES):
        n, u, v = np.array(n, float), np.array(u, float), np.array(v, float)
        c = n * 0.5
        r = rects[fi]
        base = len(pos)
        for (a, b) in ((0, 0), (1, 0), (0, 1), (1, 1)):
            pos.append(c + u * (a - 0.5) + v * (b - 0.5))
            nor.append(n)
            uv0.append((a, b))
            uv1.append((r[0] + (r[2] - r[0]) * a, r[1] + (r[3] - r[1]) * b))
        bl, br, tl, tr = base, base + 1, base + 2, base + 3
        tris += [(bl, tl, tr), (bl, tr, br)]
    return np.array(pos), np.array(nor), np.array(uv0, float), np.array(uv1, float), np.array(tris, np.uint32)


# ------------------------------------------------------------ Blender scene and bake

def to_blender(p):
    """Engine (x right, y up, z forward, left-handed) to Blender (x, y forward, z up)."""
    p = np.asarray(p, float)
    return np.stack([p[..., 0], p[..., 2], p[..., 1]], axis=-1)


def blender_mesh(name, verts, tris, uv1, image, smooth=False):
    """A Blender object in world space: verts already in Blender axes, triangles in the engine's order."""
    me = bpy.data.meshes.new(name)
    # The axis swap mirrors, so the winding turns too (Blender's normals follow counter-clockwise order).
    me.from_pydata([tuple(v) for v in verts], [], [(int(t[0]), int(t[2]), int(t[1])) for t in tris])
    me.update()
    if smooth:
        me.polygons.foreach_set("use_smooth", [True] * len(me.polygons))
    layer = me.uv_layers.new(name="Lightmap")
    loops = np.zeros(len(me.loops), dtype=np.int64)
    me.loops.foreach_get("vertex_index", loops)
    layer.data.foreach_set("uv", uv1[loops].astype(np.float32).ravel())
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    if image is not None:
        mat = bpy.data.materials.new(name + "_bake")
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes.get("Principled BSDF")
        bsdf.inputs["Base Color"].default_value = (0.8, 0.8, 0.8, 1)
        node = mat.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = image
        mat.node_tree.nodes.active = node
        me.materials.append(mat)
    else:
        mat = bpy.data.materials.new(name + "_grey")
        mat.use_nodes = True
        me.materials.append(mat)
    return ob


def scene_sun(scene_name):
    scene = json.load(open(os.path.join(ROOT, "scenes", scene_name + ".scene.json")))
    sun = next(o for o in scene["objects"] if o.get("name") == "Directional Light")
    light = next(c for c in sun["components"] if c["type"] == "Light")
    col = light.get("color", "#ffffff").lstrip("#")
    colour = tuple(int(col[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    pitch, yaw, _ = sun.get("rotation", [0, 0, 0])
    p, y = math.radians(pitch), math.radians(yaw)
    forward = np.array([math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p)])
    return forward, colour, light.get("intensity", 1.0)


def setup_scene(cfg):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = SAMPLES
    sc.cycles.use_denoising = False
    sc.cycles.seed = 7
    sc.cycles.max_bounces = 3
    sc.cycles.diffuse_bounces = 2
    sc.render.threads_mode = "FIXED"
    sc.render.threads = THREADS
    forward, colour, intensity = scene_sun(cfg["scene"])
    sun = bpy.data.lights.new("Sun", "SUN")
    sun.energy = 2.6 * intensity
    sun.color = colour
    sun.angle = math.radians(1.5)
    so = bpy.data.objects.new("Sun", sun)
    sc.collection.objects.link(so)
    d = to_blender(forward)
    from mathutils import Vector
    so.rotation_euler = Vector(tuple(d)).to_track_quat("-Z", "Y").to_euler()
    world = bpy.data.worlds.new("Sky")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (*cfg["sky"], 1)
    bg.inputs[1].default_value = cfg["sky_strength"]
    sc.world = world
    sc.render.bake.use_pass_color = False
    sc.render.bake.use_pass_direct = True
    sc.render.bake.use_pass_indirect = True
    sc.render.bake.margin = 2
    return forward


ROOM_LIGHT = 4.0  # watts a square metre of room floor: a room a little darker than the shade outside


def room_lamp(name, world, plan):
    """A soft light under a room's ceiling, facing down, so a room reads in the day (its windows alone
    leave it near black): an area light half the room's size."""
    w, h, d = plan["size"]
    inner = (w - 2 * houses.WALL, d - 2 * houses.WALL)
    lamp = bpy.data.lights.new(name + "_lamp", "AREA")
    lamp.shape = "RECTANGLE"
    lamp.size, lamp.size_y = inner[0] * 0.5, inner[1] * 0.5
    lamp.energy = ROOM_LIGHT * inner[0] * inner[1]
    ob = bpy.data.objects.new(name + "_lamp", lamp)
    bpy.context.scene.collection.objects.link(ob)
    centre = world[:3, :3] @ np.array([0, houses.ceiling(h) - 0.05, 0]) + world[:3, 3]
    ob.location = tuple(to_blender(centre))  # an area light faces down (-Z) unturned


def bake(obs, image):
    bpy.ops.object.select_all(action="DESELECT")
    for ob in obs:
        ob.select_set(True)
    bpy.context.view_layer.objects.active = obs[0]
    bpy.ops.object.bake(type="DIFFUSE")
    return np.array(image.pixels[:], dtype=np.float64).reshape(image.size[1], image.size[0], 4)


def exposed(a8):
    """The stored light times EXPOSURE, on 8-bit values (so a stored map can be re-exposed exactly)."""
    return np.clip(np.rint(a8.astype(np.float64) * EXPOSURE), 0, 255).astype(np.uint8)


def png_bytes(rgb_bottom_up):
    """8-bit RGB PNG of a float image whose first row is the bottom (as Blender keeps it), exposed."""
    a = exposed(np.clip(np.rint(rgb_bottom_up[::-1, :, :3] * 255.0), 0, 255).astype(np.uint8))
    return encode_png(a)


def encode_png(a):
    """8-bit RGB PNG, every row with the Up filter."""
    import zlib
    h, w, _ = a.shape
    up = a.astype(np.int16)
    up[1:] -= a[:-1].astype(np.int16)
    rows = (up & 0xFF).astype(np.uint8).reshape(h, w * 3)
    raw = np.concatenate([np.full((h, 1), 2, np.uint8), rows], axis=1).tobytes()

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ------------------------------------------------------------ glTF writer

class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.j = {"asset": {"version": "2.0", "generator": "rifleman tools/art/maps"}, "scene": 0,
                  "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "accessors": [], "bufferViews": [],
                  "materials": [], "images": [], "textures": [], "samplers": [{"magFilter": 9729, "minFilter": 9729,
                                                                                 "wrapS": 33071, "wrapT": 33071}]}

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin += data
        self.j["bufferViews"].append(v)
        return len(self.j["bufferViews"]) - 1

    def accessor(self, arr, kind, minmax=False):
        if kind == "SCALAR":
            data = np.ascontiguousarray(arr, dtype=np.uint32)
            acc = {"bufferView": self.view(data.tobytes(), 34963), "componentType": 5125, "count": int(data.size),
                   "type": "SCALAR"}
        else:
            data = np.ascontiguousarray(arr, dtype=np.float32)
            acc = {"bufferView": self.view(data.tobytes(), 34962), "componentType": 5126, "count": int(data.shape[0]),
                   "type": kind}
            if minmax:
                acc["min"] = [float(v) for v in data.min(axis=0)]
                acc["max"] = [float(v) for v in data.max(axis=0)]
        self.j["accessors"].append(acc)
        return len(self.j["accessors"]) - 1

    def lightmap_material(self, name, png):
        img = self.view(png)
        self.j["images"].append({"bufferView": img, "mimeType": "image/png", "name": name})
        self.j["textures"].append({"source": len(self.j["images"]) - 1, "sampler": 0})
        self.j["materials"].append({"name": name, "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                    "metallicFactor": 0, "roughnessFactor": 1},
                                    "occlusionTexture": {"index": len(self.j["textures"]) - 1, "texCoord": 1}})
        return len(self.j["materials"]) - 1

    def mesh_node(self, name, pos, nor, uv0, uv1, tris, material):
        """Engine-space geometry, written as glTF (X mirrored, winding turned) so the engine's loader gets it back."""
        p = pos * np.array([-1, 1, 1])
        n = nor * np.array([-1, 1, 1])
        t = tris[:, [0, 2, 1]]
        prim = {"attributes": {"POSITION": self.accessor(p, "VEC3", True), "NORMAL": self.accessor(n, "VEC3"),
                               "TEXCOORD_0": self.accessor(uv0, "VEC2"), "TEXCOORD_1": self.accessor(uv1, "VEC2")},
                "indices": self.accessor(t.ravel(), "SCALAR"), "material": material}
        self.j["meshes"].append({"name": name, "primitives": [prim]})
        self.j["nodes"].append({"name": name, "mesh": len(self.j["meshes"]) - 1})
        self.j["scenes"][0]["nodes"].append(len(self.j["nodes"]) - 1)

    def write(self, path):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.j["buffers"] = [{"byteLength": len(self.bin)}]
        js = json.dumps(self.j, separators=(",", ":"), sort_keys=True).encode()
        while len(js) % 4:
            js += b" "
        total = 12 + 8 + len(js) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<4sII", b"glTF", 2, total))
            f.write(struct.pack("<I4s", len(js), b"JSON") + js)
            f.write(struct.pack("<I4s", len(self.bin), b"BIN\0") + bytes(self.bin))


# ------------------------------------------------------------ one map

def build_map(name, cfg):
    t0 = time.time()
    template = json.load(open(os.path.join(ROOT, "scenes", "templates", cfg["template"] + ".template.json")))
    boxes = static_boxes(template, f"models/{name}_level.glb")
    rooms = shells(template, name)
    rects, shell_rects, density = pack_faces(boxes, ATLAS, extra=[[f["size"] for f in faces] for _, _, faces in rooms])
    forward = setup_scene(cfg)

    atlas = bpy.data.images.new(name + "_atlas", ATLAS, ATLAS, float_buffer=True)
    tmap = bpy.data.images.new(name + "_terrain", TERRAIN_MAP, TERRAIN_MAP, float_buffer=True)
    geo = []
    box_obs = []
    for (bname, world, _), r in zip(boxes, rects):
        pos, nor, uv0, uv1, tris = cube_geometry(r)
        wpos = (world[:3, :3] @ pos.T).T + world[:3, 3]
        box_obs.append(blender_mesh(bname, to_blender(wpos), tris, uv1, atlas))
        geo.append((bname, pos, nor, uv0, uv1, tris))
    for (sname, world, faces), r in zip(rooms, shell_rects):
        pos, nor, uv0, uv1, tris = shell_geometry(faces, r)
        wpos = (world[:3, :3] @ pos.T).T + world[:3, 3]
        box_obs.append(blender_mesh(sname, to_blender(wpos), tris, uv1, atlas))
        geo.append((sname, pos, nor, uv0, uv1, tris))
        room = houses.HOUSES[name]["houses"].get(sname[:-len("_Shell")])
        if room is not None:
            room_lamp(sname, world, room)
    tv, tn, tuv0, tuv1, ttris = terrain_mesh(name, cfg["floor"], seed=500 + len(name))
    terrain_ob = blender_mesh("Terrain", to_blender(tv), ttris, tuv1, tmap, smooth=True)
    # what else casts shadow: the bricks of the C4 walls and round canopies
    for kind, world in occluders(template):
        if kind == "cube":
            pos, _, _, uv1, tris = cube_geometry([(0, 0, 0, 0)] * 6)
            blender_mesh("occluder", to_blender((world[:3, :3] @ pos.T).T + world[:3, 3]), tris, uv1, None)
        else:
            bpy.ops.mesh.primitive_uv_sphere_add(segments=16, ring_count=8, radius=0.5)
            ob = bpy.context.active_object
            m = world.copy()
            ob.location = tuple(to_blender(m[:3, 3]))
            sx, sy, sz = np.linalg.norm(m[:3, :3], axis=0)
            ob.scale = (sx, sz, sy)
    # a reference face turned to the sun, far from everything: its light is 1.0
    ref_c = -forward * 0 + np.array([0, 400, 0])
    u = np.cross(forward, [0, 1, 0]) if abs(forward[1]) < 0.99 else np.array([1, 0, 0])
    u = u / np.linalg.norm(u)
    v = np.cross(u, forward)
    quad = np.array([ref_c - u - v, ref_c + u - v, ref_c - u + v, ref_c + u + v])
    ref_img = bpy.data.images.new("ref", 8, 8, float_buffer=True)
    qt = np.array([(0, 2, 3), (0, 3, 1)], np.uint32)
    # engine-clockwise seen from the sun's side: the face looks back along -forward
    if np.dot(np.cross(quad[2] - quad[0], quad[3] - quad[0]), -forward) < 0:
        qt = qt[:, [0, 2, 1]]
    ref_ob = blender_mesh("reference", to_blender(quad), qt, np.array([(0, 0), (1, 0), (0, 1), (1, 1)], float), ref_img)
    ref = bake([ref_ob], ref_img)[:, :, :3].mean(axis=(0, 1)).max()
    t1 = time.time()
    lm = bake(box_obs, atlas)
    t2 = time.time()
    tl = bake([terrain_ob], tmap)
    t3 = time.time()
    scale = 1.0 / max(ref, 1e-6)
    glb = Glb()
    mat_boxes = glb.lightmap_material(name + "_level_lightmap", png_bytes(lm * scale))
    mat_terrain = glb.lightmap_material(name + "_terrain_lightmap", png_bytes(tl * scale))
    for bname, pos, nor, uv0, uv1, tris in geo:
        glb.mesh_node(bname, pos, nor, uv0, uv1, tris, mat_boxes)
    glb.mesh_node("Terrain", tv, tn, tuv0, tuv1, ttris, mat_terrain)
    out = os.path.join(ROOT, "assets", "models", name + "_level.glb")
    glb.write(out)
    print(f"maps: {name}: {len(boxes)} boxes, {len(rooms)} modelled houses, {density:.2f} texels/m, terrain {len(ttris)} triangles, "
          f"reference {ref:.3f}; bake {t2 - t1:.0f} s + {t3 - t2:.0f} s at {SAMPLES} samples, "
          f"{THREADS} threads; {time.time() - t0:.0f} s in all -> {os.path.relpath(out, ROOT)}")


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for name in argv or list(MAPS):
        build_map(name, MAPS[name])


main()
