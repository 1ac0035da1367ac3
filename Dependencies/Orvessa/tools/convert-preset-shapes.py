#!/usr/bin/env python3
"""Converts the standard's preset shape definitions (presetShapeDefinitions.xml)
into the layout engine's resource PresetShapeDefinitions.json.

Run by hand when the source edition changes, then commit the JSON and change
the expected digest in PresetShapeDefinitions.cpp to the printed value:

    convert-preset-shapes.py presetShapeDefinitions.xml \
        Sources/PresentationLayout/resources/OrvessaLab_PresentationLayout.bundle/PresetShapeDefinitions.json

The source lists one preset twice, word for word (a second "upDownArrow"); a
verbatim repeat is dropped, a repeat that differs is refused.
"""
import hashlib
import json
import sys
import xml.etree.ElementTree as ElementTree

DRAWINGML = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
EXPECTED_PRESETS = 186


def local(tag):
    return tag.split("}", 1)[-1]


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
        return shape.find(DRAWINGML + name)

    result = {
        "adjustments": declarations(child("avLst")),
        "guides": declarations(child("gdLst")),
        "paths": [path(p) for p in (child("pathLst") or [])],
    }
    rect = child("rect")
    if rect is not None:
        result["rect"] = [rect.get(key) for key in ("l", "t", "r", "b")]
    return result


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
