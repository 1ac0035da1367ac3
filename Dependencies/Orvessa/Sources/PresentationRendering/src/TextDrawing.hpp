#pragma once
// The renderer's text step: draws a node's text into its text rectangle.
//
// The text is prepared once (fonts, spacing), measured, placed inside the
// insets by its vertical alignment and clipped as its overflow settings say:
// each side is clipped to the text area unless the overflow names that side
// `overflow`. A block taller than the area starts at the top unless overflow
// settings are present, which keep the alignment and let it rise above. Text
// more than 1 point larger than a clipped side is reported. Unwrapped text is
// set in a frame at least as wide as its longest line, and right- or
// centre-aligned lines are moved back so they stay aligned to the text area.
#include <cairo.h>

#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

namespace Orvessa::PresentationRendering {

/// Draws into the box (0, 0, rect.width, rect.height); the rectangle's origin
/// is not used. Returns the preparation's notices, then its own, each with
/// `elementID`. Leaves the context's state as found. `prepared`, when given, is
/// the text already prepared for `rect.width` and `elementID`.
std::vector<RenderNotice> drawText(const PresentationModel::LayoutText& text, const RenderRect& rect, cairo_t* context,
                                   const std::string& elementID, const PreparedText* prepared = nullptr);

}  // namespace Orvessa::PresentationRendering
