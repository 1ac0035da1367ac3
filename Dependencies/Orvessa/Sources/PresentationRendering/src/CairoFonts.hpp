#pragma once
// Fonts of the text engine as Cairo draws them.
#include <cairo.h>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

/// The Cairo face over `font`'s whole FreeType face: made on first use and kept
/// for the rest of the process, as the text engine keeps its faces. Null when
/// Cairo refuses the face. Glyph ids of the text engine are this face's own.
/// Text drawn by its characters, hinted (a placeholder's label), needs this face.
cairo_font_face_t* cairoFace(const Font& font);
/// As above for drawing glyphs by index, unhinted, onto `target`: pixels get the
/// font's drawing face, vector output (a PDF) the whole face, whose character map
/// tells which text a glyph shows. A recording (a shadow's) counts as pixels
/// unless a VectorOutput lives, as a PDF may replay it as vectors.
cairo_font_face_t* cairoFace(const Font& font, cairo_surface_t* target);
/// The FreeType face cairoFace() draws `font` onto `target` with.
FT_FaceRec_* freeTypeFaceFor(const Font& font, cairo_surface_t* target);

/// Marks vector output being drawn, until it is destroyed: while any lives, text
/// drawn onto recordings keeps the whole face.
class VectorOutput {
public:
    VectorOutput();
    ~VectorOutput();
    VectorOutput(const VectorOutput&) = delete;
    VectorOutput& operator=(const VectorOutput&) = delete;
};

}  // namespace Orvessa::PresentationRendering
