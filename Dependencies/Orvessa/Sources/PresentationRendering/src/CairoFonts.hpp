#pragma once
// Fonts of the text engine as Cairo draws them.
#include <cairo.h>

#include <cstdint>
#include <span>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

/// The Cairo face over `font`'s whole FreeType face: made on first use and kept
/// for the rest of the process, as the text engine keeps its faces. Null when
/// Cairo refuses the face. Glyph ids of the text engine are this face's own.
/// Text drawn by its characters, hinted (a placeholder's label), needs this face.
cairo_font_face_t* cairoFace(const Font& font);
/// As above for drawing these glyphs by index, unhinted, onto `target`: pixels get
/// a drawing face of the font for them, vector output (a PDF) the whole face, whose
/// character map tells which text a glyph shows. A recording (a shadow's) counts as
/// pixels unless a VectorOutput lives, as a PDF may replay it as vectors.
cairo_font_face_t* cairoFace(const Font& font, cairo_surface_t* target, std::span<const std::uint32_t> glyphs);
/// The FreeType face cairoFace() draws these glyphs of `font` onto `target` with.
FT_FaceRec_* freeTypeFaceFor(const Font& font, cairo_surface_t* target, std::span<const std::uint32_t> glyphs);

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
