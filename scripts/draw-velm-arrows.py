#!/usr/bin/env python3
"""Draws the two arrow pictures of the VELM page's blind rows (28 x 27, white outline on a dark
ground) as PNG files, and their @2x versions (56 x 54) that Qt picks on a scaled screen. Run it
again only to change the drawing: the PNGs are kept in the tree."""
import struct
import sys
import zlib

WIDTH, HEIGHT = 28, 27
GROUND = (40, 40, 40)
LINE = (255, 255, 255)
# The arrow pointing up, and the same arrow inset by the outline's width.
OUTER = [(14, 2), (25.5, 13.5), (18.5, 13.5), (18.5, 25), (9.5, 25), (9.5, 13.5), (2.5, 13.5)]
INNER = [(14, 4.8), (21, 11.8), (16.8, 11.8), (16.8, 23.3), (11.2, 23.3), (11.2, 11.8), (7, 11.8)]
SAMPLES = 4


def inside(polygon, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def coverage(px, py, scale):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x, y = (px + (sx + 0.5) / SAMPLES) / scale, (py + (sy + 0.5) / SAMPLES) / scale
            hits += inside(OUTER, x, y) and not inside(INNER, x, y)
    return hits / SAMPLES**2


def rows(flip, scale):
    picture = []
    for py in range(HEIGHT * scale):
        source = HEIGHT * scale - 1 - py if flip else py
        row = bytearray([0])  # no filter
        for px in range(WIDTH * scale):
            a = coverage(px, source, scale)
            row += bytes(round(g + (l - g) * a) for g, l in zip(GROUND, LINE))
        picture.append(bytes(row))
    return b"".join(picture)


def png(data, scale):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", WIDTH * scale, HEIGHT * scale, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "src/resources/velm"
    for name, flip in (("up", False), ("down", True)):
        for scale, suffix in ((1, ""), (2, "@2x")):
            with open(f"{folder}/{name}{suffix}.png", "wb") as out:
                out.write(png(rows(flip, scale), scale))
