/*
 * Turns a laid-out paragraph's properties into the style that text layout uses. Alignment,
 * wrapping, indents and spacing are mapped independently; percentage spacing before and after is
 * resolved against the first and last line heights passed in, while percentage line spacing stays
 * a multiple.
 */
#include "Orvessa/PresentationRendering/ParagraphStyle.hpp"

#include <cmath>

namespace Orvessa::PresentationRendering {

// Twelve ascending stops, from 28 to 336.
std::vector<double> defaultTabStops() {
    constexpr int count = 12;
    constexpr double interval = 28;
    std::vector<double> stops;
    for (int i = 1; i <= count; ++i) stops.push_back(i * interval);
    return stops;
}

namespace {

using PresentationModel::LayoutSpacing;

double indentOrZero(double value) {
    // NaN needs its own test because it compares false with 0.
    return std::isnan(value) || value < 0 ? 0 : value;
}

TextAlignment alignment(const std::string& value) {
    if (value == "ctr") return TextAlignment::centered;
    if (value == "r") return TextAlignment::right;
    if (value == "just") return TextAlignment::justified;
    return TextAlignment::left;
}

// A percentage is a share of `lineHeight`; points are used as they are.
double spacing(const std::optional<LayoutSpacing>& value, double fallback, double lineHeight) {
    // The plain number serves when no typed value was given.
    if (!value) return fallback;
    if (const auto* percentage = std::get_if<LayoutSpacing::Percentage>(&value->value)) {
        return lineHeight * percentage->value;
    }
    return std::get<LayoutSpacing::Points>(value->value).value;
}

}  // namespace

ParagraphStyle paragraphStyle(const PresentationModel::LayoutParagraph& paragraph, bool wrap, double firstHeight,
                              double lastHeight, std::optional<double> lineAdjustment) {
    ParagraphStyle style;
    style.alignment = alignment(paragraph.alignment);
    style.lineBreakMode = wrap ? LineBreakMode::wordWrapping : LineBreakMode::clipping;
    // A negative indent makes a hanging one: margin 36 with indent -18 starts the first line at 18
    // and the others at 36.
    style.firstLineHeadIndent = indentOrZero(paragraph.leftMargin + paragraph.indent);
    style.headIndent = indentOrZero(paragraph.leftMargin);
    style.paragraphSpacingBefore = spacing(paragraph.spaceBeforeValue, paragraph.spaceBefore, firstHeight);
    style.paragraphSpacing = spacing(paragraph.spaceAfterValue, paragraph.spaceAfter, lastHeight);
    if (!paragraph.lineSpacingValue) {
        style.lineHeightMultiple = paragraph.lineSpacing;
    } else if (const auto* percentage = std::get_if<LayoutSpacing::Percentage>(&paragraph.lineSpacingValue->value)) {
        style.lineHeightMultiple = percentage->value;
    } else {
        double points = std::get<LayoutSpacing::Points>(paragraph.lineSpacingValue->value).value;
        // Equal minimum and maximum pin the line to an exact height, whatever its fonts measure.
        style.minimumLineHeight = points;
        style.maximumLineHeight = points;
    }
    style.lineSpacingAdjustment = lineAdjustment;
    return style;
}

}  // namespace Orvessa::PresentationRendering
