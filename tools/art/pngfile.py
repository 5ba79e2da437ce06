"""The art scripts' one PNG encoder: 8-bit RGB or RGBA, rows unfiltered,
zlib at level 9, so a script writes the same bytes on every run.

Plain Python (struct, zlib), no image library needed. A script beside this
folder imports it after putting tools/art on its path."""
import struct
import zlib


def encode(w, h, rows, channels=4):
    """The PNG file's bytes. rows: h rows from the top, each w * channels
    bytes (anything bytes() takes: bytes, bytearray, a list of ints)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    colour_type = {3: 2, 4: 6}[channels]
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, w, h, rows, channels=4):
    with open(path, "wb") as f:
        f.write(encode(w, h, rows, channels))
