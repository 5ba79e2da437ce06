#!/usr/bin/env python3
"""Writes the tiny fonts of the font fuzz target's seed corpus: a TrueType
font with two glyphs (.notdef and a triangle for 'A' and U+4E2D) and the same
font inside a TrueType collection. Run from the repository root."""
import struct, sys

def table_checksum(data):
    data += b'\0' * (-len(data) % 4)
    return sum(struct.unpack('>%dI' % (len(data) // 4), data)) & 0xFFFFFFFF

def glyph_triangle():
    # one contour, three on-curve points
    pts = [(50, 0), (450, 0), (250, 700)]
    head = struct.pack('>hhhhh', 1, 50, 0, 450, 700)
    end_pts = struct.pack('>H', 2)
    instr = struct.pack('>H', 0)
    flags = bytes([0x01, 0x01, 0x01])  # on curve, 16-bit deltas
    xs = b''; ys = b''; px = py = 0
    for x, y in pts:
        xs += struct.pack('>h', x - px); ys += struct.pack('>h', y - py); px, py = x, y
    g = head + end_pts + instr + flags + xs + ys
    return g + b'\0' * (-len(g) % 4)

def font_tables():
    glyphs = [b'', glyph_triangle()]
    glyf = b''.join(glyphs)
    loca = struct.pack('>HHH', 0, 0, len(glyf) // 2)  # short offsets (/2)
    head = struct.pack('>IIIIHHqqhhhhHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000,
                       0, 0, 0, 0, 450, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack('>IhhhHhhhhhhhhhhhH', 0x00010000, 800, -200, 0, 500, 0, 0, 450, 1, 0, 0,
                       0, 0, 0, 0, 0, 2)
    maxp = struct.pack('>IHHHHHHHHHHHHHH', 0x00010000, 2, 3, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = struct.pack('>HhHh', 500, 0, 500, 50)
    # cmap format 4: 'A' (0x41) and U+4E2D to glyph 1
    segs = [(0x41, 0x41), (0x4E2D, 0x4E2D), (0xFFFF, 0xFFFF)]
    n = len(segs)
    ends = b''.join(struct.pack('>H', e) for _, e in segs)
    starts = b''.join(struct.pack('>H', s) for s, _ in segs)
    deltas = b''.join(struct.pack('>h', ((1 - s + 0x8000) % 0x10000) - 0x8000) for s, _ in segs[:-1]) + struct.pack('>h', 1)
    ranges = b'\0\0' * n
    seg = struct.pack('>HHHH', 2 * n, 4, 1, 2 * n - 4)
    fmt4_body = seg + ends + b'\0\0' + starts + deltas + ranges
    fmt4 = struct.pack('>HHH', 4, 6 + len(fmt4_body), 0) + fmt4_body
    cmap = struct.pack('>HHHHI', 0, 1, 3, 1, 12) + fmt4
    post = struct.pack('>IIhhIIIII', 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    return {b'cmap': cmap, b'glyf': glyf, b'head': head, b'hhea': hhea, b'hmtx': hmtx,
            b'loca': loca, b'maxp': maxp, b'post': post}

def sfnt(tables, base=0):
    tags = sorted(tables)
    n = len(tags)
    out_dir = struct.pack('>IHHHH', 0x00010000, n, 64, 2, n * 16 - 64)
    offset = base + 12 + 16 * n
    records = b''; data = b''
    for t in tags:
        d = tables[t]
        records += struct.pack('>4sIII', t, table_checksum(d), offset + len(data), len(d))
        data += d + b'\0' * (-len(d) % 4)
    return out_dir + records + data

def main():
    out = sys.argv[1]
    ttf = sfnt(font_tables())
    open(out + '/tiny.ttf', 'wb').write(ttf)
    ttc = struct.pack('>4sIII', b'ttcf', 0x00010000, 1, 16) + sfnt(font_tables(), base=16)
    open(out + '/tiny.ttc', 'wb').write(ttc)

main()
