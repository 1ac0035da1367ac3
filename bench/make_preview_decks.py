#!/usr/bin/env python3
"""Large decks for PreviewBench, made from a small deck by copying its slides.

    make_preview_decks.py <small.pptx> <out-folder> [slides [picture ...]]

Writes <out-folder>/copies.pptx (the small deck's slides copied round-robin to
`slides` slides, default 400) and <out-folder>/pictures.pptx (the same, each
slide also showing one of ten generated ~680 KB PNG pictures over its whole
frame, or of the PNG or JPEG pictures given). Relationships to notes and comments are dropped from the copies so
that every copied part stays reachable from one slide only. The copies are counted back from the
last slide, which is always a copy of the first with the first picture: so a large deck's last
slide and a one-slide deck's only slide are the same slide.
"""
import random
import re
import struct
import sys
import zipfile
import zlib

SLIDE_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide"
IMAGE_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"
SLIDE_CONTENT = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml"
PICTURE_COUNT = 10


def png(width, height, seed):
    """An RGBA picture: a gradient with one bit of noise in red and green (~680 KB at 839 x 1024)."""
    rng = random.Random(seed)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        noise = rng.randbytes(width * 4)
        row = bytearray(width * 4)
        for x in range(width):
            i = x * 4
            row[i] = ((x * 255 // width) & 0xFC) | (noise[i] & 1)
            row[i + 1] = ((y * 255 // height) & 0xFC) | (noise[i + 1] & 1)
            row[i + 2] = ((seed * 25) & 0xFC)
            row[i + 3] = 0xFF
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")


def picture_shape(relationship, shape_id, cx, cy):
    return (f'<p:pic><p:nvPicPr><p:cNvPr id="{shape_id}" name="Picture {shape_id}"/><p:cNvPicPr/><p:nvPr/>'
            f'</p:nvPicPr><p:blipFill><a:blip r:embed="{relationship}"/><a:stretch><a:fillRect/></a:stretch>'
            f'</p:blipFill><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>'
            f'<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>')


def slide_targets(source):
    """The small deck's slide parts, in presentation order."""
    rels = source.read("ppt/_rels/presentation.xml.rels").decode()
    presentation = source.read("ppt/presentation.xml").decode()
    targets = {}
    for element in re.findall(r"<Relationship [^>]*>", rels):
        ident = re.search(r'Id="([^"]+)"', element).group(1)
        target = re.search(r'Target="([^"]+)"', element).group(1)
        if re.search(r'Type="' + re.escape(SLIDE_TYPE) + '"', element):
            targets[ident] = "ppt/" + target
    order = re.findall(r'<p:sldId [^>]*r:id="([^"]+)"', presentation)
    return [targets[ident] for ident in order]


def make_deck(source_path, out_path, slide_count, with_pictures, picture_files=()):
    with zipfile.ZipFile(source_path) as source:
        slides = slide_targets(source)
        size = re.search(r'<p:sldSz cx="(\d+)" cy="(\d+)"', source.read("ppt/presentation.xml").decode())
        cx, cy = size.group(1), size.group(2)
        pictures = []
        if with_pictures:
            pictures = [(open(f, "rb").read(), f.rsplit(".", 1)[-1].lower()) for f in picture_files] or \
                [(png(839, 1024, seed), "png") for seed in range(PICTURE_COUNT)]
        with zipfile.ZipFile(out_path, "w", zipfile.ZIP_DEFLATED) as out:
            skipped = set(slides) | {s.replace("slides/", "slides/_rels/") + ".rels" for s in slides}
            for item in source.infolist():
                name = item.filename
                if name in skipped or name.startswith("ppt/notesSlides/") or name.startswith("ppt/comments/"):
                    continue
                data = source.read(name)
                if name == "ppt/presentation.xml":
                    ids = "".join(f'<p:sldId id="{256 + i}" r:id="rIdCopy{i}"/>' for i in range(slide_count))
                    data = re.sub(rb"<p:sldIdLst>.*?</p:sldIdLst>", b"<p:sldIdLst>" + ids.encode() +
                                  b"</p:sldIdLst>", data, flags=re.S)
                elif name == "ppt/_rels/presentation.xml.rels":
                    text = re.sub(r'<Relationship [^>]*Type="' + re.escape(SLIDE_TYPE) + r'"[^>]*/>', "",
                                  data.decode())
                    copies = "".join(f'<Relationship Id="rIdCopy{i}" Type="{SLIDE_TYPE}" '
                                     f'Target="slides/copy{i}.xml"/>' for i in range(slide_count))
                    data = text.replace("</Relationships>", copies + "</Relationships>").encode()
                elif name == "[Content_Types].xml":
                    text = re.sub(r'<Override PartName="/ppt/(slides|notesSlides|comments)/[^>]*/>', "",
                                  data.decode())
                    for extension in sorted({kind for _, kind in pictures}):
                        if f'Extension="{extension}"' not in text:
                            content = "image/png" if extension == "png" else "image/jpeg"
                            text = text.replace("</Types>", f'<Default Extension="{extension}" '
                                                f'ContentType="{content}"/></Types>')
                    overrides = "".join(f'<Override PartName="/ppt/slides/copy{i}.xml" ContentType="{SLIDE_CONTENT}"/>'
                                        for i in range(slide_count))
                    data = text.replace("</Types>", overrides + "</Types>").encode()
                out.writestr(item, data)
            for index, (picture, extension) in enumerate(pictures):
                out.writestr(f"ppt/media/large{index}.{extension}", picture, zipfile.ZIP_STORED)
            for i in range(slide_count):
                # Counted back from the last slide, so that every deck's last slide is a copy of the
                # small deck's first with the first picture: the last slide of a large deck and the
                # only slide of a one-slide deck are then one slide, and their costs differ by the deck.
                copy = i - (slide_count - 1)
                part = slides[copy % len(slides)]
                xml = source.read(part).decode()
                rels_name = part.replace("slides/", "slides/_rels/") + ".rels"
                rels = source.read(rels_name).decode() if rels_name in source.namelist() else \
                    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' \
                    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"></Relationships>'
                rels = re.sub(r'<Relationship [^>]*/(notesSlide|comments)"[^>]*/>', "", rels)
                if with_pictures:
                    rels = rels.replace("</Relationships>", f'<Relationship Id="rIdLarge" Type="{IMAGE_TYPE}" '
                                        f'Target="../media/large{copy % len(pictures)}.{pictures[copy % len(pictures)][1]}"/>'
                                        '</Relationships>')
                    xml = xml.replace("</p:spTree>", picture_shape("rIdLarge", 9000, cx, cy) + "</p:spTree>", 1)
                out.writestr(f"ppt/slides/copy{i}.xml", xml)
                out.writestr(f"ppt/slides/_rels/copy{i}.xml.rels", rels)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, folder = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    make_deck(source, f"{folder}/copies.pptx", count, False)
    make_deck(source, f"{folder}/pictures.pptx", count, True, sys.argv[4:])


if __name__ == "__main__":
    main()
