"""The enemy helicopter, assets/models/helicopter.glb: a low-poly military
utility helicopter in flat vertex colours (olive drab, tinted glass, dark
skids and rotors, a red band on the tail), in three nodes the template uses:

- "Body": cabin, cockpit glass, engine housing, mast, tail boom, fin,
  stabiliser, skids and steps; its origin is the middle of the cabin (the
  template's collider box, 2.2 x 1.8 x 6 m, wraps the cabin);
- "Rotor": hub and four 4.5 m blades, origin on the mast's axis (the
  template's `uperfan`, turned by `Rotator`, hidden at detonation);
- "TailRotor": two blades beside the fin, origin on its hub.

Blender axes (blendkit): Z up, the nose towards -Y (glTF's +Z forward).
Run alone: blender -b --factory-startup -noaudio --python tools/art/helicopter/helicopter.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import blendkit as bk  # noqa: E402

OLIVE, OLIVE_DARK, GLASS, DARK, BLADE, RED, PALE = bk.colors(
    0x4B5A3C, 0x3A4630, 0x24323C, 0x2B2D2F, 0x1C1C1C, 0x9C2E22, 0xC9C4B0)

bk.reset()

body = bk.Part()
# cabin: a stretched ball, flattened below; nose towards -Y
body.ball((0, -0.2, 0), 1.0, OLIVE, "Body", segments=14, rings=8, scale=(1.0, 2.1, 0.9))
# cockpit glass over the front, and a darker belly plate
body.ball((0, -1.35, 0.12), 0.85, GLASS, "Body", segments=12, rings=6, scale=(1.02, 1.05, 0.82), top_only=True)
body.box((0, 0.1, -0.7), (1.1, 2.8, 0.2), OLIVE_DARK, "Body")
# side doors' frames (a lighter stripe) and windows
for x in (-1.0, 1.0):
    body.box((x * 0.98, 0.2, 0.15), (0.06, 1.2, 0.7), GLASS, "Body")
    body.box((x * 0.99, 0.2, -0.35), (0.05, 1.3, 0.08), PALE, "Body")
# engine housing and exhausts, the mast
body.box((0, 0.3, 0.95), (0.95, 2.1, 0.45), OLIVE_DARK, "Body")
body.tube((0.5, 1.2, 0.95), (0.55, 1.7, 1.0), 0.12, 0.1, DARK, "Body", segments=8)
body.tube((-0.5, 1.2, 0.95), (-0.55, 1.7, 1.0), 0.12, 0.1, DARK, "Body", segments=8)
body.tube((0, 0, 1.15), (0, 0, 1.3), 0.12, 0.1, DARK, "Body", segments=8)
# tail boom, the red band near its end, the fin and the stabiliser
body.tube((0, 1.6, 0.35), (0, 5.6, 0.55), 0.38, 0.15, OLIVE, "Body", segments=10)
body.tube((0, 4.6, 0.505), (0, 4.95, 0.52), 0.205, 0.19, RED, "Body", segments=10)
body.box((0, 5.55, 0.95), (0.1, 0.7, 1.1), OLIVE_DARK, "Body", rot=(-20, 0, 0))
body.box((0, 4.9, 0.5), (1.6, 0.4, 0.06), OLIVE_DARK, "Body")
# skids and their struts
for x in (-0.95, 0.95):
    body.tube((x, -1.9, -1.2), (x, 1.7, -1.2), 0.06, 0.06, DARK, "Body", segments=6)
    body.tube((x, -1.9, -1.2), (x, -2.15, -1.05), 0.06, 0.06, DARK, "Body", segments=6)
    for y in (-1.0, 0.9):
        body.tube((x, y, -1.2), (x * 0.6, y, -0.7), 0.05, 0.05, DARK, "Body", segments=6)
body.build("Body")

rotor = bk.Part()
rotor.ball((0, 0, 0), 0.22, DARK, "Rotor", segments=8, rings=4, scale=(1, 1, 0.6))
for ang in (0, 90, 180, 270):
    a = math.radians(ang)
    cx, cy = math.cos(a) * 2.4, math.sin(a) * 2.4
    rotor.box((cx, cy, 0), (4.5, 0.32, 0.04), BLADE, "Rotor", rot=(0, 0, ang))
rotor.build("Rotor")

tail = bk.Part()
tail.ball((0, 0, 0), 0.1, DARK, "TailRotor", segments=6, rings=4)
tail.box((0.05, 0, 0), (0.03, 0.18, 1.5), BLADE, "TailRotor")
tail.box((0.05, 0, 0), (0.03, 1.5, 0.18), BLADE, "TailRotor", rot=(0, 0, 0))
tail.build("TailRotor")

bk.export_model("helicopter.glb")
