#pragma once
// Fonts of the text engine as Cairo draws them.
#include <cairo.h>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

/// The Cairo face over `font`'s whole FreeType face: made on first use and kept
/// for the rest of the process, as the text engine keeps its faces. Null when
/// Cairo refuses the face. Glyph ids of the text engine are this face's own.
cairo_font_face_t* cairoFace(const Font& font);
/// As above for drawing glyphs onto `target`: an image gets the font's drawing
/// face; other output (a PDF) the whole face, whose character map tells which
/// text a glyph shows.
cairo_font_face_t* cairoFace(const Font& font, cairo_surface_t* target);
/// The FreeType face cairoFace() draws `font` onto `target` with.
FT_FaceRec_* freeTypeFaceFor(const Font& font, cairo_surface_t* target);

}  // namespace Orvessa::PresentationRendering
