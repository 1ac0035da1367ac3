#pragma once
// The renderer's text step: draws a node's text into its text rectangle and
// returns what it had to cut or approximate.
//
// This build has no text engine yet: the call draws nothing and reports
// nothing. Shaping, line breaking, font fallback and drawing will fill this
// function behind the same signature.
#include <cairo.h>

#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

/// `elementID` goes into every notice. Leaves the context's state as found.
std::vector<RenderNotice> drawText(const PresentationModel::LayoutText& text, const RenderRect& rect, cairo_t* context,
                                   const std::string& elementID);

}  // namespace Orvessa::PresentationRendering
