"""The player's guns in hand: pistol, SMG, assault rifle, shotgun, sniper
rifle and machine gun, the hand grenade and the C4 device, each with the
player's forearms and gloved hands, as the first-person view shows them.

Each file (assets/models/gun_NAME.glb) holds one skinned mesh "View" in the
camera's space (the origin is the eye, the gun at the lower right) on a
small rig: Root (the whole view: sway, bob, aim, sprint), Gun (the kick of a
shot), Slide (the slide, bolt or pump), Mag (the magazine or shell), Arm.R
(the hand on the grip) and Arm.L (the supporting hand). A second mesh
"World" is the gun alone at its grip, for soldiers' hands and the store.
Clips: Idle (sway under 1°), Walk (bob), Sprint, Aim (to the eye in 0.5 s),
Fire (a kick up and back within 60 ms, settled by 200 ms, the slide or bolt
working), Reload (magazine out and in, the shotgun shell by shell; as long
as the weapon's reload time in scenes/templates/Player.template.json), Draw
and Holster.

Run alone: blender -b -P tools/art/guns/guns.py -- NAME OUT.glb [ICON.png]
(ICON: the gun's picture for the menus; NAME: pistol, smg, assault_rifle, shotgun, sniper_rifle, machine_gun,
grenade, c4). `make` beside it writes them all.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import blendkit as bk  # noqa: E402

H = bk.hex_color
STEEL = H(0x2B2D30)
DARKSTEEL = H(0x1C1D1F)
POLYMER = H(0x3A3B37)
WOOD = H(0x7A4E2E)
OLIVE = H(0x5B5E3A)
TAN = H(0x9C8459)
SLEEVE = H(0x4C5A3A)
GLOVE = H(0x2A2622)
SKIN = H(0xC8A27A)
BRASS = H(0xC8A040)
RED = H(0x9C2E22)
GLASS = H(0x1E3A4A)

# Where the grip sits in the eye's space (Blender axes: -Y ahead, -X right,
# Z up) and the gun's pitch about it (degrees, muzzle down), per gun from
# hold.json (in the engine's axes): low and right, so the gun takes about
# the bottom fifth of the view (scripts/wire-characters.py puts the muzzles
# from the same table). main() sets both for the gun it builds.
HOLD = json.load(open(os.path.join(HERE, "hold.json")))
GRIP = (-0.26, -0.9, -0.4)
PITCH = 0.0


def hold(name):
    g = HOLD[name]["grip"]
    return (-g[0], -g[2], g[1]), float(HOLD[name]["pitch"])


def pitched(v):
    """A direction or offset from the grip turned by the gun's pitch."""
    from mathutils import Matrix, Vector
    return Matrix.Rotation(math.radians(PITCH), 3, 'X') @ Vector(v)


def about_grip(p):
    """A point turned by the gun's pitch about the grip."""
    d = pitched((p[0] - GRIP[0], p[1] - GRIP[1], p[2] - GRIP[2]))
    return (GRIP[0] + d.x, GRIP[1] + d.y, GRIP[2] + d.z)
# Aimed, the grip comes to 0.58 m ahead on the eye's line, the sights (0.1 m
# over the grip, the sniper's scope 0.13) on the screen's centre.
AIM_GRIP = (0.0, -0.58, -0.1)

# The gun in hand: tube and ball segments times 3.2, box edges rounded by
# 2.5 mm in three segments (bk.Part's detail, bevel, bevel segments).
VIEW_DETAIL = (3.2, 0.0025, 3)

# Weapon object name in the Player template per file.
WEAPON_OF = {"pistol": "Pistol", "smg": "SMG", "assault_rifle": "AssaultRifle", "shotgun": "Shotgun",
             "sniper_rifle": "SniperRifle", "machine_gun": "MachineGun"}


