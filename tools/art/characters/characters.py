"""The soldiers: the rifleman in the three maps' colours, the paratrooper
with his parachute and the partner. Each is one skinned mesh ("Body") on a
20-joint skeleton (Hips, Spine, Chest, Neck, Head, Shoulder/UpperArm/
LowerArm/Hand .L/.R, UpperLeg/LowerLeg/Foot .L/.R) built of
low-poly parts, each bound to its bone and coloured from the model's one
512x512 atlas (atlas.py: a tile per colour painted as cloth, camouflage,
webbing, helmet, leather or skin, and the face), with the clips the game plays:
Idle, Walk, Run, Aim, Fire, Reload, Hit, DeathBack, DeathForward, Crouch,
Descent and Land. The rest pose holds a rifle at low ready, so a gun hung
on the right hand sits in the hands.

Run alone: blender -b -P tools/art/characters/characters.py -- VARIANT OUT.glb
(VARIANT: desert, jungle, compound, paratrooper, partner). `make` beside it
writes every variant into assets/models/.
"""

import os
import sys
import tempfile

import bpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atlas  # noqa: E402
import blendkit as bk  # noqa: E402

H = bk.hex_color

PALETTES = {
    # shirt, trousers, webbing/vest, helmet, boots, gloves
    "desert": dict(shirt=H(0xB49C72), trousers=H(0x6B6A45), vest=H(0x3E3A2C), helmet=H(0x8C8456), boots=H(0x4A3B2A),
                   gloves=H(0x3A3326), headgear="helmet"),
    "jungle": dict(shirt=H(0x3F5234), trousers=H(0x35442B), vest=H(0x1E1F1C), helmet=H(0x2F3B26), boots=H(0x1C1A17),
                   gloves=H(0x1E1F1C), headgear="helmet"),
    "compound": dict(shirt=H(0x7A7C80), trousers=H(0x55585C), vest=H(0x222326), helmet=H(0x1B1C1E), boots=H(0x151515),
                     gloves=H(0x1B1C1E), headgear="helmet"),
    "paratrooper": dict(shirt=H(0x6E6A48), trousers=H(0x5A5A3C), vest=H(0x33301F), helmet=H(0x4E4C34), boots=H(0x2A241C),
                        gloves=H(0x2A241C), headgear="helmet"),
    # The partner wears what no enemy wears: a blue-grey shirt and a tan cap.
    "partner": dict(shirt=H(0x5E7286), trousers=H(0x4A4E44), vest=H(0x5C5040), helmet=H(0xB8976A), boots=H(0x3B2E22),
                    gloves=H(0xB07F5A), headgear="cap"),
}
SKIN = {"partner": H(0xB07F5A)}
DEFAULT_SKIN = H(0xC8A27A)
DARK = H(0x1A1A1A)
HAIR = H(0x3A2A1E)
LIPS = H(0x8A5444)
CANOPY = H(0xB8B08C)
CANOPY_STRIPE = H(0x7C7656)

BONES = [
    ("Hips", None, (0, 0, 0.95), (0, 0, 1.05)),
    ("Spine", "Hips", (0, 0, 1.05), (0, 0, 1.25)),
    ("Chest", "Spine", (0, 0, 1.25), (0, 0, 1.45)),
    ("Neck", "Chest", (0, 0, 1.47), (0, 0, 1.56)),
    ("Head", "Neck", (0, 0, 1.56), (0, 0, 1.80)),
    ("Shoulder.R", "Chest", (-0.06, 0, 1.42), (-0.19, 0, 1.42)),
    ("UpperArm.R", "Shoulder.R", (-0.20, 0, 1.40), (-0.22, -0.12, 1.15)),
    ("LowerArm.R", "UpperArm.R", (-0.22, -0.12, 1.15), (-0.09, -0.33, 1.19)),
    ("Hand.R", "LowerArm.R", (-0.09, -0.33, 1.19), (-0.08, -0.42, 1.19)),
    ("Shoulder.L", "Chest", (0.06, 0, 1.42), (0.19, 0, 1.42)),
    ("UpperArm.L", "Shoulder.L", (0.20, 0, 1.40), (0.17, -0.20, 1.17)),
    ("LowerArm.L", "UpperArm.L", (0.17, -0.20, 1.17), (-0.03, -0.55, 1.19)),
    ("Hand.L", "LowerArm.L", (-0.03, -0.55, 1.19), (-0.05, -0.64, 1.19)),
    ("UpperLeg.R", "Hips", (-0.10, 0, 0.93), (-0.11, -0.01, 0.50)),
    ("LowerLeg.R", "UpperLeg.R", (-0.11, -0.01, 0.50), (-0.11, 0.01, 0.09)),
    ("Foot.R", "LowerLeg.R", (-0.11, 0.01, 0.09), (-0.11, -0.14, 0.03)),
    ("UpperLeg.L", "Hips", (0.10, 0, 0.93), (0.11, -0.01, 0.50)),
    ("LowerLeg.L", "UpperLeg.L", (0.11, -0.01, 0.50), (0.11, 0.01, 0.09)),
    ("Foot.L", "LowerLeg.L", (0.11, 0.01, 0.09), (0.11, -0.14, 0.03)),
]
BONE_AT = {b[0]: (b[2], b[3]) for b in BONES}


