#!/usr/bin/env python3
"""The houses a player can enter: a room behind a door, windows to shoot from,
a ceiling, on the ground floor of a house of each map's Environment template.

One table (HOUSES) gives each house's outer size and its openings. From it:

- `python3 tools/art/maps/houses.py` writes the houses into the templates: the
  house's "Shell" (the drawn mesh, models/<map>_level.glb#<House>_Shell, in the
  map's trim-sheet material) and under it the walls, the parts below the
  windows and above the openings, and the ceiling as collider boxes with the
  map's `Surface` (the navigation mesh is built from them when a level loads);
  the house's other parts (roof, parapet) stay as they are;
- maps.py (`shell_faces`) builds the Shell mesh from the same boxes, every face
  cut into cells laid onto the trim sheet's strips (tools/art/trimsheet.py):
  outside walls with a plinth at the foot and a cornice under the top, rooms in
  the interior strip, a floor, and frames round every door and window (thin
  boxes standing 5 cm out of the wall, without colliders).

Engine axes (x right, y up, z forward), metres, in the house's own space (its
origin on the ground at the middle of its footprint). Sides: "N" the +z wall,
"S" -z, "E" +x, "W" -x; an opening's offset runs along its side (x on N and S,
z on E and W). Plain Python, no Blender; rerun after changing the table, then
maps.py to rebake.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import trimsheet as ts  # noqa: E402

ROOT = os.environ.get("RIFLEMAN_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

WALL = 0.4          # wall thickness
DOOR = (2.0, 2.4)   # width, height
WINDOW = (1.2, 1.1, 2.1)  # width, sill, top
CEILING = 3.2       # the rooms' height, at most (a low house's: 0.8 m under its top)
FRAME = 0.12        # frames' width
FRAME_OUT = 0.05    # how far frames stand out of the wall
SILL_OUT = 0.08     # how far a window sill stands out

HOUSES = {
    "desert": {"template": "DesertEnvironment", "surface": "stone", "houses": {
        "House10": dict(size=(10, 8, 10), doors=[("E", 0.0)], windows=[("N", -2.2), ("N", 2.2), ("S", 0.0), ("W", 0.0), ("E", 3.2)]),
        "House9": dict(size=(14, 5, 10), doors=[("N", -3.0)], windows=[("N", 2.0), ("N", 5.0), ("E", 0.0), ("W", 0.0), ("S", -3.0), ("S", 3.0)]),
    }},
    "jungle": {"template": "JungleEnvironment", "surface": "wood", "houses": {
        "Hut4": dict(size=(10, 4, 8), doors=[("N", 2.5)], windows=[("N", -2.5), ("E", 0.0), ("W", 0.0), ("S", -2.0), ("S", 2.0)]),
        "Hut3": dict(size=(10, 5, 8), doors=[("N", -2.5)], windows=[("N", 2.5), ("E", 0.0), ("W", 0.0), ("S", 0.0)]),
    }},
    "compound": {"template": "CompoundEnvironment", "surface": "stone", "houses": {
        "Block2": dict(size=(16, 6, 12), doors=[("N", 4.5), ("E", 0.0)], windows=[("N", -4.5), ("N", 0.0), ("S", -5.0), ("S", 0.0), ("S", 5.0), ("W", -2.5), ("W", 2.5)]),
        "Block3": dict(size=(16, 8, 12), doors=[("N", -4.5)], windows=[("N", 0.0), ("N", 4.5), ("E", -2.5), ("E", 2.5), ("S", -4.0), ("S", 4.0)]),
    }},
}


# The houses without a room: the rest of each map's houses, still one solid box each for the colliders and
# the navigation mesh, drawn as a modelled shell: shut doors and shutters in frames on the trim sheet.
CLOSED = {
    "desert": ["House0", "House1", "House2", "House3", "House4", "House5", "House6", "House7", "House8"],
    "jungle": ["Hut0", "Hut1", "Hut2"],
    "compound": ["Block0", "Block1", "Block4", "Block5"],
}
STOREY = 3.2
PANEL_OUT = 0.03    # how far shut doors and shutters stand out of the wall


def closed_plan(house):
    """A shut house's size (its Walls box) and openings: a door in the middle of the side facing the map's
    centre, and windows along every side on every storey."""
    walls = next(c for c in house["children"] if c["name"] == "Walls")
    w, h, d = walls["scale"]
    px, _, pz = house.get("position", [0, 0, 0])
    front = max((("E", -px), ("W", px), ("N", -pz), ("S", pz)), key=lambda f: f[1])[0]
    ops = [(front, 0.0, DOOR[0], 0.0, DOOR[1], "door")]
    storeys = [k * STOREY for k in range(2) if k * STOREY + WINDOW[2] + 0.6 <= h]  # two at most: the budget
    for side in "NSEW":
        length = w if side in "NS" else d
        n = max(1, int((length - 1.5) // 4.5))
        for base in storeys:
            for i in range(n):
                c = -length / 2 + length * (i + 0.5) / n
                if side == front and base == 0 and abs(c) < DOOR[0] / 2 + WINDOW[0] / 2 + 0.4:
                    continue
                ops.append((side, c, WINDOW[0], base + WINDOW[1], base + WINDOW[2], "window"))
    return {"size": (w, h, d), "openings": ops, "closed": True}


def ceiling(h):
    return min(CEILING, h - 0.8)


# ------------------------------------------------------------ boxes

def openings(plan):
    """(side, centre, width, bottom, top, kind) of each door and window."""
    if "openings" in plan:
        return plan["openings"]
    out = [(s, c, DOOR[0], 0.0, DOOR[1], "door") for s, c in plan.get("doors", [])]
    out += [(s, c, WINDOW[0], WINDOW[1], WINDOW[2], "window") for s, c in plan.get("windows", [])]
    return out


def side_frame(side, w, d):
    """For a side: the axis its offset runs on, the across axis, the outer face's coordinate and outward sign,
    and the span of its wall along the side (N and S walls run the full width, E and W between them)."""
    if side in ("N", "S"):
        sign = 1 if side == "N" else -1
        return 0, 2, sign * d / 2, sign, (-w / 2, w / 2)
    sign = 1 if side == "E" else -1
    return 2, 0, sign * w / 2, sign, (-d / 2 + WALL, d / 2 - WALL)


def box_from(along_axis, across_axis, a0, a1, y0, y1, c0, c1):
    lo, hi = [0.0] * 3, [0.0] * 3
    lo[along_axis], hi[along_axis] = a0, a1
    lo[1], hi[1] = y0, y1
    lo[across_axis], hi[across_axis] = min(c0, c1), max(c0, c1)
    return tuple(lo), tuple(hi)


def collider_boxes(plan):
    """(name, lo, hi) of every collider: wall runs, the parts below windows and above openings, the ceiling."""
    w, h, d = plan["size"]
    ops = openings(plan)
    out = []
    for side in "NSEW":
        along, across, face, sign, (s0, s1) = side_frame(side, w, d)
        c0, c1 = face, face - sign * WALL
        mine = sorted((o for o in ops if o[0] == side), key=lambda o: o[1])
        x = s0
        n = 0
        for _, c, ow, bottom, top, kind in mine:
            a, b = c - ow / 2, c + ow / 2
            if a - x > 1e-6:
                out.append((f"Wall{side}{n}", *box_from(along, across, x, a, 0, h, c0, c1)))
            if bottom > 0:
                out.append((f"Sill{side}{n}", *box_from(along, across, a, b, 0, bottom, c0, c1)))
            out.append((f"Head{side}{n}", *box_from(along, across, a, b, top, h, c0, c1)))
            x = b
            n += 1
        if s1 - x > 1e-6:
            out.append((f"Wall{side}{n}", *box_from(along, across, x, s1, 0, h, c0, c1)))
    out.append(("Ceiling", (-w / 2 + WALL, ceiling(h), -d / 2 + WALL), (w / 2 - WALL, h, d / 2 - WALL)))
    return out


def frame_boxes(plan):
    """(side, lo, hi) of the frames: two jambs and a head round each opening, and a sill under each window."""
    w, h, d = plan["size"]
    out = []
    for side, c, ow, bottom, top, kind in openings(plan):
        along, across, face, sign, _ = side_frame(side, w, d)
        c0, c1 = face, face + sign * FRAME_OUT
        a, b = c - ow / 2, c + ow / 2
        out.append((side, *box_from(along, across, a - FRAME, a, bottom, top, c0, c1)))
        out.append((side, *box_from(along, across, b, b + FRAME, bottom, top, c0, c1)))
        out.append((side, *box_from(along, across, a - FRAME, b + FRAME, top, top + FRAME, c0, c1)))
        if kind == "window":
            out.append((side, *box_from(along, across, a - FRAME, b + FRAME, bottom - 0.06, bottom, c0, face + sign * SILL_OUT)))
    return out


# ------------------------------------------------------------ the mesh

# The engine's unit cube's faces: normal, u and v axes (as maps.py's CUBE_FACES).
CUBE_FACES = [
    ((0, 0, -1), (1, 0, 0), (0, 1, 0)), ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((-1, 0, 0), (0, 0, -1), (0, 1, 0)), ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
]
EPS = 1e-6


def axis_of(vec):
    k = next(i for i in range(3) if vec[i] != 0)
    return k, vec[k]


def covered(lo, hi, k, sg, others):
    """Whether another box lies flat against this face and covers all of it."""
    plane = hi[k] if sg > 0 else lo[k]
    rest = [i for i in range(3) if i != k]
    for olo, ohi in others:
        touching = abs((olo[k] if sg > 0 else ohi[k]) - plane) < EPS
        if touching and all(olo[i] <= lo[i] + EPS and ohi[i] >= hi[i] - EPS for i in rest):
            return True
    return False


def cuts(t0, t1, step):
    """t0, the multiples of step between, t1."""
    out = [t0]
    m = math.floor(t0 / step + EPS) + 1
    while m * step < t1 - EPS:
        out.append(m * step)
        m += 1
    return out + [t1]


def strip_v(kind, t, ta, tb):
    """v on the sheet of a point t across a cell [ta, tb] of a strip."""
    v0, v1, rep = ts.STRIPS[kind]
    if rep is None:
        return v0 + (v1 - v0) * (t - ta) / (tb - ta)
    k = math.floor((ta + tb) / 2 / rep)
    return v0 + (v1 - v0) * (t - k * rep) / rep


def face_cells(kind, s0, s1, t0, t1, h, stretch=None):
    """Cells (s0, s1, t0, t1, strip, stretch span) of a face's rectangle.
    Outside walls cut at the plinth and the cornice; tiling strips every sheet width and repeat."""
    out = []
    if kind == "outside":
        bands = []
        for a, b, k in ((0.0, ts.PLINTH, "plinth"), (ts.PLINTH, h - ts.CORNICE, "wall"), (h - ts.CORNICE, h, "cornice")):
            lo_, hi_ = max(a, t0), min(b, t1)
            if hi_ - lo_ > EPS:
                bands.append((lo_, hi_, k, (a, b)))
    else:
        bands = [(t0, t1, kind, stretch or (t0, t1))]
    for ta, tb, k, span in bands:
        rep = ts.STRIPS[k][2]
        tcuts = cuts(ta, tb, rep) if rep else [ta, tb]
        scuts = cuts(s0, s1, ts.METRES)
        for ta_, tb_ in zip(tcuts[:-1], tcuts[1:]):
            for sa, sb in zip(scuts[:-1], scuts[1:]):
                out.append((sa, sb, ta_, tb_, k, span))
    return out


def shell_faces(plan):
    """The Shell mesh's faces, each {"normal", "size" (metres across, up: its lightmap rectangle), "quads"}:
    a quad is four corners (bottom left, bottom right, top left, top right seen from outside), their sheet
    UVs and their places in the face (0..1 across and up, for the lightmap)."""
    w, h, d = plan["size"]
    closed = plan.get("closed", False)
    walls = [((-w / 2, 0.0, -d / 2), (w / 2, h, d / 2))] if closed else [(lo, hi) for _, lo, hi in collider_boxes(plan)]
    frames = frame_boxes(plan)
    inner = ((-w / 2 + WALL, 0.0, -d / 2 + WALL), (w / 2 - WALL, 0.02, d / 2 - WALL))
    faces = []

    def add(lo, hi, fi, kind, stretch=None, top=None):
        n, u, v = CUBE_FACES[fi]
        k, sg = axis_of(n)
        ku, su = axis_of(u)
        kv, sv = axis_of(v)
        plane = hi[k] if sg > 0 else lo[k]
        s0, s1 = sorted((lo[ku] * su, hi[ku] * su))
        t0, t1 = sorted((lo[kv] * sv, hi[kv] * sv))
        if top is not None:
            t1 = min(t1, top)
        rotate = kind == "frame" and (t1 - t0) > (s1 - s0)

        def point(s, t):
            p = [0.0] * 3
            p[k], p[ku], p[kv] = plane, s * su, t * sv
            return tuple(p)

        quads = []
        if rotate:
            # a standing frame: its length runs along the sheet's strip
            for ta, tb in zip(cuts(t0, t1, ts.METRES)[:-1], cuts(t0, t1, ts.METRES)[1:]):
                base = math.floor((ta + tb) / 2 / ts.METRES) * ts.METRES
                uv = [((t - base) / ts.METRES, strip_v("frame", s, s0, s1)) for s, t in ((s0, ta), (s1, ta), (s0, tb), (s1, tb))]
                quads.append(([point(s0, ta), point(s1, ta), point(s0, tb), point(s1, tb)], uv,
                              [((s - s0) / (s1 - s0), (t - t0) / (t1 - t0)) for s, t in ((s0, ta), (s1, ta), (s0, tb), (s1, tb))]))
        else:
            for sa, sb, ta, tb, strip, span in face_cells(kind, s0, s1, t0, t1, h, stretch=stretch):
                base = math.floor((sa + sb) / 2 / ts.METRES) * ts.METRES
                corners = ((sa, ta), (sb, ta), (sa, tb), (sb, tb))
                uv = [((s - base) / ts.METRES, strip_v(strip, t, *(span if ts.STRIPS[strip][2] is None else (ta, tb))))
                      for s, t in corners]
                quads.append(([point(s, t) for s, t in corners], uv,
                              [((s - s0) / (s1 - s0), (t - t0) / (t1 - t0)) for s, t in corners]))
        faces.append({"normal": n, "size": (s1 - s0, t1 - t0), "quads": quads})

    for lo, hi in walls:
        others = [b for b in walls if b != (lo, hi)]
        for fi, (n, _, _) in enumerate(CUBE_FACES):
            k, sg = axis_of(n)
            plane = hi[k] if sg > 0 else lo[k]
            if k == 1 and (plane < EPS or plane > h - EPS):
                continue  # on the ground, or under the roof
            if covered(lo, hi, k, sg, others):
                continue
            if k == 1:
                kind = "frame" if sg > 0 else "interior"  # window sills' tops; the ceiling and the lintels' undersides
            else:
                half = (w / 2) if k == 0 else (d / 2)
                if abs(plane * sg - half) < EPS:
                    add(lo, hi, fi, "outside")
                elif lo[1] < ceiling(h) - EPS:
                    add(lo, hi, fi, "interior", top=ceiling(h))  # the rest is inside the ceiling's block
                continue
            add(lo, hi, fi, kind)
    for side, lo, hi in frames:
        _, across, _, sign, _ = side_frame(side, w, d)
        for fi, (n, _, _) in enumerate(CUBE_FACES):
            k, sg = axis_of(n)
            plane = hi[k] if sg > 0 else lo[k]
            # the front, and a head's underside and a sill's top; the ends (5 cm by 12) are left out
            if (k == across and sg == sign) or (k == 1 and hi[1] - lo[1] <= FRAME + EPS and plane > EPS):
                add(lo, hi, fi, "frame")
    if not closed:
        add(*inner, 4, "floor")
        return faces
    for side, c, ow, bottom, top, kind in openings(plan):
        # the shut door or shutter, boards standing out of the wall inside its frame
        along, across, face, sign, _ = side_frame(side, w, d)
        lo, hi = box_from(along, across, c - ow / 2, c + ow / 2, bottom, top, face, face + sign * PANEL_OUT)
        for fi, (n, _, _) in enumerate(CUBE_FACES):
            k, sg = axis_of(n)
            if k == across and sg == sign:
                add(lo, hi, fi, "panel")
    return faces


# ------------------------------------------------------------ the templates

def collider_object(name, lo, hi, surface):
    centre = [round((a + b) / 2, 4) for a, b in zip(lo, hi)]
    size = [round(b - a, 4) for a, b in zip(lo, hi)]
    return {"name": name, "position": centre, "scale": size,
            "components": [{"type": "BoxCollider"}, {"type": "Surface", "kind": surface}]}


def shell_object(map_name, house, plan, surface):
    """The drawn shell, with a room's colliders under it (none for a shut house: plan None)."""
    shell = {"name": "Shell", "components": [
        {"type": "MeshFilter", "mesh": f"models/{map_name}_level.glb#{house}_Shell"},
        {"type": "MeshRenderer", "materials": [{"name": "Trim", "color": "#ffffff", "textures": {
            "_MainTex": {"texture": f"textures/world/trim_{map_name}.png", "scale": [1, 1]}}}]}]}
    if plan is not None:
        shell["children"] = [collider_object(n, lo, hi, surface) for n, lo, hi in collider_boxes(plan)]
    return shell


def write_templates():
    for map_name, cfg in HOUSES.items():
        path = os.path.join(ROOT, "scenes", "templates", cfg["template"] + ".template.json")
        with open(path) as f:
            template = json.load(f)
        for house, plan in cfg["houses"].items():
            obj = next(o for o in template["children"] if o["name"] == house)
            kept = [c for c in obj.get("children", []) if c["name"] not in ("Walls", "Shell")]
            obj["children"] = [shell_object(map_name, house, plan, cfg["surface"])] + kept
        for house in CLOSED[map_name]:
            # the solid box keeps its collider and surface; the shell draws it
            obj = next(o for o in template["children"] if o["name"] == house)
            walls = next(c for c in obj["children"] if c["name"] == "Walls")
            walls["components"] = [c for c in walls["components"] if c["type"] not in ("MeshFilter", "MeshRenderer")]
            obj["children"] = [shell_object(map_name, house, None, cfg["surface"])] + \
                [c for c in obj["children"] if c["name"] != "Shell"]
        with open(path, "w") as f:
            f.write(json.dumps(template, indent=1) + "\n")
        print(f"houses: {map_name}: {', '.join(cfg['houses'])} -> {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    write_templates()