def reload_time(name):
    """The weapon's reload time, so the clip lasts as long as the reload."""
    root = os.environ.get("RIFLEMAN_ROOT", os.path.join(HERE, "..", "..", ".."))
    doc = json.load(open(os.path.join(root, "scenes/templates/Player.template.json")))

    def find(o):
        if o.get("name") == WEAPON_OF.get(name):
            for c in o.get("components", []):
                if c["type"] == "WeaponBehavior":
                    return float(c.get("reloadTime", 2.0))
        for ch in o.get("children", []):
            r = find(ch)
            if r is not None:
                return r
        return None

    return find(doc) or 2.0


def add(v, d):
    return (v[0] + d[0], v[1] + d[1], v[2] + d[2])


class Gun:
    """Parts of a gun laid out from its grip (x across, y along: negative ahead, z up)."""

    def __init__(self, part, origin, world=False):
        self.p = part
        self.o = origin
        self.world = world

    def box(self, at, size, color, bone="Gun", rot=None):
        self.p.box(add(self.o, at), size, color, "" if self.world else bone, rot)

    def tube(self, a, b, r0, r1, color, bone="Gun", seg=10, caps=True):
        self.p.tube(add(self.o, a), add(self.o, b), r0, r1, color, "" if self.world else bone, seg, caps)

    def ball(self, at, r, color, bone="Gun", scale=(1, 1, 1), seg=10, rings=6):
        self.p.ball(add(self.o, at), r, color, "" if self.world else bone, segments=seg, rings=rings, scale=scale)


def barrel(g, y0, y1, r, color=DARKSTEEL, z=0.0):
    g.tube((0, y0, z), (0, y1, z), r, r, color, seg=10)


