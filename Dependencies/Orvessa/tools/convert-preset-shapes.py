#!/usr/bin/env python3
"""Converts the standard's preset shape definitions (presetShapeDefinitions.xml)
into the layout engine's resource PresetShapeDefinitions.json.

Run by hand when the source edition changes, then commit the JSON and change
the expected digest in PresetShapeDefinitions.cpp to the printed value:

    convert-preset-shapes.py presetShapeDefinitions.xml \
        Sources/PresentationLayout/resources/OrvessaLab_PresentationLayout.bundle/PresetShapeDefinitions.json

The converter refuses to write a file the engine could not draw: every
formula must use a known operator with its operand count (apart from the
surplus operands the engine itself corrects when it loads the file) and every
operand must be a number, a built-in name or a value declared before it.
Faults of the source edition are mended here, each listed in ERRATA or below,
and reported as they are applied:
- a preset listed twice word for word (a second "upDownArrow") is kept once;
  a repeat that differs is refused;
- elements in the misspelt namespace "http://scemas.openxmlformats.org/..."
  (the guides of "pentagon") are read as DrawingML.
"""
import hashlib
import json
import re
import sys
import xml.etree.ElementTree as ElementTree

DRAWINGML_NAMESPACES = (
    "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://scemas.openxmlformats.org/drawingml/2006/main",  # a misspelling in the source
)
EXPECTED_PRESETS = 186

# (preset, guide, formula in the source, formula meant): guides whose formula
# names a value the preset never declares.
ERRATA = [
    ("leftArrow", "y1", "+- vc 0 dy", "+- vc 0 dy1"),
]

# (preset, text rectangle in the source, text rectangle meant): rectangles
# whose edges are swapped, so that they turn inside out.
RECT_ERRATA = [
    ("pie", ["il", "ir", "it", "ib"], ["il", "it", "ir", "ib"]),
]

OPERAND_COUNTS = {
    "*/": 3, "+-": 3, "+/": 3, "?:": 3, "abs": 1, "at2": 2, "cat2": 3, "cos": 2, "max": 2,
    "min": 2, "mod": 3, "pin": 3, "sat2": 3, "sin": 2, "sqrt": 1, "tan": 2, "val": 1,
}
# Formulas with a surplus trailing operand, which the engine drops when it loads the file.
CORRECTED_AT_LOAD = {"+- xH 0 dxB 0", "+- yH 0 dyB 0", "+- xI 0 dxJ 0", "+- yI 0 dyJ 0"}
BUILT_IN_NAMES = {"l", "t", "r", "b", "w", "h", "hc", "vc", "ss", "ls",
                  "cd2", "cd4", "cd8", "3cd4", "3cd8", "5cd8", "7cd8"} | {
    prefix + str(n) for prefix in ("wd", "hd", "ssd") for n in (2, 3, 4, 5, 6, 8, 10, 12, 16, 32)}
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def local(tag):
    return tag.split("}", 1)[-1]


def namespace(tag):
    return tag[1:].split("}", 1)[0] if tag.startswith("{") else ""


def declarations(element):
    if element is None:
        return []
    return [[gd.get("name", ""), gd.get("fmla", "")] for gd in element if local(gd.tag) == "gd"]


def point(pt):
    return [pt.get("x"), pt.get("y")]


def command(element):
    name = local(element.tag)
    if name == "arcTo":
        return [name] + [element.get(key) for key in ("wR", "hR", "stAng", "swAng")]
    operands = []
    for pt in element:
        operands += point(pt)
    return [name] + operands


def path(element):
    result = {"stroke": element.get("stroke", "true") not in ("0", "false", "off")}
    for attribute, key in (("w", "width"), ("h", "height")):
        if element.get(attribute) is not None:
            result[key] = float(element.get(attribute))
    if element.get("fill") is not None:
        result["fillMode"] = element.get("fill")
    result["commands"] = [command(child) for child in element]
    return result


def definition(shape):
    def child(name):
        for element in shape:
            if local(element.tag) == name:
                if namespace(element.tag) not in DRAWINGML_NAMESPACES:
                    sys.exit(f"{local(shape.tag)}: {name} in the namespace {namespace(element.tag)!r}")
                if namespace(element.tag) != DRAWINGML_NAMESPACES[0]:
                    print(f"{local(shape.tag)}: read {name} in a misspelt namespace as DrawingML", file=sys.stderr)
                return element
        return None

    result = {
        "adjustments": declarations(child("avLst")),
        "guides": declarations(child("gdLst")),
        "paths": [path(p) for p in (child("pathLst") or [])],
    }
    rect = child("rect")
    if rect is not None:
        result["rect"] = [rect.get(key) for key in ("l", "t", "r", "b")]
    return result


def apply_errata(shapes):
    for preset, guide, written, meant in ERRATA:
        declarations = [d for d in shapes[preset]["guides"] if d[0] == guide]
        if [d[1] for d in declarations] != [written]:
            sys.exit(f"{preset}: guide {guide} is no longer {written!r}; check ERRATA")
        declarations[0][1] = meant
        print(f"{preset}: guide {guide} {written!r} read as {meant!r}", file=sys.stderr)
    for preset, written, meant in RECT_ERRATA:
        if shapes[preset].get("rect") != written:
            sys.exit(f"{preset}: the text rectangle is no longer {written}; check RECT_ERRATA")
        shapes[preset]["rect"] = meant
        print(f"{preset}: text rectangle {written} read as {meant}", file=sys.stderr)


def check(name, shape):
    """Exits unless every formula and operand of the preset can be evaluated."""
    known = set(BUILT_IN_NAMES)

    def operand(text, where):
        if text not in known and not NUMBER.fullmatch(text):
            sys.exit(f"{name}: {where} uses {text!r}, which is neither a number nor declared before")

    for guide, formula in shape["adjustments"] + shape["guides"]:
        pieces = formula.split()
        if formula not in CORRECTED_AT_LOAD and (not pieces or OPERAND_COUNTS.get(pieces[0]) != len(pieces) - 1):
            sys.exit(f"{name}: guide {guide} has the malformed formula {formula!r}")
        for text in pieces[1:]:
            operand(text, f"guide {guide}")
        known.add(guide)
    for text in shape.get("rect", []):
        operand(text, "the text rectangle")
    for path in shape["paths"]:
        for command in path["commands"]:
            for text in command[1:]:
                operand(text, command[0])


def main(source, destination):
    with open(source, "rb") as file:
        data = file.read()
    shapes = {}
    for shape in ElementTree.fromstring(data):
        name = local(shape.tag)
        converted = definition(shape)
        if name in shapes:
            if shapes[name] != converted:
                sys.exit(f"{name} is defined twice, differently")
            print(f"dropped a verbatim repeat of {name}", file=sys.stderr)
            continue
        shapes[name] = converted
    apply_errata(shapes)
    for name, shape in shapes.items():
        check(name, shape)
    if len(shapes) != EXPECTED_PRESETS:
        sys.exit(f"{len(shapes)} presets, expected {EXPECTED_PRESETS}")
    digest = hashlib.sha256(data).hexdigest()
    document = {"sourceSHA256": digest, "shapes": shapes}
    with open(destination, "w", encoding="utf-8") as file:
        json.dump(document, file, sort_keys=True, indent=1, ensure_ascii=False)
        file.write("\n")
    print(digest)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert-preset-shapes.py SOURCE.xml DESTINATION.json")
    main(sys.argv[1], sys.argv[2])
