#pragma once
// How the lines of a paragraph are placed: alignment, wrapping, indents,
// paragraph spacing and line heights. TextFrame documents how each setting
// acts; `paragraphStyle` makes one from a layout paragraph.
#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutText.hpp>

namespace Orvessa::PresentationRendering {

enum class TextAlignment { left, centered, right, justified };

/// The engine's tab stops when a style gives none of its own: twelve, 28 points apart.
std::vector<double> defaultTabStops();
enum class LineBreakMode { wordWrapping, clipping };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::left;
    LineBreakMode lineBreakMode = LineBreakMode::wordWrapping;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double paragraphSpacingBefore = 0;
    /// After the paragraph.
    double paragraphSpacing = 0;
    std::optional<double> lineHeightMultiple{};
    std::optional<double> minimumLineHeight{};
    std::optional<double> maximumLineHeight{};
    /// Added to the advance after each line that starts with this style.
    std::optional<double> lineSpacingAdjustment{};
    /// When both are set, a line that starts with this style reaches this far
    /// above and below its baseline, with no leading, in place of its fonts' metrics.
    std::optional<double> lineAscent{};
    std::optional<double> lineDescent{};
    /// Left tab stops in points from the column's left edge, ascending.
    std::vector<double> tabStops = defaultTabStops();
    /// Beyond the last stop a tab moves to the next multiple of this when it
    /// is above 0; otherwise it is as wide as a space.
    double defaultTabInterval = 0;

    bool operator==(const ParagraphStyle&) const = default;
};

/// The style of a layout paragraph. "ctr", "r" and "just" align centred, right
/// and justified, anything else left; the text's wrap flag chooses word
/// wrapping or clipping; indents below 0 (or not numbers) become 0. A
/// percentage space before is a share of `firstHeight` (the largest font size
/// on the first line), a percentage space after of `lastHeight`; points are
/// used as they are, and an absent value falls back to `spaceBefore` or
/// `spaceAfter`. Line spacing in percent sets the line height multiple, in
/// points both the minimum and maximum line height; absent, the multiple is
/// `lineSpacing`. `lineAdjustment`, when given, becomes the line spacing adjustment.
ParagraphStyle paragraphStyle(const PresentationModel::LayoutParagraph& paragraph, bool wrap, double firstHeight,
                              double lastHeight, std::optional<double> lineAdjustment);

}  // namespace Orvessa::PresentationRendering