def build_gun(name, g):
    """The gun's own parts. Returns (support hand point, magazine point) from the grip."""
    if name == "pistol":
        g.box((0, -0.05, 0.05), (0.03, 0.19, 0.035), STEEL, "Slide")
        g.box((0, -0.045, 0.068), (0.006, 0.01, 0.008), DARKSTEEL, "Slide", )  # rear sight
        g.box((0, -0.135, 0.068), (0.005, 0.006, 0.008), DARKSTEEL, "Slide")
        g.box((0, -0.05, 0.022), (0.028, 0.17, 0.022), POLYMER)
        g.box((0, 0.0, -0.03), (0.027, 0.045, 0.1), POLYMER, rot=(-14, 0, 0))
        g.box((0, -0.045, 0.0), (0.006, 0.04, 0.025), POLYMER)  # trigger guard
        g.box((0, 0.0, -0.085), (0.022, 0.035, 0.02), STEEL, "Mag", rot=(-14, 0, 0))
        barrel(g, -0.14, -0.15, 0.006, DARKSTEEL, z=0.05)
        return (0.01, 0.0, -0.05), (0, 0.01, -0.09)
    if name == "smg":
        g.box((0, -0.07, 0.05), (0.045, 0.26, 0.06), POLYMER)
        g.box((0, -0.03, 0.085), (0.012, 0.05, 0.012), STEEL, "Slide")  # charging handle
        barrel(g, -0.2, -0.32, 0.012, DARKSTEEL, z=0.055)
        g.box((0, 0.0, -0.02), (0.03, 0.04, 0.09), POLYMER, rot=(-12, 0, 0))
        g.box((0, -0.1, -0.04), (0.028, 0.035, 0.16), STEEL, "Mag", rot=(6, 0, 0))
        g.tube((0.02, 0.06, 0.05), (0.02, 0.24, 0.04), 0.005, 0.005, STEEL, seg=6)
        g.tube((-0.02, 0.06, 0.05), (-0.02, 0.24, 0.04), 0.005, 0.005, STEEL, seg=6)
        g.box((0, 0.245, 0.02), (0.05, 0.012, 0.07), POLYMER)
        g.box((0, -0.02, 0.09), (0.01, 0.03, 0.02), DARKSTEEL)
        return (0.0, -0.17, 0.01), (0, -0.1, -0.12)
    if name == "assault_rifle":
        g.box((0, -0.06, 0.05), (0.05, 0.3, 0.065), OLIVE)
        g.box((0, -0.3, 0.05), (0.055, 0.2, 0.06), POLYMER)  # handguard
        barrel(g, -0.4, -0.6, 0.011, DARKSTEEL, z=0.055)
        g.box((0, -0.6, 0.055), (0.03, 0.04, 0.03), DARKSTEEL)  # flash hider
        g.box((0, -0.55, 0.095), (0.008, 0.01, 0.04), DARKSTEEL)  # front sight
        g.box((0, -0.03, 0.1), (0.03, 0.12, 0.025), DARKSTEEL)  # carry rail
        g.box((0.028, -0.05, 0.06), (0.012, 0.03, 0.015), STEEL, "Slide")
        g.box((0, 0.0, -0.02), (0.032, 0.045, 0.1), POLYMER, rot=(-15, 0, 0))
        g.box((0, -0.11, -0.04), (0.03, 0.05, 0.15), DARKSTEEL, "Mag", rot=(14, 0, 0))
        g.box((0, -0.135, -0.11), (0.03, 0.05, 0.06), DARKSTEEL, "Mag", rot=(30, 0, 0))
        g.box((0, 0.17, 0.035), (0.045, 0.24, 0.07), OLIVE, rot=(4, 0, 0))  # stock
        g.box((0, 0.29, 0.02), (0.05, 0.02, 0.11), POLYMER)
        return (0.0, -0.3, 0.01), (0, -0.12, -0.12)
    if name == "shotgun":
        barrel(g, -0.1, -0.68, 0.014, DARKSTEEL, z=0.06)
        g.tube((0, -0.1, 0.03), (0, -0.6, 0.03), 0.012, 0.012, STEEL, seg=10)  # magazine tube
        g.box((0, -0.36, 0.03), (0.05, 0.17, 0.045), WOOD, "Slide")  # pump
        g.box((0, -0.02, 0.05), (0.05, 0.18, 0.06), STEEL)
        g.box((0, 0.0, -0.02), (0.03, 0.05, 0.08), WOOD, rot=(-20, 0, 0))
        g.box((0, 0.17, 0.02), (0.045, 0.26, 0.075), WOOD, rot=(6, 0, 0))
        g.box((0, 0.3, 0.0), (0.05, 0.02, 0.11), DARKSTEEL)
        g.box((0, -0.67, 0.08), (0.006, 0.008, 0.01), BRASS)  # bead
        g.tube((0.0, -0.02, -0.04), (0.0, -0.08, -0.04), 0.011, 0.011, RED, "Mag", seg=8)  # a shell
        return (0.0, -0.36, 0.0), (0, -0.05, -0.04)
    if name == "sniper_rifle":
        barrel(g, -0.15, -0.78, 0.01, DARKSTEEL, z=0.055)
        g.tube((0, -0.62, 0.055), (0, -0.78, 0.055), 0.014, 0.014, DARKSTEEL, seg=10)  # suppressor-like muzzle
        g.box((0, -0.05, 0.05), (0.045, 0.22, 0.055), STEEL)
        g.box((0, -0.2, 0.035), (0.06, 0.32, 0.055), TAN)  # stock forend
        g.tube((0, 0.05, 0.12), (0, -0.25, 0.12), 0.022, 0.022, DARKSTEEL, seg=10)  # scope
        g.tube((0, 0.06, 0.12), (0, 0.09, 0.12), 0.026, 0.026, DARKSTEEL, seg=10)
        g.tube((0, -0.25, 0.12), (0, -0.29, 0.12), 0.028, 0.028, DARKSTEEL, seg=10)
        g.tube((0, -0.291, 0.12), (0, -0.292, 0.12), 0.024, 0.024, GLASS, seg=10)
        g.box((0, -0.02, 0.09), (0.015, 0.02, 0.04), DARKSTEEL)
        g.box((0, -0.17, 0.09), (0.015, 0.02, 0.04), DARKSTEEL)
        g.tube((-0.03, 0.02, 0.06), (-0.07, 0.03, 0.05), 0.006, 0.006, STEEL, "Slide", seg=6)  # bolt handle
        g.ball((-0.072, 0.03, 0.05), 0.011, STEEL, "Slide", seg=6, rings=4)
        g.box((0, 0.0, -0.02), (0.035, 0.05, 0.09), TAN, rot=(-25, 0, 0))
        g.box((0, 0.2, 0.02), (0.05, 0.3, 0.09), TAN, rot=(5, 0, 0))
        g.box((0, -0.08, -0.005), (0.03, 0.06, 0.06), DARKSTEEL, "Mag")
        for s in (-1, 1):
            g.tube((0, -0.4, 0.02), (s * 0.07, -0.44, -0.13), 0.006, 0.005, DARKSTEEL, seg=6)  # bipod
        return (0.0, -0.3, 0.0), (0, -0.08, -0.05)
    if name == "machine_gun":
        g.box((0, -0.08, 0.05), (0.07, 0.34, 0.09), DARKSTEEL)
        g.tube((0, -0.25, 0.06), (0, -0.62, 0.06), 0.024, 0.024, STEEL, seg=12)  # shroud
        for i in range(5):
            y = -0.3 - i * 0.065
            g.tube((0, y, 0.06), (0, y - 0.02, 0.06), 0.026, 0.026, DARKSTEEL, seg=12, caps=False)
        barrel(g, -0.62, -0.75, 0.012, DARKSTEEL, z=0.06)
        g.box((0, -0.06, 0.12), (0.025, 0.12, 0.03), DARKSTEEL)  # carry handle
        g.box((0.03, -0.03, 0.07), (0.012, 0.035, 0.02), STEEL, "Slide")
        g.box((0.07, -0.08, 0.0), (0.08, 0.12, 0.13), OLIVE, "Mag")  # ammunition box
        g.box((0.04, -0.08, 0.06), (0.02, 0.1, 0.01), BRASS, "Mag")  # the belt
        g.box((0, 0.0, -0.02), (0.035, 0.05, 0.1), POLYMER, rot=(-15, 0, 0))
        g.box((0, 0.2, 0.04), (0.055, 0.26, 0.09), POLYMER, rot=(3, 0, 0))
        for s in (-1, 1):
            g.tube((0, -0.55, 0.03), (s * 0.09, -0.6, -0.15), 0.007, 0.006, DARKSTEEL, seg=6)
        return (0.0, -0.2, -0.01), (0.07, -0.08, 0.0)
    if name == "grenade":
        g.ball((0, -0.02, 0.03), 0.034, OLIVE, scale=(1, 1, 1.2), seg=12, rings=8)
        g.tube((0, -0.02, 0.07), (0, -0.02, 0.085), 0.014, 0.012, STEEL, seg=8)
        g.box((0.0, 0.0, 0.06), (0.01, 0.05, 0.012), STEEL, "Slide", rot=(-30, 0, 0))  # the lever
        g.tube((0.02, -0.02, 0.085), (0.035, -0.02, 0.085), 0.009, 0.009, BRASS, "Mag", seg=8)  # the pin's ring
        return (0.03, -0.02, 0.0), (0.03, -0.02, 0.085)
    if name == "c4":
        g.box((0, -0.06, 0.04), (0.16, 0.1, 0.05), TAN)
        g.box((0, -0.06, 0.068), (0.08, 0.05, 0.008), DARKSTEEL)  # the display's frame
        g.box((0.05, -0.06, 0.068), (0.03, 0.05, 0.008), POLYMER)  # keypad
        for i in range(3):
            g.box((0.05, -0.075 + i * 0.015, 0.073), (0.022, 0.006, 0.004), STEEL)
        g.tube((-0.08, -0.03, 0.05), (-0.04, -0.1, 0.07), 0.004, 0.004, RED, seg=5)
        g.tube((-0.08, -0.05, 0.04), (-0.03, -0.11, 0.06), 0.004, 0.004, H(0x2F4E6B), seg=5)
        g.box((-0.06, -0.06, 0.04), (0.005, 0.1, 0.055), DARKSTEEL)  # tape
        g.box((0.02, -0.06, 0.04), (0.005, 0.1, 0.055), DARKSTEEL)
        return (0.08, -0.06, 0.0), (0.05, -0.06, 0.07)
    raise SystemExit("unknown gun " + name)


