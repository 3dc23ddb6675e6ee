#!/usr/bin/env python3
"""Generates the stroked fonts of the graphics surface (Triplex, Small, SansSerif, Gothic).

Reads the Hershey vector fonts of Debian's hershey-fonts-data package
(/usr/share/hershey-fonts/*.jhf; licence and acknowledgement in platform/fonts/LICENSE.md)
and writes one C++ source per font, platform/fonts/stroke_<name>.cpp, so that nothing
is read at run time.

Every font covers CP437 32..126 from the Latin set, the German letters
(ä ö ü Ä Ö Ü: the base letter with two dots made from the font's own full stop;
ß: drawn here, see SHARP_S) and µ σ Σ from a Greek set of similar weight.

Coordinates in the output: x from the glyph's left side bearing, y from the
baseline, downwards positive, in Hershey units (capitals are 21 units high).

Usage: tools/fontgen/gen_stroke_fonts.py [OUTPUT_DIR]   (default: platform/fonts)
       tools/fontgen/gen_stroke_fonts.py --preview FONT OUT.png   (a glyph sheet)
"""
import os
import struct
import sys
import zlib

HERSHEY_DIR = "/usr/share/hershey-fonts"
BASELINE = 9  # Hershey y of the baseline in the roman, sans and gothic sets

# name, title, Latin set, Greek set, vertical and horizontal unit, stem copies
# for the drawn ß. The units scale a whole font (see kStrokeSizeScale in
# strokefont.h); the horizontal one condenses the wide Hershey letters so that
# the programs' longest lines fit the screen.
FONTS = [
    ("triplex", "Triplex", "rowmant", "greekc", 16, 10, 2),
    ("small", "Small", "futural", "greek", 10, 6, 1),
    ("sansserif", "SansSerif", "futuram", "greek", 14, 8, 2),
    ("gothic", "Gothic", "gothiceng", "greekc", 16, 10, 2),
]

UMLAUTS = {0x84: "a", 0x94: "o", 0x81: "u", 0x8E: "A", 0x99: "O", 0x9A: "U"}
# Slots of µ, σ and Σ: greekc keeps the Greek alphabet's order, greek the
# letters that sound alike.
GREEK = {"greekc": {0xE6: "l", 0xE5: "r", 0xE4: "R"}, "greek": {0xE6: "m", 0xE5: "s", 0xE4: "S"}}
SHARP_S_CODE = 0xE1

# A sans-serif sharp s in Hershey coordinates (baseline 9, capitals from -12):
# the stem rises from the baseline, bends over into the upper bowl, which ends at
# the waist, and the lower bowl swings out and back to the baseline.
SHARP_S = (-10, 10, [[(-6, 9), (-6, -5), (-5, -9), (-3, -11), (0, -12), (2, -12), (4, -11),
                      (5, -9), (5, -7), (4, -5), (2, -4), (0, -3), (3, -3), (5, -2), (6, 0),
                      (7, 2), (7, 4), (6, 6), (4, 8), (2, 9), (0, 9), (-2, 8)]])


def parse_jhf(path):
    """Returns the glyphs of a .jhf file in file order as (left, right, strokes)."""
    glyphs = []
    pending = ""
    for line in open(path, encoding="ascii").read().split("\n"):
        pending = pending + line if pending else line
        if not pending.strip():
            pending = ""
            continue
        count = int(pending[5:8])
        body = pending[8:]
        if len(body) < 2 * count:  # a long glyph continues on the next line
            continue
        left, right = ord(body[0]) - ord("R"), ord(body[1]) - ord("R")
        strokes = [[]]
        for k in range(1, count):
            pair = body[2 * k:2 * k + 2]
            if pair == " R":
                strokes.append([])
            else:
                strokes[-1].append((ord(pair[0]) - ord("R"), ord(pair[1]) - ord("R")))
        glyphs.append((left, right, [s for s in strokes if s]))
        pending = ""
    return glyphs


def ascii_glyphs(name):
    """The 96 glyphs of a set, keyed by their ASCII code 32..127."""
    glyphs = parse_jhf(os.path.join(HERSHEY_DIR, name + ".jhf"))
    if len(glyphs) < 95:
        sys.exit(f"{name}.jhf: expected the 96 ASCII glyphs, found {len(glyphs)}")
    return {32 + i: g for i, g in enumerate(glyphs)}


def bounds(strokes):
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    return min(xs), max(xs), min(ys), max(ys)


def shifted(strokes, dx, dy):
    return [[(x + dx, y + dy) for x, y in s] for s in strokes]


