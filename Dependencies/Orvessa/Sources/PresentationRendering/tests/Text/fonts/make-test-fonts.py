#!/usr/bin/python3
"""Builds the small fonts the text engine's tests lay text out with.

Usage: make-test-fonts.py OUTPUT_FOLDER

Every glyph is a box 500 units wide at 1000 units per em, so widths are easy
to reckon with. The faces:
- "Tavolin Probe" Regular and Italic (no bold face): horizontal header
  800/-200/250, OS/2 version 4 with USE_TYPO_METRICS, typographic metrics
  750/-250/100, Windows metrics 900/300.
- One face per case of the Office line metrics, named after the case, whose
  OS/2 table is written byte by byte (see OS2_CASES).
"""
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.DefaultTable import DefaultTable

UNITS_PER_EM = 1000
ADVANCE = 500
CHARACTERS = [chr(c) for c in range(0x20, 0x7F)]


def box_glyph(empty):
    pen = TTGlyphPen(None)
    if not empty:
        pen.moveTo((50, 0))
        pen.lineTo((50, 700))
        pen.lineTo((450, 700))
        pen.lineTo((450, 0))
        pen.closePath()
    return pen.glyph()


def os2_bytes(version, fs_selection, typo, win, length=78):
    """An OS/2 table of `length` bytes with the fields the line metrics read."""
    data = bytearray(max(length, 96))
    struct.pack_into(">HhHHH", data, 0, version, ADVANCE, 400, 5, 0)
    struct.pack_into(">H", data, 62, fs_selection)
    struct.pack_into(">HH", data, 64, 0x20, 0x7E)
    struct.pack_into(">hhh", data, 68, *typo)
    struct.pack_into(">HH", data, 74, *win)
    return bytes(data[:length])


USE_TYPO_METRICS = 0x80
REGULAR = 0x40
ITALIC = 0x01

# family name -> (OS/2 bytes, whether the face has an fvar table)
OS2_CASES = {
    "Tavolin OS2 Short": (os2_bytes(0, REGULAR, (750, -250, 100), (1854, 434), length=77), False),
    "Tavolin OS2 Windows": (os2_bytes(0, REGULAR, (750, -250, 100), (1854, 434), length=78), False),
    "Tavolin OS2 Version3 Typo": (os2_bytes(3, REGULAR | USE_TYPO_METRICS, (750, -250, 100), (900, 300), 96), False),
    "Tavolin OS2 Version4 Typo": (os2_bytes(4, REGULAR | USE_TYPO_METRICS, (750, -250, 100), (900, 300), 96), False),
    "Tavolin OS2 Positive Descender": (os2_bytes(4, REGULAR | USE_TYPO_METRICS, (750, 200, 0), (900, 300), 96), False),
    "Tavolin OS2 Variable": (os2_bytes(4, REGULAR | USE_TYPO_METRICS, (750, -250, 100), (900, 300), 96), True),
}


def build(family, style, path, os2=None, variable=False, italic=False):
    glyph_order = [".notdef"] + ["g%04X" % ord(c) for c in CHARACTERS]
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap({ord(c): "g%04X" % ord(c) for c in CHARACTERS})
    builder.setupGlyf({name: box_glyph(name in (".notdef", "g0020")) for name in glyph_order})
    builder.setupHorizontalMetrics({name: (ADVANCE, 50) for name in glyph_order})
    builder.setupHorizontalHeader(ascent=800, descent=-200, lineGap=250)
    postscript = family.replace(" ", "") + "-" + style
    builder.setupNameTable({"familyName": family, "styleName": style, "psName": postscript,
                            "fullName": family + " " + style, "uniqueFontIdentifier": postscript})
    builder.setupOS2(version=4, usWeightClass=400, fsSelection=(ITALIC if italic else REGULAR) | USE_TYPO_METRICS,
                     sTypoAscender=750, sTypoDescender=-250, sTypoLineGap=100, usWinAscent=900, usWinDescent=300)
    builder.setupPost()
    if italic:
        builder.font["head"].macStyle = 0x02
    if variable:
        builder.setupFvar(axes=[("wght", 400, 400, 700, "Weight")],
                          instances=[{"location": {"wght": 400}, "stylename": "Regular"}])
    if os2 is not None:
        raw = DefaultTable("OS/2")
        raw.data = os2
        builder.font["OS/2"] = raw
    builder.save(path)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    build("Tavolin Probe", "Regular", os.path.join(folder, "TavolinProbe-Regular.ttf"))
    build("Tavolin Probe", "Italic", os.path.join(folder, "TavolinProbe-Italic.ttf"), italic=True)
    for family, (os2, variable) in OS2_CASES.items():
        name = family.replace(" ", "")
        build(family, "Regular", os.path.join(folder, name + ".ttf"), os2=os2, variable=variable)


if __name__ == "__main__":
    main()