def arms(p, support, two_handed):
    """Forearms in sleeves and gloved hands: the right on the grip, the left on the support point."""
    # Right: from the grip back and down out of view.
    grip = GRIP
    p.box(add(grip, (0.0, 0.005, -0.02)), (0.045, 0.06, 0.07), GLOVE, "Arm.R", rot=(-15, 0, 0))
    p.box(add(grip, (0.02, -0.02, 0.01)), (0.02, 0.05, 0.018), GLOVE, "Arm.R")  # trigger finger
    p.tube(add(grip, (-0.005, 0.03, -0.04)), add(grip, (-0.07, 0.3, -0.18)), 0.03, 0.042, SLEEVE, "Arm.R", 10)
    p.tube(add(grip, (-0.002, 0.02, -0.035)), add(grip, (-0.01, 0.045, -0.05)), 0.029, 0.03, SKIN, "Arm.R", 10)
    # Fingers round the front of the grip, the thumb along its left.
    for i in range(4):
        p.box(add(grip, (0.0, -0.032, -0.004 - i * 0.019)), (0.05, 0.02, 0.017), GLOVE, "Arm.R", rot=(-15, 0, 0))
    p.box(add(grip, (0.026, -0.01, 0.012)), (0.016, 0.045, 0.016), GLOVE, "Arm.R")
    s = add(grip, support)
    if two_handed:
        p.box(add(s, (0.0, 0.0, -0.025)), (0.05, 0.07, 0.045), GLOVE, "Arm.L")
        # Fingers over the far side of the fore-end, the thumb along the near.
        for i in range(4):
            p.box(add(s, (-0.031, 0.024 - i * 0.017, -0.006)), (0.013, 0.016, 0.042), GLOVE, "Arm.L")
        p.box(add(s, (0.031, 0.0, -0.004)), (0.013, 0.05, 0.016), GLOVE, "Arm.L")
        p.tube(add(s, (0.02, 0.03, -0.04)), add(s, (0.2, 0.32, -0.2)), 0.03, 0.042, SLEEVE, "Arm.L", 10)
    else:
        # A one-handed piece: the left hand rests lower, half out of view.
        p.box(add(s, (0.12, 0.05, -0.1)), (0.05, 0.07, 0.045), GLOVE, "Arm.L")
        for i in range(4):
            p.box(add(s, (0.12 - 0.015 + i * 0.01, 0.012, -0.1)), (0.009, 0.03, 0.036), GLOVE, "Arm.L")
        p.tube(add(s, (0.13, 0.07, -0.12)), add(s, (0.28, 0.35, -0.25)), 0.03, 0.042, SLEEVE, "Arm.L", 10)