def with_dots(base, period, lower):
    """The base glyph with two copies of the full stop centred above it."""
    left, right, strokes = base
    x0, x1, y0, _ = bounds(strokes)
    px0, px1, py0, py1 = bounds(period[2])
    centre = (x0 + x1) // 2
    spread = 3 if lower else 4
    top = y0 - 2  # two units between the dots and the letter
    dy = top - py1
    dots = []
    for dx_centre in (centre - spread, centre + spread):
        dots += shifted(period[2], dx_centre - (px0 + px1) // 2, dy)
    return left, right, strokes + dots


def sharp_s(copies):
    """The drawn sharp s; heavier fonts get their stem doubled one unit to the right."""
    left, right, strokes = SHARP_S
    stem = strokes[0][:3]
    return left, right, strokes + [[(x + k, y) for x, y in stem] for k in range(1, copies)]


def build(latin, greek, copies):
    lat, grk = ascii_glyphs(latin), ascii_glyphs(greek)
    table = {code: lat[code] for code in range(32, 127)}
    for code, letter in UMLAUTS.items():
        table[code] = with_dots(lat[ord(letter)], lat[ord(".")], letter.islower())
    for code, letter in GREEK[greek].items():
        table[code] = grk[ord(letter)]
    table[SHARP_S_CODE] = sharp_s(copies)
    return table


def emit(path, title, latin, greek, unit, x_unit, table):
    cap = BASELINE - bounds(table[ord("H")][2])[2]
    descent = max(bounds(table[ord(c)][2])[3] for c in "gpqy") - BASELINE
    points, glyphs = [], []
    for code in range(256):
        if code not in table:
            glyphs.append((0, 0, 0))
            continue
        left, right, strokes = table[code]
        first = len(points)
        for k, stroke in enumerate(strokes):
            if k:
                points.append(None)
            points += [(x - left, y - BASELINE) for x, y in stroke]
        glyphs.append((first, len(points) - first, right - left))
    for p in points:
        if p and not (-127 <= p[0] <= 127 and -127 <= p[1] <= 127):
            sys.exit(f"{title}: point {p} does not fit a signed byte")
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"// Generated by tools/fontgen/gen_stroke_fonts.py from the Hershey fonts {latin}.jhf and\n")
        out.write(f"// {greek}.jhf of Debian's hershey-fonts-data (see LICENSE.md). Do not edit.\n")
        out.write('#include "platform/fonts/strokefont.h"\n\nnamespace platform::fonts {\n\nnamespace {\n\n')
        out.write("const StrokePoint kPoints[] = {\n")
        row = []
        for p in points:
            row.append("kPenUp" if p is None else "{%d, %d}" % p)
            if len(row) == 10:
                out.write("    " + ", ".join(row) + ",\n")
                row = []
        if row:
            out.write("    " + ", ".join(row) + ",\n")
        out.write("};\n\nconst StrokeGlyph kGlyphs[256] = {\n")
        for code, (first, count, advance) in enumerate(glyphs):
            out.write("    {%d, %d, %d}, // 0x%02X\n" % (first, count, advance, code))
        out.write("};\n\n} // namespace\n\n")
        out.write(f"extern const StrokeFont k{title}Font = {{\"{title}\", {cap}, {descent}, {unit}, {x_unit}, kGlyphs, kPoints}};\n\n")
        out.write("} // namespace platform::fonts\n")


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * width:(y + 1) * width]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def preview(name, path):
    spec = next(f for f in FONTS if f[0] == name)
    table = build(spec[2], spec[3], spec[6])
    codes = sorted(table)
    scale, cell, cols = 2, 64, 16
    width, height = cols * cell, ((len(codes) + cols - 1) // cols) * cell
    pixels = bytearray(width * height)
    for i, code in enumerate(codes):
        left, _, strokes = table[code]
        ox, oy = (i % cols) * cell + 8, (i // cols) * cell + 40
        for s in strokes:
            for (ax, ay), (bx, by) in zip(s, s[1:] or s):
                n = max(abs(bx - ax), abs(by - ay), 1) * scale
                for t in range(n + 1):
                    x = ox + round(((ax - left) + (bx - ax) * t / n) * scale)
                    y = oy + round(((ay - BASELINE) + (by - ay) * t / n) * scale)
                    if 0 <= x < width and 0 <= y < height:
                        pixels[y * width + x] = 255
    write_png(path, width, height, pixels)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--preview":
        preview(sys.argv[2], sys.argv[3])
        return
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "platform/fonts"
    for name, title, latin, greek, unit, x_unit, copies in FONTS:
        emit(os.path.join(out_dir, f"stroke_{name}.cpp"), title, latin, greek, unit, x_unit,
             build(latin, greek, copies))


if __name__ == "__main__":
    main()
