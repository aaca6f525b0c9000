#!/usr/bin/env python3
"""Checks bout screenshots: the right size, a real picture (not blank), and health bars that
shrink between an early and a later shot. Standard library only (zlib + struct).

usage: pngcheck.py EARLY.png [LATER.png]
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 1280, 720
MIN_COLOURS = 2000

# Fill areas of the two health bars at 1280x720 (the HUD's bars are 420x28 reference pixels,
# centred 365 px in from the top corners, 58 px down; the fill sits 3 px inside). The player's
# fills from the left, the opponent's from the right; both are green.
BARS = {
    "player health": (160, 48, 570, 68),
    "opponent health": (710, 48, 1120, 68),
}
BAR_GREEN = (70, 210, 80)
TOLERANCE = 60  # per channel: the bars are shaded top to bottom
MIN_DROP = 0.03  # share of a bar that must have emptied in the later shot


def fail(message):
    print("pngcheck: " + message)
    sys.exit(1)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + ": not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        fail(path + ": no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        fail("%s: only 8-bit RGB/RGBA without interlacing is read (depth %d, colour type %d)"
             % (path, depth, colour))
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + (left + prev[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif kind != 0:
            fail("%s: bad filter type %d in row %d" % (path, kind, y))
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def pixel(image, x, y):
    _, _, bpp, rows = image
    i = x * bpp
    return tuple(rows[y][i:i + 3])


def green_share(image, box):
    x0, y0, x1, y1 = box
    hits = total = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = pixel(image, x, y)
            total += 1
            if all(abs(p[k] - BAR_GREEN[k]) <= TOLERANCE for k in range(3)):
                hits += 1
    return hits / total


def check_picture(path):
    image = read_png(path)
    width, height = image[0], image[1]
    if (width, height) != (WIDTH, HEIGHT):
        fail("%s: %dx%d, expected %dx%d" % (path, width, height, WIDTH, HEIGHT))
    colours = set()
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            colours.add(pixel(image, x, y))
    if len(colours) < MIN_COLOURS:
        fail("%s: only %d distinct colours; the frame looks blank" % (path, len(colours)))
    print("pngcheck: %s is %dx%d with %d colours" % (path, width, height, len(colours)))
    return image


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip())
        sys.exit(2)
    early = check_picture(sys.argv[1])
    before = {name: green_share(early, box) for name, box in BARS.items()}
    for name, share in before.items():
        if share < 0.85:
            fail("%s: the %s bar is only %.0f%% green at the start" % (sys.argv[1], name,
                                                                    share * 100))
    if len(sys.argv) == 3:
        later = check_picture(sys.argv[2])
        after = {name: green_share(later, box) for name, box in BARS.items()}
        drops = {name: before[name] - after[name] for name in BARS}
        print("pngcheck: bar green share " + ", ".join(
            "%s %.0f%% -> %.0f%%" % (n, before[n] * 100, after[n] * 100) for n in BARS))
        if max(drops.values()) < MIN_DROP:
            fail("no health bar shrank between %s and %s" % (sys.argv[1], sys.argv[2]))
    print("pngcheck: ok")


if __name__ == "__main__":
    main()