def rig(support, mag):
    g = GRIP
    bones = [
        ("Root", None, g, add(g, (0, -0.05, 0))),
        ("Gun", "Root", g, add(g, (0, -0.05, 0))),
        ("Slide", "Gun", add(g, (0, 0, 0.05)), add(g, (0, -0.05, 0.05))),
        ("Mag", "Gun", add(g, mag), add(g, add(mag, (0, 0, -0.05)))),
        ("Arm.R", "Gun", g, add(g, (0, 0.05, -0.05))),
        ("Arm.L", "Root", add(g, support), add(add(g, support), (0, 0.05, -0.05))),
    ]
    return [(n, parent, about_grip(h), about_grip(t)) for n, parent, h, t in bones]


def clips(name, reload_len):
    slide_back = {"pistol": (0, 0.035, 0), "smg": (0, 0.03, 0), "assault_rifle": (0, 0.04, 0), "shotgun": (0, 0.09, 0),
                  "sniper_rifle": (0, 0.06, 0), "machine_gun": (0, 0.04, 0), "grenade": (0, 0, 0), "c4": (0, 0, 0)}[name]
    kick = {"pistol": 7, "smg": 3, "assault_rifle": 4, "shotgun": 10, "sniper_rifle": 9, "machine_gun": 3,
            "grenade": 0, "c4": 0}[name]
    rest = ({}, (0, 0, 0))
    out = {}
    # Root moves by its own offset (keyed as the root bone), the rest by turns.
    def K(t, pose=None, root=(0, 0, 0)):
        return (t, pose or {}, root)
    out["Idle"] = [K(0), K(1.5, {"Root": (0.6, 0, 0.4)}, (0, 0, -0.003)), K(3.0)]
    out["Walk"] = [K(0, {"Root": (0, 0, 1.5)}, (0.01, 0, -0.012)), K(0.35, {"Root": (0.8, 0, 0)}, (0, 0, 0.004)),
                   K(0.7, {"Root": (0, 0, -1.5)}, (-0.01, 0, -0.012)), K(1.05, {"Root": (0.8, 0, 0)}, (0, 0, 0.004)),
                   K(1.4, {"Root": (0, 0, 1.5)}, (0.01, 0, -0.012))]
    out["Sprint"] = [K(0, {"Root": (-25, 10, 35)}, (0.06, 0.05, -0.06)), K(0.3, {"Root": (-22, 12, 32)}, (0.07, 0.05, -0.08)),
                     K(0.6, {"Root": (-25, 10, 35)}, (0.06, 0.05, -0.06))]
    # To the eye: the sight line on the screen's centre, in 0.5 s, then held.
    aim_to = (AIM_GRIP[0] - GRIP[0], AIM_GRIP[1] - GRIP[1], AIM_GRIP[2] - GRIP[2] - (0.03 if name == "sniper_rifle" else 0.0))
    # Aimed, the gun comes level again (turned back about the grip).
    level = {"Root": (-PITCH, 0, 0)} if PITCH else {}
    out["Aim"] = [K(0, level, aim_to), K(1.0, level, aim_to)]
    out["AimIn"] = [K(0), K(0.5, level, aim_to)]
    fire = [K(0), K(0.03, {"Gun": (-kick, 0, 0), "Slide": (0, 0, 0)}, (0, 0.0, 0)), K(0.06, {"Gun": (-kick, 0, 0)}),
            K(0.2)]
    out["Fire"] = fire
    out["Draw"] = [K(0, {"Root": (40, 0, -20)}, (0, 0.05, -0.25)), K(0.4)]
    out["Holster"] = [K(0), K(0.3, {"Root": (40, 0, -20)}, (0, 0.05, -0.25))]
    # Reload: the support hand takes the magazine down and out, brings one in (shell by shell for the shotgun).
    r = reload_len
    # Reloading, a gun held low comes up level to where the pistol is held
    # (the grip 0.9 m ahead and 0.4 m down), so the magazine's trip shows.
    up = (0.0, max(0.0, -0.9 - GRIP[1]), max(0.0, -0.4 - GRIP[2]))
    def lifted(off):
        return (off[0] + up[0], off[1] + up[1], off[2] + up[2])
    if name == "shotgun":
        keys = [K(0), K(0.15 * r, {"Root": (8 - PITCH, 0, -20)}, lifted((0, 0, 0.03)))]
        shells = 4
        for i in range(shells):
            t0 = 0.15 * r + i * 0.65 * r / shells
            keys.append(K(t0 + 0.3 * 0.65 * r / shells, {"Root": (8 - PITCH, 0, -20), "Arm.L": (0, 0, 0)}, lifted((0, 0, 0.03))))
            keys.append(K(t0 + 0.65 * r / shells, {"Root": (8 - PITCH, 0, -20), "Arm.L": (-10, 0, 0)}, lifted((0, 0, 0.03))))
        keys += [K(0.85 * r, {"Root": (8 - PITCH, 0, -20)}, lifted((0, 0, 0.03))), K(r)]
        out["Reload"] = keys
    elif name in ("grenade", "c4"):
        out["Reload"] = [K(0), K(r)]
    else:
        tilt, at = {"Root": (6 - PITCH, 0, -25)}, lifted((0, 0, 0.02))
        out["Reload"] = [K(0), K(0.15 * r, tilt, at), K(0.3 * r, tilt, at),
                         K(0.45 * r, tilt, at), K(0.7 * r, tilt, at), K(0.85 * r, tilt, at), K(r)]
    return out, slide_back


