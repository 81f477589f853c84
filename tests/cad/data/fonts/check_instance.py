#!/usr/bin/python3
"""Independent check of a static font instance built by the program.

Usage: check_instance.py INSTANCE VARIABLE TAG=VALUE...

Reads INSTANCE with fontTools, verifying every table checksum and the head checksum
adjustment, decompiles every table, and compares it with fontTools' own instancer applied to
VARIABLE at the same location: the same glyph order length, the same outlines (point by point,
within one font unit) and advance widths, and no variation tables left. Fonts are compared by
tables and outlines, never by bytes. Prints "OK <family>" and exits 0 when everything holds.
"""
import struct
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.sfnt import calcChecksum
from fontTools.varLib import instancer


def fail(message):
    print("FALLO: " + message)
    sys.exit(1)


def main():
    instance_path, variable_path = sys.argv[1], sys.argv[2]
    location = {}
    for arg in sys.argv[3:]:
        tag, value = arg.split("=")
        location[tag] = float(value)

    data = open(instance_path, "rb").read()
    if len(data) % 4:
        data += b"\0" * (4 - len(data) % 4)
    whole = sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF
    if whole != 0xB1B0AFBA:
        fail("checksum del archivo %08x" % whole)

    font = TTFont(instance_path, checkChecksums=2)
    for tag in font.reader.tables:
        entry = font.reader.tables[tag]
        raw = font.reader[tag]
        expected = calcChecksum(raw if tag != "head" else raw[:8] + b"\0\0\0\0" + raw[12:])
        if expected != entry.checkSum:
            fail("checksum de la tabla " + tag)
        font[tag]  # decompiles the table
    for tag in ("fvar", "gvar", "HVAR", "MVAR", "STAT", "avar", "cvar"):
        if tag in font:
            fail("queda la tabla " + tag)
    if "glyf" not in font:
        fail("sin glyf")

    reference = instancer.instantiateVariableFont(TTFont(variable_path), location)
    ours_order = font.getGlyphOrder()
    ref_order = reference.getGlyphOrder()
    if len(ours_order) != len(ref_order):
        fail("número de glifos %d != %d" % (len(ours_order), len(ref_order)))
    glyf, ref_glyf = font["glyf"], reference["glyf"]
    for index, ref_name in enumerate(ref_order):
        ours = glyf[ours_order[index]]
        ref = ref_glyf[ref_name]
        a = ours.getCoordinates(glyf)[0] if ours.numberOfContours else []
        b = ref.getCoordinates(ref_glyf)[0] if ref.numberOfContours else []
        if len(a) != len(b):
            fail("contorno de %s" % ref_name)
        for (x1, y1), (x2, y2) in zip(a, b):
            if abs(x1 - x2) > 1 or abs(y1 - y2) > 1:
                fail("punto de %s: %s != %s" % (ref_name, (x1, y1), (x2, y2)))
        if abs(font["hmtx"][ours_order[index]][0] - reference["hmtx"][ref_name][0]) > 1:
            fail("avance de %s" % ref_name)
    print("OK " + font["name"].getDebugName(1))


if __name__ == "__main__":
    main()
