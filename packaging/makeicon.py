#!/usr/bin/env python3
"""Draws the Quorvel icon: a wheel whose orange tail makes it a Q.

Writes the SVG and the PNG renderings for the desktop under packaging/icons/ and the
32 x 32 program icon with a palette of at most 256 colours into infowindows/. The same
shape list feeds the SVG and the rasteriser, so every size shows one design.
Run it again after changing a shape and commit what it writes; it needs only Python 3.
"""
import math
import os
import struct
import zlib

VIEW = 256  # design units of the SVG view box

TOP, BOTTOM = (0x2A, 0x6F, 0xB8), (0x15, 0x3A, 0x68)
TYRE, RIM, RIMDARK, HUB, TAIL = (0x22, 0x25, 0x2A), (0xC9, 0xCE, 0xD6), (0x4E, 0x57, 0x63), \
    (0xEE, 0xF0, 0xF3), (0xF2, 0x8C, 0x28)
CX, CY = 124, 124
SPOKES = [(CX + 50 * math.cos(math.radians(-90 + 72 * k)), CY + 50 * math.sin(math.radians(-90 + 72 * k)))
          for k in range(5)]

# Back to front: (kind, geometry, colour)
SHAPES = [("roundrect", (12, 12, 244, 244, 44), None),
          ("circle", (CX, CY, 92), TYRE),
          ("line", (176, 176, 226, 226, 34), TAIL),
          ("circle", (CX, CY, 62), RIM),
          ("circle", (CX, CY, 50), RIMDARK)] + \
         [("line", (CX, CY, x, y, 14), RIM) for x, y in SPOKES] + \
         [("circle", (CX, CY, 16), HUB), ("circle", (CX, CY, 6), RIMDARK)]


def hexcolour(c):
    return "#%02x%02x%02x" % c


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (VIEW, VIEW, VIEW, VIEW),
           '  <defs><linearGradient id="sky" x1="0" y1="12" x2="0" y2="244" gradientUnits="userSpaceOnUse">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
           % (hexcolour(TOP), hexcolour(BOTTOM))]
    for kind, g, colour in SHAPES:
        if kind == "roundrect":
            x0, y0, x1, y1, r = g
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#sky)"/>'
                       % (x0, y0, x1 - x0, y1 - y0, r))
        elif kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (g[0], g[1], g[2], hexcolour(colour)))
        else:
            out.append('  <line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="%g" '
                       'stroke-linecap="round"/>' % (g[0], g[1], g[2], g[3], hexcolour(colour), g[4]))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def inside(kind, g, x, y):
    if kind == "roundrect":
        x0, y0, x1, y1, r = g
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= r * r
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
    ax, ay, bx, by, w = g
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    px, py = ax + t * vx - x, ay + t * vy - y
    return px * px + py * py <= (w / 2) ** 2


def sample(x, y):
    colour = None
    for kind, g, c in SHAPES:
        if inside(kind, g, x, y):
            if kind == "roundrect":
                t = (y - 12) / 232
                c = tuple(TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3))
            colour = c
    return colour


def render(size):
    sub = 8 if size <= 64 else 4
    scale = VIEW / size
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc, hits = [0.0, 0.0, 0.0], 0
            for sy in range(sub):
                for sx in range(sub):
                    c = sample((px + (sx + 0.5) / sub) * scale, (py + (sy + 0.5) / sub) * scale)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            n = sub * sub
            if hits:
                row.append(tuple(round(a / hits) for a in acc) + (round(255 * hits / n),))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(size, colourtype, rows, extra=b""):
    head = struct.pack(">IIBBBBB", size, size, 8, colourtype, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) + \
        chunk(b"IEND", b"")


def rgbapng(pixels):
    return png(len(pixels), 6, [[v for p in row for v in p] for row in pixels])


def indexedpng(pixels):
    # Coarsen the colours until the palette holds 256 entries or fewer.
    step = 1
    while True:
        quant = [[tuple(min(255, round(v / step) * step) for v in p) if p[3] else (0, 0, 0, 0) for p in row]
                 for row in pixels]
        palette = sorted({p for row in quant for p in row}, key=lambda p: (p[3] != 0, p))
        if len(palette) <= 256:
            break
        step += 1
    index = {p: i for i, p in enumerate(palette)}
    plte = b"".join(bytes(p[:3]) for p in palette)
    trns = bytes(p[3] for p in palette)
    return png(len(pixels), 3, [[index[p] for p in row] for row in quant],
               chunk(b"PLTE", plte) + chunk(b"tRNS", trns))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    icons = os.path.join(root, "packaging", "icons")
    os.makedirs(icons, exist_ok=True)
    with open(os.path.join(icons, "quorvel.svg"), "w") as f:
        f.write(svg())
    for size in (48, 64, 128, 256):
        with open(os.path.join(icons, "quorvel-%d.png" % size), "wb") as f:
            f.write(rgbapng(render(size)))
    with open(os.path.join(root, "infowindows", "quorvel.png"), "wb") as f:
        f.write(indexedpng(render(32)))


if __name__ == "__main__":
    main()