def animate(arm, name, reload_len):
    """Writes each clip: Root by its pose and offset; Slide, Mag and the left arm by their own moves."""
    table, slide_back = clips(name, reload_len)
    fps = 30
    from mathutils import Vector
    for clip, keys in table.items():
        action = bk.bpy.data.actions.new(clip)
        arm.animation_data_create()
        arm.animation_data.action = action
        frames = sorted({round(t * fps) for t, _, _ in keys})
        for t, pose, off in keys:
            f = round(t * fps)
            for pb in arm.pose.bones:
                rest = pb.bone.matrix_local.to_quaternion()
                rot = bk.world_rotation(pose.get(pb.name, (0, 0, 0)))
                pb.rotation_quaternion = rest.inverted() @ rot @ rest
                pb.keyframe_insert("rotation_quaternion", frame=f)
                move = Vector((0, 0, 0))
                if pb.name == "Root":
                    move = Vector(off)
                pb.location = rest.inverted() @ move
                pb.keyframe_insert("location", frame=f)
        # Moving parts keyed on top.
        def loc(bone, t, v):
            pb = arm.pose.bones[bone]
            rest = pb.bone.matrix_local.to_quaternion()
            pb.location = rest.inverted() @ pitched(v)  # along the gun as it is held
            pb.keyframe_insert("location", frame=round(t * fps))
        if clip == "Fire":
            loc("Slide", 0.0, (0, 0, 0))
            loc("Slide", 0.03, slide_back)
            loc("Slide", 0.1, (0, 0, 0))
            loc("Gun", 0.03, (0, 0.025, 0.004))
            loc("Gun", 0.06, (0, 0.02, 0.006))
            loc("Gun", 0.2, (0, 0, 0))
        if clip == "Reload":
            r = reload_len
            if name == "shotgun":
                shells = 4
                for i in range(shells):
                    t0 = 0.15 * r + i * 0.65 * r / shells
                    span = 0.65 * r / shells
                    loc("Mag", t0, (0.05, 0.05, -0.1))
                    loc("Mag", t0 + 0.5 * span, (0, 0, 0))
                    loc("Mag", t0 + 0.9 * span, (0, -0.05, 0))
                    loc("Arm.L", t0, (0.04, 0.28, -0.12))
                    loc("Arm.L", t0 + 0.5 * span, (0, 0.32, -0.02))
                loc("Mag", 0.85 * r, (0, 0, 0))
                loc("Arm.L", 0.85 * r, (0, 0, 0))
                loc("Slide", 0.88 * r, (0, 0, 0))
                loc("Slide", 0.93 * r, slide_back)
                loc("Slide", 0.98 * r, (0, 0, 0))
            elif name not in ("grenade", "c4"):
                # Out at 0.3, a new one in by 0.7, the slide or bolt worked at 0.8.
                loc("Mag", 0.15 * r, (0, 0, 0))
                loc("Mag", 0.3 * r, (0, 0.02, -0.25))
                loc("Mag", 0.45 * r, (0, 0.02, -0.25))
                loc("Mag", 0.6 * r, (0, 0, -0.03))
                loc("Mag", 0.7 * r, (0, 0, 0))
                loc("Arm.L", 0.15 * r, (0, 0, 0))
                loc("Arm.L", 0.3 * r, (0.02, 0.12, -0.28))
                loc("Arm.L", 0.45 * r, (0.06, 0.1, -0.3))
                loc("Arm.L", 0.6 * r, (0.02, 0.1, -0.08))
                loc("Arm.L", 0.85 * r, (0, 0, 0))
                loc("Slide", 0.75 * r, (0, 0, 0))
                loc("Slide", 0.8 * r, slide_back)
                loc("Slide", 0.86 * r, (0, 0, 0))
        for fc in action.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = 'LINEAR'
        track = arm.animation_data.nla_tracks.new()
        track.name = clip
        strip = track.strips.new(clip, int(action.frame_range[0]), action)
        strip.name = clip
        arm.animation_data.action = None