def build_body(p, variant, pal):
    skin = SKIN.get(variant, DEFAULT_SKIN)
    seg = 12
    # Pelvis, belt and pouches.
    p.box((0, 0, 0.95), (0.34, 0.22, 0.20), pal["trousers"], "Hips")
    p.box((0, 0, 1.04), (0.37, 0.25, 0.05), pal["vest"], "Hips")
    for x in (-0.12, 0.0, 0.12):
        p.box((x, -0.135, 1.02), (0.08, 0.05, 0.08), pal["vest"], "Hips")
    p.box((0.19, 0.02, 0.99), (0.05, 0.12, 0.1), pal["vest"], "Hips")
    # Torso, vest, straps, magazine pouches.
    p.tube((0, 0, 1.03), (0, 0, 1.27), 0.165, 0.185, pal["shirt"], "Spine", seg, squash=0.68)
    p.tube((0, 0, 1.25), (0, 0, 1.47), 0.19, 0.165, pal["shirt"], "Chest", seg, squash=0.68)
    p.box((0, 0, 1.31), (0.36, 0.27, 0.24), pal["vest"], "Chest")
    for x in (-0.11, 0.0, 0.11):
        p.box((x, -0.15, 1.29), (0.085, 0.05, 0.12), pal["vest"], "Chest")
        p.box((x, -0.176, 1.335), (0.07, 0.004, 0.02), pal["trousers"], "Chest")
    for x in (-0.12, 0.12):
        p.box((x, 0, 1.45), (0.065, 0.3, 0.035), pal["vest"], "Chest")
    p.box((0, 0.15, 1.32), (0.26, 0.06, 0.2), pal["vest"], "Chest")  # back pack
    # Neck and head.
    p.tube((0, 0, 1.45), (0, 0, 1.58), 0.06, 0.055, skin, "Neck", 8)
    p.ball((0, -0.005, 1.665), 0.115, skin, "Head", segments=14, rings=10, scale=(0.92, 1.0, 1.13))
    for x in (-0.042, 0.042):
        p.box((x, -0.108, 1.68), (0.034, 0.012, 0.016), H(0xF0EDE4), "Head")
        p.box((x, -0.114, 1.68), (0.016, 0.006, 0.016), DARK, "Head")
        p.box((x, -0.108, 1.703), (0.05, 0.014, 0.012), HAIR, "Head")
        p.box((x * 2.62, 0, 1.665), (0.02, 0.04, 0.055), skin, "Head")
    p.box((0, -0.122, 1.652), (0.026, 0.04, 0.05), skin, "Head", rot=(12, 0, 0))
    p.box((0, -0.109, 1.612), (0.05, 0.012, 0.012), LIPS, "Head")
    if pal["headgear"] == "helmet":
        p.ball((0, 0, 1.70), 0.142, pal["helmet"], "Head", segments=14, rings=10, scale=(1.0, 1.08, 0.85), top_only=True)
        p.tube((0, 0, 1.685), (0, 0, 1.705), 0.150, 0.147, pal["helmet"], "Head", 14, squash=1.08)
        for x in (-0.1, 0.1):
            p.box((x, -0.02, 1.62), (0.012, 0.012, 0.1), pal["vest"], "Head")
    else:
        p.ball((0, 0, 1.715), 0.123, pal["helmet"], "Head", segments=14, rings=10, scale=(1.0, 1.05, 0.62), top_only=True)
        p.box((0, -0.135, 1.717), (0.17, 0.1, 0.014), pal["helmet"], "Head", rot=(-8, 0, 0))
        p.box((0, 0.02, 1.64), (0.2, 0.2, 0.06), HAIR, "Head")
    # Arms.
    for side in ("R", "L"):
        s = -1 if side == "R" else 1
        p.ball((s * 0.19, 0, 1.425), 0.075, pal["shirt"], "Shoulder." + side, segments=10, rings=6)
        h, t = BONE_AT["UpperArm." + side]
        p.tube(h, t, 0.06, 0.05, pal["shirt"], "UpperArm." + side, 10)
        h, t = BONE_AT["LowerArm." + side]
        p.tube(h, t, 0.05, 0.04, pal["shirt"], "LowerArm." + side, 10)
        h, t = BONE_AT["Hand." + side]
        p.box(((h[0] + t[0]) / 2, (h[1] + t[1]) / 2, h[2] - 0.01), (0.06, 0.1, 0.07), pal["gloves"], "Hand." + side)
        # Legs.
        h, t = BONE_AT["UpperLeg." + side]
        p.tube(h, t, 0.09, 0.065, pal["trousers"], "UpperLeg." + side, seg)
        p.box((s * 0.16, -0.02, 0.68), (0.05, 0.12, 0.13), pal["trousers"], "UpperLeg." + side)  # cargo pocket
        p.ball((s * 0.11, -0.055, 0.50), 0.05, pal["vest"], "UpperLeg." + side, segments=8, rings=6, scale=(1, 0.6, 1))
        h, t = BONE_AT["LowerLeg." + side]
        p.tube(h, t, 0.062, 0.05, pal["trousers"], "LowerLeg." + side, seg)
        p.tube((s * 0.11, 0.01, 0.08), (s * 0.11, 0.01, 0.25), 0.062, 0.058, pal["boots"], "LowerLeg." + side, seg)
        p.box((s * 0.11, -0.04, 0.045), (0.105, 0.25, 0.08), pal["boots"], "Foot." + side)
        p.box((s * 0.11, -0.04, 0.01), (0.11, 0.26, 0.02), DARK, "Foot." + side)


