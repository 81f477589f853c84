#!/usr/bin/python3
"""Builds the small variable fonts of the font tests.

CorvaPruebaVar.ttf: the glyphs of "AHOaeo0gW".
CorvaPruebaSimbolos.ttf: the same glyphs on private-use code points, so the instance matcher
must sample them by glyph id.
CorvaPruebaVacia.ttf: every glyph without outline, which no instance can be verified against.

One weight axis (100..900, default 100) and three named instances (Thin, Regular, Bold).
Every glyph is a box with a horizontal bar whose height grows with the weight, so the
instances differ in their vertical coordinates, which is what the instance matcher compares.

Run with Debian's fontTools: /usr/bin/python3 make_variable_font.py
"""
import io
import os

from fontTools.designspaceLib import AxisDescriptor, DesignSpaceDocument, InstanceDescriptor, SourceDescriptor
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools import varLib

GLYPHS = {"A": 0x41, "H": 0x48, "O": 0x4F, "a": 0x61, "e": 0x65, "o": 0x6F,
          "zero": 0x30, "g": 0x67, "W": 0x57}
ORDER = [".notdef"] + list(GLYPHS)
FAMILY = "Corva Prueba Var"


def glyph(width, top, bar, index, empty=False):
    pen = TTGlyphPen(None)
    if empty:
        return pen.glyph()
    # Outer box.
    pen.moveTo((50, 0)); pen.lineTo((50, top)); pen.lineTo((width - 50, top)); pen.lineTo((width - 50, 0))
    pen.closePath()
    # Bar whose height depends on the master; its position depends on the glyph.
    y = 100 + 20 * index
    pen.moveTo((100, y)); pen.lineTo((width - 100, y)); pen.lineTo((width - 100, y + bar)); pen.lineTo((100, y + bar))
    pen.closePath()
    return pen.glyph()


def master(bar, top, style, family, symbols, empty):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(ORDER)
    fb.setupCharacterMap({(0xE000 + i if symbols else code): name
                          for i, (name, code) in enumerate(GLYPHS.items())})
    glyphs = {name: glyph(600, top, bar, i, empty) for i, name in enumerate(ORDER)}
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (600, 50) for name in ORDER})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": style})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    out = io.BytesIO()
    fb.save(out)
    out.seek(0)
    return TTFont(out)


def build(path, family, symbols=False, empty=False):
    doc = DesignSpaceDocument()
    axis = AxisDescriptor()
    axis.tag, axis.name, axis.minimum, axis.default, axis.maximum = "wght", "Weight", 100, 100, 900
    doc.addAxis(axis)
    for bar, top, weight, style in ((40, 700, 100, "Thin"), (200, 760, 900, "Black")):
        source = SourceDescriptor()
        source.font = master(bar, top, style, family, symbols, empty)
        source.location = {"Weight": weight}
        source.familyName = family
        source.styleName = style
        doc.addSource(source)
    for weight, style in ((100, "Thin"), (400, "Regular"), (700, "Bold")):
        instance = InstanceDescriptor()
        instance.familyName = family
        instance.styleName = style
        instance.location = {"Weight": weight}
        doc.addInstance(instance)
    font, _, _ = varLib.build(doc)
    font.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(here, "CorvaPruebaVar.ttf"), FAMILY)
    build(os.path.join(here, "CorvaPruebaSimbolos.ttf"), "Corva Prueba Simbolos", symbols=True)
    build(os.path.join(here, "CorvaPruebaVacia.ttf"), "Corva Prueba Vacia", empty=True)


if __name__ == "__main__":
    main()
