#pragma once
// The text engine's layout: an attributed text set into lines of shaped
// glyphs in a column of a given width. Every measurement and every drawing of
// text goes through it, so line breaks and heights agree everywhere.
//
// The rules, written down once:
// - Paragraphs end after a line feed, a carriage return (with a following line
//   feed), U+0085 or U+2029; U+2028, U+000B and U+000C end a line inside one.
//   The character that ends a line belongs to it; a text that ends with such a
//   character gets no empty line after it.
// - Each paragraph's lines break where ICU's line breaking allows, as late as
//   the column allows (white space at a line's end does not count). A break
//   follows the rules of the language of the character before it (Japanese
//   lets small kana start a line; the rules without a language do not). A
//   word wider than the column breaks between characters. A `clipping` paragraph breaks
//   only where it must. Indents narrow the column: `firstLineHeadIndent` on a
//   paragraph's first line, `headIndent` on the rest. The paragraph's style is
//   read from its first character.
// - Text is cut into items of one set of attributes (paragraph styles aside),
//   one script and one bidirectional level (ICU's bidi algorithm, the
//   paragraph's direction from its first strong character); HarfBuzz shapes
//   each item in its direction and language (its ISO 639 language, Chinese with
//   its region or script, which choose a font's local glyph forms), once (see
//   ShapedText). A line has one glyph run per item it holds, in visual order;
//   white space at a line's end takes the paragraph's level, so it stays at the
//   trailing edge. A line edge that HarfBuzz marks unsafe to break at is shaped
//   again on its own, for the line's width and its glyphs. Control characters
//   other than tabs draw nothing.
// - A tab (drawn as a space) reaches to the first of the paragraph's tabStops
//   beyond where it starts, measured from the column's left edge (so the
//   indent counts), on every line anew; past the last stop, to the next
//   multiple of defaultTabInterval when that is above 0, else a space's width.
//   A headIndent beyond firstLineHeadIndent (a hanging indent) is a stop too.
//   Tabs take their width before lines break, and justification leaves them be.
// - A line's ascent, descent and leading are the largest of the fonts of its
//   glyph runs (horizontal header metrics); a line without a font takes the
//   English system font at 12 points. A style at the line's first character
//   that sets both lineAscent and lineDescent gives them instead, with no leading.
// - Line heights follow the style at the line's first character: the height is
//   (ascent + descent) × lineHeightMultiple (when above 0), then raised to
//   minimumLineHeight and lowered to maximumLineHeight (each when above 0). The
//   baseline lies `descent` above the bottom of that height, so extra height
//   goes above the text. The font's leading follows the height.
// - The advance to the next line is height + leading, plus that style's
//   lineSpacingAdjustment; a paragraph's last line adds its paragraphSpacing
//   and the next paragraph's first line its paragraphSpacingBefore. Nothing is
//   added before the first line or after the last.
// - Line origins are baselines, in points from the frame's top-left, y downward;
//   x includes the indent and the alignment's offset. Justified lines but a
//   paragraph's last are stretched to the column: the room is shared among
//   their spaces, or among all their characters when they have none; `width`
//   stays the unstretched width. Lines that would end below the frame's height
//   are left out, the first line always stays.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <Orvessa/PresentationModel/LayoutTransform.hpp>
#include <Orvessa/PresentationRendering/AttributedText.hpp>
#include <Orvessa/PresentationRendering/ShapedText.hpp>

namespace Orvessa::PresentationRendering {

struct PositionedGlyph {
    std::uint32_t glyph = 0;
    /// The UTF-16 index in the whole text where the glyph's cluster starts.
    std::size_t cluster = 0;
    /// From the line's origin, in points; y downward.
    double x = 0;
    double y = 0;
    double advance = 0;
};

struct GlyphRun {
    TextRange range;
    /// The run's attributes as the text gave them; without a font the run is
    /// set in the English system font at 12 points.
    TextAttributes attributes;
    std::vector<PositionedGlyph> glyphs;
};

struct TextLine {
    TextRange range;
    std::vector<GlyphRun> runs;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    /// Advance of the glyphs without white space at the line's end.
    double width = 0;
    PresentationModel::LayoutPoint origin{};
};

class TextFrame {
public:
    /// Lays `text` out in a column `width` points wide (at least 1) from the top.
    static TextFrame layout(const AttributedText& text, double width,
                            double height = std::numeric_limits<double>::infinity());
    /// The same, with `text` shaped already: `shaped` was made from it or from
    /// a text that differs from it only in paragraph styles.
    static TextFrame layout(const AttributedText& text, const ShapedText& shaped, double width,
                            double height = std::numeric_limits<double>::infinity());
    /// Lays out only the paragraphs that start inside `paragraphs`, as if they
    /// were the whole text.
    static TextFrame layout(const AttributedText& text, const ShapedText& shaped, TextRange paragraphs, double width,
                            double height);

    const std::vector<TextLine>& lines() const { return lines_; }
    /// The widest line with its indent, and the height from the top to the
    /// bottom of the last line (its height and leading).
    PresentationModel::LayoutSize size() const { return size_; }

private:
    std::vector<TextLine> lines_;
    PresentationModel::LayoutSize size_{};
};

/// The largest point size of the line's glyph runs; 0 for no line or no run.
double largestFontSize(const TextLine* line);

}  // namespace Orvessa::PresentationRendering
