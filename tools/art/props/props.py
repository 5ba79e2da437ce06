"""Cover props shared by the maps, assets/models/props.glb, flat vertex
colours (a scene material's colour tints them per map), one node each, the
pivot at the middle of the footprint on the ground:

- "Truck": a canvas-topped army cargo truck, 2.4 m wide, 3 m high, 7 m long
  (cab, bonnet, bumper, six wheels, cargo bed under a canvas cover);
- "Sandbags": a curved wall of sandbags, 4.4 m wide, 1.1 m high (waist-high
  cover), three courses in running bond.

Blender axes (blendkit): Z up, the truck's front towards -Y (glTF's +Z forward).
Run alone: blender -b --factory-startup -noaudio --python tools/art/props/props.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import blendkit as bk  # noqa: E402

PAINT, PAINT_DARK, CANVAS, TYRE, HUB, GLASS, LAMP, SAND, SAND_DARK = bk.colors(
    0x5C6440, 0x464D32, 0x7A7452, 0x1E1E1E, 0x3A3C36, 0x26303A, 0xD9D2B0, 0xB9A27A, 0x9E8862)

bk.reset()

truck = bk.Part()
# chassis and bumper
truck.box((0, 0, 0.75), (1.9, 6.8, 0.3), PAINT_DARK, "Truck")
truck.box((0, -3.45, 0.7), (2.3, 0.15, 0.3), PAINT_DARK, "Truck")
# cab with windscreen and side windows, bonnet, lamps
truck.box((0, -2.0, 1.65), (2.3, 1.6, 1.5), PAINT, "Truck")
truck.box((0, -2.81, 1.95), (1.9, 0.04, 0.6), GLASS, "Truck")
for x in (-1.16, 1.16):
    truck.box((x, -2.2, 1.95), (0.04, 0.8, 0.55), GLASS, "Truck")
truck.box((0, -3.05, 1.2), (1.9, 0.9, 0.8), PAINT, "Truck")
for x in (-0.7, 0.7):
    truck.box((x, -3.51, 1.25), (0.25, 0.04, 0.2), LAMP, "Truck")
# cargo bed: floor, side boards, canvas over hoops
truck.box((0, 1.0, 1.05), (2.4, 4.4, 0.2), PAINT_DARK, "Truck")
for x in (-1.17, 1.17):
    truck.box((x, 1.0, 1.45), (0.06, 4.4, 0.6), PAINT, "Truck")
truck.box((0, 3.17, 1.45), (2.4, 0.06, 0.6), PAINT, "Truck")
truck.box((0, 1.0, 2.35), (2.42, 4.4, 1.3), CANVAS, "Truck")
truck.tube((0, -1.2, 3.0), (0, 3.2, 3.0), 1.21, 1.21, CANVAS, "Truck", segments=10, squash=0.35)
# six wheels
for y in (-2.5, 0.9, 2.3):
    for x in (-1.0, 1.0):
        truck.tube((x * 0.85, y, 0.5), (x * 1.2, y, 0.5), 0.5, 0.5, TYRE, "Truck", segments=12)
        truck.tube((x * 1.2, y, 0.5), (x * 1.22, y, 0.5), 0.22, 0.22, HUB, "Truck", segments=8)
truck.build("Truck")

bags = bk.Part()
# three courses of bags along a shallow arc, each course set half a bag over
width, bag_len, bag_h = 4.4, 0.6, 0.34
for course in range(3):
    count = int(width / bag_len) - (course % 2)
    for i in range(count):
        t = (i + 0.5 + 0.5 * (course % 2)) / int(width / bag_len) - 0.5
        x = t * width
        y = 0.35 * (2 * t) ** 2  # the arc bows towards +Y (the back)
        ang = math.degrees(math.atan(0.35 * 8 * t / width))
        z = bag_h * (course + 0.5) + 0.04
        colour = SAND if (i + course) % 3 else SAND_DARK
        # a bag: a squat box with its long edges rounded off by a slimmer box through it
        bags.box((x, y, z), (bag_len * 0.96, 0.46, bag_h * 0.7), colour, "Sandbags", rot=(0, 0, ang))
        bags.box((x, y, z), (bag_len * 0.9, 0.38, bag_h * 0.94), colour, "Sandbags", rot=(0, 0, ang))
bags.build("Sandbags")

bk.export_model("props.glb")