def parachute(p):
    """The canopy 4.2 m above the feet and its lines, unskinned (node "Parachute")."""
    canopy = CANOPY
    stripe = CANOPY_STRIPE
    p.ball((0, 0, 4.2), 2.0, canopy, "", segments=16, rings=10, scale=(1, 1, 0.45), top_only=True)
    p.tube((0, 0, 4.18), (0, 0, 4.26), 2.02, 1.95, stripe, "", 16, caps=False)
    import math
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        top = (math.cos(a) * 1.9, math.sin(a) * 1.9, 4.18)
        bottom = (math.cos(a) * 0.18, math.sin(a) * 0.12, 1.48)
        p.tube(bottom, top, 0.008, 0.008, H(0x333333), "", 4, caps=False)


# ---- clips ---------------------------------------------------------------

def mirror(pose):
    """The same pose with left and right swapped."""
    out = {}
    for k, v in pose.items():
        if k.endswith(".R"):
            k2 = k[:-2] + ".L"
        elif k.endswith(".L"):
            k2 = k[:-2] + ".R"
        else:
            k2 = k
        out[k2] = (v[0], -v[1], -v[2])
    return out


def gait(stride, knee, lift, lean, sway, period):
    contact = {"UpperLeg.R": (-stride, 0, 0), "LowerLeg.R": (knee * 0.2, 0, 0),
               "UpperLeg.L": (stride * 0.8, 0, 0), "LowerLeg.L": (knee * 0.7, 0, 0),
               "Spine": (lean, 0, sway), "Chest": (0, 0, -sway)}
    passing = {"UpperLeg.R": (-stride * 0.1, 0, 0), "LowerLeg.R": (knee * 0.15, 0, 0),
               "UpperLeg.L": (-stride * 0.3, 0, 0), "LowerLeg.L": (knee, 0, 0), "Spine": (lean, 0, 0)}
    return [(0, contact, (0, 0, -lift)), (period * 0.25, passing, (0, 0, lift)),
            (period * 0.5, mirror(contact), (0, 0, -lift)), (period * 0.75, mirror(passing), (0, 0, lift)),
            (period, contact, (0, 0, -lift))]


AIM = {"UpperArm.R": (-40, 0, 0), "LowerArm.R": (40, 0, 0), "UpperArm.L": (-36, 0, 0), "LowerArm.L": (36, 0, 0),
       "Head": (6, 0, 0), "Chest": (-2, 0, 0)}


