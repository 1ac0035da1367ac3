#pragma once
// Text boxes for the tests of text drawing, fitting, table sizing and metrics,
// set in the probe font (every glyph a box 0.5 em wide, 0.05–0.45 em across
// and 0.7 em tall above the baseline), and a canvas to draw them on.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include "../Text/TestFonts.hpp"
#include "TextMeasurement.hpp"

namespace Orvessa::PresentationRendering::TextBoxFixtures {

/// One paragraph per line, each one run of the probe font at `size`.
inline PresentationModel::LayoutText probeText(const std::vector<std::string>& lines, double size, bool wrap,
                                               const std::string& alignment = "l") {
    PresentationModel::LayoutText text;
    for (const std::string& line : lines) {
        PresentationModel::LayoutParagraph paragraph =
            TestFonts::paragraph({TestFonts::run(line, TestFonts::probeFamily, size)});
        paragraph.alignment = alignment;
        text.paragraphs.push_back(paragraph);
    }
    text.wrap = wrap;
    return text;
}

/// The suggested size the text steps measure for `text` in a box `boxWidth` wide.
inline PresentationModel::LayoutSize measured(const PresentationModel::LayoutText& text, double boxWidth) {
    PreparedText prepared = prepareText(text, boxWidth, "m");
    return suggestedSize(prepared, text.wrap, boxWidth - text.left - text.right);
}

/// A text node with a rectangle shape, placed at (x, y).
inline PresentationModel::LayoutNode textNode(const std::string& id, PresentationModel::LayoutSize size, double x,
                                              double y, PresentationModel::LayoutText text) {
    PresentationModel::LayoutNode node;
    node.id = id + "-node";
    node.sourceElementID = id;
    node.size = size;
    node.transform = PresentationModel::LayoutTransform::translation(x, y);
    node.content = PresentationModel::LayoutContent::shape(PresentationModel::LayoutShape::rectangle);
    node.text = std::move(text);
    return node;
}

}  // namespace Orvessa::PresentationRendering::TextBoxFixtures