def render_icon(path):
    """The gun alone from its right side, lit, on a clear background: a
    256 x 96 picture for the menus (Cycles on the CPU, a fixed seed and one
    thread, so a rebuild gives the same bytes)."""
    import bpy
    from mathutils import Vector
    scene = bpy.context.scene
    world_obj = bpy.data.objects["World"]
    for o in scene.objects:
        o.hide_render = o is not world_obj
    corners = [world_obj.matrix_world @ Vector(c) for c in world_obj.bound_box]
    lo = Vector([min(v[i] for v in corners) for i in range(3)])
    hi = Vector([max(v[i] for v in corners) for i in range(3)])
    mid, size = (lo + hi) / 2, hi - lo
    cam_data = bpy.data.cameras.new("IconCamera")
    cam_data.type = 'ORTHO'
    cam_data.ortho_scale = max(size.y, size.z * 256 / 96) * 1.1
    cam = bpy.data.objects.new("IconCamera", cam_data)
    scene.collection.objects.link(cam)
    # From the gun's right (-X), looking along +X, the muzzle (-Y) to the right.
    cam.location = (mid.x - 3, mid.y, mid.z)
    cam.rotation_euler = (math.radians(90), 0, math.radians(-90))
    scene.camera = cam
    sun = bpy.data.lights.new("IconSun", 'SUN')
    sun.energy = 6.0
    sun_obj = bpy.data.objects.new("IconSun", sun)
    sun_obj.rotation_euler = (math.radians(50), math.radians(-20), math.radians(-110))
    scene.collection.objects.link(sun_obj)
    world = bpy.data.worlds.new("IconWorld")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[1].default_value = 2.0
    scene.world = world
    r = scene.render
    r.engine = 'CYCLES'
    scene.cycles.device = 'CPU'
    scene.cycles.samples = 24
    scene.cycles.seed = 7
    scene.cycles.use_denoising = False
    r.threads_mode = 'FIXED'
    r.threads = 1
    r.film_transparent = True
    r.resolution_x, r.resolution_y, r.resolution_percentage = 256, 96, 100
    r.image_settings.file_format = 'PNG'
    r.image_settings.color_mode = 'RGBA'
    r.use_stamp = False
    scene.view_settings.view_transform = 'Standard'
    r.filepath = path
    bpy.ops.render.render(write_still=True)
    strip_png_text(path)


