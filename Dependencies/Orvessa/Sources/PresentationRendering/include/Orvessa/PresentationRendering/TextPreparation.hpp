#pragma once
// The one way a layout text becomes text the engine lays out: runs cut into
// font spans, colours, underline, language and paragraph styles, then lines
// spaced the way Office spaces them. Text drawing, text fitting, table row
// sizing and the text box metrics all measure this same text, so they agree on
// line breaks and heights.
//
// After building the text it is laid out once, line by line:
// - a line of a paragraph with exact point spacing gets minus its font leading
//   as its line adjustment, so the spacing is not widened by the leading;
// - any other line is measured with the single-spaced Office lines of its fonts
//   (the largest ascent and descent among them) and set in that line, so its
//   baseline and the text's height are where Office puts them; each pair of
//   lines is given the adjustment that puts the second baseline where Office's
//   metrics and the paragraph's line height multiple put it;
// - every case the engine can only approximate keeps the engine's own spacing
//   for that line and adds a notice.
// Adjustments live in each line's paragraph style (read from the line's first
// character); setting them does not lay the text out again. The text is shaped
// once, for the paragraphs alone and the whole text, and handed out shaped.
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutText.hpp>
#include <Orvessa/PresentationRendering/AttributedText.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/ShapedText.hpp>

namespace Orvessa::PresentationRendering {

struct PreparedText {
    AttributedText attributed;
    /// In the order they arose, each with the caller's element identifier.
    std::vector<RenderNotice> notices;
    /// `attributed` shaped: measuring and drawing lay it out from this without shaping again.
    ShapedText shaped;
};

/// The width of the text's box in text units; the text's left and right insets
/// are subtracted here. Never fails; a text without paragraphs gives an empty
/// text and no notice.
PreparedText prepareText(const PresentationModel::LayoutText& text, double width, const std::string& id);

}  // namespace Orvessa::PresentationRendering
