#pragma once
// Fonts of the text engine as Cairo draws them.
#include <cairo.h>

#include <Orvessa/PresentationRendering/Font.hpp>

namespace Orvessa::PresentationRendering {

/// The Cairo face over `font`'s FreeType face: made on first use and kept for
/// the rest of the process, as the text engine keeps its faces. Null when Cairo
/// refuses the face. Glyph ids of the text engine are this face's own.
cairo_font_face_t* cairoFace(const Font& font);

}  // namespace Orvessa::PresentationRendering