def strip_png_text(path):
    """Drops the text chunks Blender writes (the date, render times), which
    change from run to run; the pixels do not."""
    import struct
    data = open(path, "rb").read()
    out, i = [data[:8]], 8
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind = data[i + 4:i + 8]
        if kind not in (b"tEXt", b"zTXt", b"iTXt"):
            out.append(data[i:i + 12 + n])
        i += 12 + n
    open(path, "wb").write(b"".join(out))


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    name, out = argv[0], argv[1]
    global GRIP, PITCH
    GRIP, PITCH = hold(name)
    bk.reset()
    # The first-person view: gun, arms and rig.
    probe = bk.Part()
    support, mag = build_gun(name, Gun(probe, GRIP, world=True))
    probe.bm.free()
    armature = bk.make_armature("Rig", rig(support, mag))
    view = bk.Part(*VIEW_DETAIL)
    build_gun(name, Gun(view, GRIP))
    arms(view, support, name not in ("pistol", "grenade", "c4") or name == "pistol")
    if PITCH:
        from mathutils import Matrix
        bk.bmesh.ops.rotate(view.bm, cent=GRIP, matrix=Matrix.Rotation(math.radians(PITCH), 3, 'X'), verts=list(view.bm.verts))
    print("View: %d triangles" % view.triangle_count())
    view.build("View", armature)
    # The gun alone at its grip (for soldiers and the store), unskinned, as
    # finely made as in hand, and its half for far away.
    for node, detail in (("World", VIEW_DETAIL), ("World.LOD1", (1.0, 0.0))):
        world = bk.Part(*detail)
        build_gun(name, Gun(world, (0, 0, 0), world=True))
        print("%s: %d triangles" % (node, world.triangle_count()))
        world.build(node)
    animate(armature, name, reload_time(name))
    bk.export_glb(out)
    if len(argv) > 2:
        render_icon(argv[2])


main()
