#!/usr/bin/env python3
# Makes water.png, the tiling ripple texture the jungle river scrolls: soft
# light bands over a blue-green base, 64 x 64, seamless. Standard library
# only; run by tools/art/textures/make, it writes water.png in the current folder.
import math, os, struct, zlib

W = H = 64
rows = []
for y in range(H):
    row = bytearray([0])  # filter: none
    for x in range(W):
        u, v = 2 * math.pi * x / W, 2 * math.pi * y / H
        w = 0.5 + 0.25 * math.sin(3 * v + math.sin(2 * u)) + 0.25 * math.sin(2 * u + 5 * v)
        row += bytes((int(40 + 60 * w), int(110 + 70 * w), int(140 + 90 * w), 255))
    rows.append(bytes(row))

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
with open("water.png", "wb") as f:
    f.write(png)