def with_(base, **extra):
    out = dict(base)
    for k, v in extra.items():
        out[k.replace("_", ".")] = v
    return out


def fall(direction):
    """DeathBack (direction -1: the body falls on its back) or DeathForward (+1)."""
    d = direction
    knees = {"UpperLeg.R": (-25, 0, 0), "LowerLeg.R": (45, 0, 0), "UpperLeg.L": (-20, 0, 0), "LowerLeg.L": (40, 0, 0)}
    mid = dict(knees)
    mid.update({"Spine": (d * 15, 0, 0), "Head": (d * 20, 0, 0), "UpperArm.R": (0, -30, 0), "UpperArm.L": (0, 30, 0)})
    down = {"Hips": (d * 86, 0, 0), "Spine": (d * 4, 0, 0), "Head": (d * -6 if d > 0 else -10, 0, 15),
            "UpperArm.R": (d * 5, -45, 10), "LowerArm.R": (-d * 88 - 8, 0, 0), "UpperArm.L": (d * 5, 35, -10),
            "LowerArm.L": (-d * 90 - 8, 0, 0), "UpperLeg.R": (d * 10, 0, -6), "LowerLeg.R": (-d * 14, 0, 0),
            "UpperLeg.L": (d * 8, 0, 8), "LowerLeg.L": (-d * 18, 0, 0), "Foot.R": (-30 * d, 0, 0), "Foot.L": (-20 * d, 0, 0)}
    # Lying, the hips are 0.13 m over the ground and a step away from the blow.
    # Each bone turns from its parent's pose: the legs stay in line with the
    # hips (knees a little bent) and the forearms, raised at rest to hold the
    # rifle, come down beside the body: they lie on the ground, neither in
    # the air nor through it.
    return [(0, {}, (0, 0, 0)), (0.3, mid, (0, -d * 0.1, -0.22)), (0.75, down, (0, -d * 0.45, -0.82)),
            (0.9, down, (0, -d * 0.48, -0.80)), (1.1, down, (0, -d * 0.48, -0.82))]


def clips():
    idle_a = {}
    idle_b = {"Spine": (1.5, 0, 0), "Chest": (1.5, 0, 1), "Head": (-2, 0, -2), "Shoulder.R": (0, -2, 0), "Shoulder.L": (0, 2, 0)}
    crouch = {"UpperLeg.R": (-80, 0, 0), "LowerLeg.R": (82, 0, 0), "Foot.R": (-5, 0, 0),
              "UpperLeg.L": (-8, 0, 0), "LowerLeg.L": (98, 0, 0), "Foot.L": (40, 0, 0), "Spine": (10, 0, 0), "Head": (-8, 0, 0)}
    hang = {"UpperArm.R": (-150, 0, 8), "LowerArm.R": (20, 0, 0), "UpperArm.L": (-150, 0, -8), "LowerArm.L": (20, 0, 0),
            "UpperLeg.R": (-8, 0, 0), "LowerLeg.R": (14, 0, 0), "UpperLeg.L": (-4, 0, 0), "LowerLeg.L": (10, 0, 0)}
    hang2 = with_(hang, UpperLeg_R=(-2, 0, 0), UpperLeg_L=(-10, 0, 0), Spine=(2, 0, 0))
    land = {"UpperLeg.R": (-50, 0, 0), "LowerLeg.R": (85, 0, 0), "UpperLeg.L": (-45, 0, 0), "LowerLeg.L": (80, 0, 0),
            "Foot.R": (-30, 0, 0), "Foot.L": (-30, 0, 0), "Spine": (18, 0, 0)}
    recoil = with_(AIM, Chest=(-6, 0, 0), UpperArm_R=(-43, 0, 0), Head=(3, 0, 0))
    reload_mid = with_(AIM, UpperArm_L=(10, 0, 0), LowerArm_L=(70, 0, -25), Head=(16, 0, 0), UpperArm_R=(-30, 0, 0),
                       LowerArm_R=(34, 0, 0))
    hit = {"Spine": (-12, 0, 6), "Chest": (-6, 0, 0), "Head": (-18, 0, 8), "UpperArm.L": (0, 15, 0)}
    return {
        "Idle": [(0, idle_a, (0, 0, 0)), (1.2, idle_b, (0, 0, -0.005)), (2.4, idle_a, (0, 0, 0))],
        # 1.4 m/s: a 1.4 m cycle in 1 s; 4 m/s: 2.4 m in 0.6 s.
        "Walk": gait(24, 45, 0.015, 2, 4, 1.0),
        "Run": gait(42, 95, 0.04, 10, 6, 0.6),
        "Aim": [(0, AIM, (0, 0, 0)), (1.0, with_(AIM, Chest=(-1.5, 0, 0)), (0, 0, 0)), (2.0, AIM, (0, 0, 0))],
        "Fire": [(0, AIM, (0, 0, 0)), (0.04, recoil, (0, 0, 0)), (0.15, AIM, (0, 0, 0))],
        "Reload": [(0, AIM, (0, 0, 0)), (0.5, reload_mid, (0, 0, 0)), (1.3, reload_mid, (0, 0, 0)), (2.0, AIM, (0, 0, 0))],
        "Hit": [(0, {}, (0, 0, 0)), (0.1, hit, (0, 0.04, 0)), (0.45, {}, (0, 0, 0))],
        "DeathBack": fall(-1),
        "DeathForward": fall(1),
        "Crouch": [(0, crouch, (0, 0.05, -0.42)), (2.0, with_(crouch, Spine=(12, 0, 0)), (0, 0.05, -0.425)),
                   (4.0, crouch, (0, 0.05, -0.42))],
        "Descent": [(0, hang, (0, 0, 0)), (1.0, hang2, (0, 0, 0)), (2.0, hang, (0, 0, 0))],
        "Land": [(0, hang, (0, 0, 0)), (0.15, land, (0, 0, -0.3)), (0.6, {}, (0, 0, 0))],
    }


# What each colour of a soldier is, for the look of its tile in the atlas.
KINDS = ("skin", "shirt", "trousers", "vest", "helmet", "boots", "gloves")
EYE_WHITE = H(0xF0EDE4)


def make_atlas(variant, pal):
    a = atlas.Atlas(variant, seed=sorted(PALETTES).index(variant) + 1)
    camo = "camo" if variant == "jungle" else "cloth"
    kind = dict(skin="skin", shirt=camo, trousers=camo, vest="webbing",
                helmet="helmet" if pal["headgear"] == "helmet" else "cloth", boots="leather", gloves="leather")
    # Skin first: where the gloves are the skin (the partner's bare hands) it stays skin.
    a.add(SKIN.get(variant, DEFAULT_SKIN), "skin")
    for k in KINDS[1:]:
        a.add(pal[k], kind[k])
    for c in (DARK, HAIR, LIPS, EYE_WHITE):
        a.add(c, "plain")
    if variant == "paratrooper":
        a.add(CANOPY, "canopy")
        a.add(CANOPY_STRIPE, "canopy")
    a.face(SKIN.get(variant, DEFAULT_SKIN), HAIR, stubble=variant != "partner")
    return a


def atlas_material(variant, a, png_path):
    """One material for the whole model: the atlas as its base colour."""
    with open(png_path, "wb") as f:
        f.write(atlas.png_bytes(a.image()))
    img = bpy.data.images.load(png_path)
    img.pack()
    img.name = variant + "_atlas"
    mat = bpy.data.materials.new(variant)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Roughness"].default_value = 0.9
    tex = mat.node_tree.nodes.new("ShaderNodeTexImage")
    tex.image = img
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    variant, out = argv[0], argv[1]
    pal = PALETTES[variant]
    bk.reset()
    arm = bk.make_armature("Armature", BONES)
    a = make_atlas(variant, pal)
    built = []
    # The body near (rounded boxes, finer tubes and balls) and its half
    # for far away ("Body.LOD1", on the same skeleton).
    for node, detail, bevel in (("Body", 1.4, 0.008), ("Body.LOD1", 1.0, 0.0)):
        p = bk.Part(detail, bevel)
        build_body(p, variant, pal)
        print("%s: %d triangles" % (node, p.triangle_count()))
        built.append((p.build(node, arm), p))
    if variant == "paratrooper":
        c = bk.Part()
        parachute(c)
        built.append((c.build("Parachute"), c))
    for obj, p in built:
        a.apply(obj, p, face_bone="Head", face_color=SKIN.get(variant, DEFAULT_SKIN))
    with tempfile.TemporaryDirectory() as tmp:
        mat = atlas_material(variant, a, os.path.join(tmp, variant + "_atlas.png"))
        for obj, _ in built:
            obj.data.materials.clear()
            obj.data.materials.append(mat)
        for name, keys in clips().items():
            bk.make_action(arm, name, keys)
        bk.export_glb(out)


main()
