/*
 * Sets shaped paragraphs into lines and places the lines down a column. Layout runs in two passes:
 * the first cuts the chosen paragraphs into lines at their break opportunities and measures them,
 * the second walks those lines from the top, adding spacing, justifying, aligning and moving them
 * into the frame until the height runs out. Glyphs and breaks come from the shaped text while
 * styles are read from the attributed text at layout time, so the text may be restyled between the
 * two, but both must hold the same string.
 */
#include "Orvessa/PresentationRendering/TextFrame.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "ShapedParagraph.hpp"
#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering {

namespace {

// Allowance for rounding when a line's width is compared to its column.
constexpr double widthTolerance = 1e-9;

// Where a line starts: its first character, and its indent from the column's
// left edge, which leaves it `available` points.
struct LineStart {
    std::size_t position;
    // Also the origin that tab stops are measured with. An indent wider than the column leaves
    // `available` negative; a wrapped line then still takes one character.
    double indent;
    double available;
};

// The end of the line, within the paragraph's content. `next` is the first
// opportunity after the line's start; it moves on with the lines.
std::size_t lineEnd(const std::u16string& text, const ShapedParagraph& shaped, const TabRuler& ruler,
                    const std::vector<UnicodeText::LineBreak>& breaks, std::size_t& next, const LineStart& line,
                    bool wraps) {
    // `next` belongs to the caller and is kept from line to line, so the paragraph's opportunities
    // are skipped over only once.
    std::size_t start = line.position;
    while (next < breaks.size() && breaks[next].position <= start) ++next;
    // This measure only moves forward, which suits the loop below: it asks for ends in ascending
    // order.
    ShapedParagraph::LineMeasure measure(shaped, ruler, start, line.indent);
    // A line whose edge cuts glyphs unsafely is measured as shaped on its own.
    auto width = [&](std::size_t end) {
        // The width leaves out white space at the end, so spaces before a break may hang past the
        // column without forcing an earlier break.
        if (!shaped.unsafeToBreak(start) && !shaped.unsafeToBreak(end)) return measure.width(end);
        const std::vector<ShapedParagraph::Edge> edges = shaped.lineEdges(start, end);
        return ShapedParagraph::LineMeasure(shaped, ruler, start, line.indent, edges).width(end);
    };
    std::optional<std::size_t> fit;
    // Takes the last opportunity that fits, stopping at the first that does not or at a mandatory
    // one. Without wrapping every opportunity counts as fitting, so only a mandatory break ends
    // the line.
    for (std::size_t i = next; i < breaks.size(); ++i) {
        const UnicodeText::LineBreak& opportunity = breaks[i];
        bool fits = !wraps || width(opportunity.position) <= line.available + widthTolerance;
        if (!fits) break;
        fit = opportunity.position;
        if (opportunity.mandatory) break;
    }
    // Past this point an opportunity still exists at `next`: the content's end is always in the
    // list, and the caller asks for a line only while its start lies before that end.
    if (fit) return *fit;
    // The first word alone is too wide: break it between characters, one at least.
    std::size_t wordEnd = breaks[next].position;
    std::size_t end = shaped.fittingEnd(ruler, start, wordEnd, line.available + widthTolerance, line.indent);
    std::u16string_view whole(text);
    // A cut inside the word moves back to the start of its character. If that leaves nothing, the
    // line takes one whole character, so each line advances and the caller's loop ends.
    end = end < wordEnd ? UnicodeText::characterStart(whole, end) : end;
    return end > start ? end : UnicodeText::characterEnd(whole, start);
}

// `to` may take in the character that closes the paragraph; `widthEnd` stops before it, and the
// edges and the width go by `widthEnd`.
TextLine makeLine(const ShapedParagraph& shaped, const TabRuler& ruler, const LineStart& start, std::size_t to,
                  std::size_t widthEnd) {
    TextLine line;
    line.range = {start.position, to - start.position};
    const std::vector<ShapedParagraph::Edge> edges = shaped.lineEdges(start.position, widthEnd);
    line.runs = shaped.lineRuns(ruler, start.position, to, start.indent, edges);
    // Each maximum is taken on its own: fonts of 12 over 3 and 10 over 5 give a line of 12 over 5.
    for (const GlyphRun& run : line.runs) {
        const Font& font = run.attributes.font ? *run.attributes.font : defaultFont();
        line.ascent = std::max(line.ascent, font.ascent());
        line.descent = std::max(line.descent, font.descent());
        line.leading = std::max(line.leading, font.leading());
    }
    line.width = ShapedParagraph::LineMeasure(shaped, ruler, start.position, start.indent, edges).width(widthEnd);
    return line;
}

// The offset turns negative when a line is wider than its room: centred, 120 points in 100 start
// at -10 and overhang both sides equally.
double alignmentOffset(TextAlignment alignment, double available, double width) {
    switch (alignment) {
        case TextAlignment::centered:
            return (available - width) / 2;
        case TextAlignment::right:
            return available - width;
        case TextAlignment::left:
        case TextAlignment::justified:
            return 0;
    }
    return 0;
}

// The limits apply after the multiple, and the maximum last, so it wins over a larger minimum: 12
// + 3 at 1.2 is 18, a minimum of 20 raises it to 20, a maximum of 16 cuts it to 16. Zero or
// negative settings count as unset, and leading is left to the caller.
double lineHeight(const TextLine& line, const ParagraphStyle& style) {
    double height = line.ascent + line.descent;
    if (style.lineHeightMultiple && *style.lineHeightMultiple > 0) height *= *style.lineHeightMultiple;
    if (style.minimumLineHeight && *style.minimumLineHeight > 0) height = std::max(height, *style.minimumLineHeight);
    if (style.maximumLineHeight && *style.maximumLineHeight > 0) height = std::min(height, *style.maximumLineHeight);
    return height;
}

struct PlacedLine {
    TextLine line;
    bool firstOfParagraph;
    bool lastOfParagraph;
    double indent;
    double available;
    /// Where the line's text ends before the character that closes the paragraph.
    std::size_t contentEnd;
};

// Stretches a justified line to its column: the room left is shared among the
// line's spaces, or among all its characters when it has none (as in Japanese
// text). White space at the line's end is not stretched.
void justify(TextLine& line, const std::u16string& text, std::size_t contentEnd, double available) {
    double room = available - line.width;
    std::size_t lastVisible = contentEnd;
    while (lastVisible > line.range.location && UnicodeText::isWhitespaceOrNewline(text[lastVisible - 1]))
        --lastVisible;
    // Written as a negation so that a room that is not a number also leaves the line alone.
    if (!(room > 0) || lastVisible == line.range.location) return;
    // Nothing is added after the last visible character (a surrogate pair is one).
    std::size_t lastCharacter = lastVisible - 1;
    if (lastCharacter > line.range.location && (text[lastCharacter] & 0xFC00) == 0xDC00) --lastCharacter;
    // Tabs keep the width their stops gave them.
    auto stretchable = [&](std::size_t cluster) { return cluster < lastCharacter && text[cluster] != u'\t'; };
    auto isSpace = [&](std::size_t cluster) { return UnicodeText::isWhitespaceOrNewline(text[cluster]); };
    std::size_t spaces = 0;
    std::size_t glyphs = 0;
    for (const GlyphRun& run : line.runs) {
        for (const PositionedGlyph& glyph : run.glyphs) {
            if (!stretchable(glyph.cluster)) continue;
            ++glyphs;
            if (isSpace(glyph.cluster)) ++spaces;
        }
    }
    if (glyphs == 0) return;
    // A room of 12 gives three spaces 4 each or, in a line without spaces, six glyphs 2 each. The
    // loop below must pick the same glyphs as the count above, or the shares would not add up to
    // the room.
    double extra = room / static_cast<double>(spaces > 0 ? spaces : glyphs);
    // Carried across runs, which are in visual order: each glyph moves by what was added to its
    // left, and its own share moves only those after it.
    double shift = 0;
    for (GlyphRun& run : line.runs) {
        for (PositionedGlyph& glyph : run.glyphs) {
            glyph.x += shift;
            bool stretches = stretchable(glyph.cluster) && (spaces == 0 || isSpace(glyph.cluster));
            if (!stretches) continue;
            glyph.advance += extra;
            shift += extra;
        }
    }
}

}  // namespace

TextFrame TextFrame::layout(const AttributedText& text, double width, double height) {
    return layout(text, ShapedText(text), width, height);
}

TextFrame TextFrame::layout(const AttributedText& text, const ShapedText& shaped, double width, double height) {
    return layout(text, shaped, {0, text.length()}, width, height);
}

TextFrame TextFrame::layout(const AttributedText& text, const ShapedText& shaped, TextRange paragraphs, double width,
                            double height) {
    const std::u16string& string = text.string();
    // At least 1 point; a width that is not a number counts as 1.
    double column = width >= 1 ? width : 1;
    std::vector<PlacedLine> placed;
    const ShapedTextData* data = shaped.data();
    for (std::size_t p = 0; data && p < data->paragraphs.size(); ++p) {
        const ShapedParagraph& paragraphShaping = data->paragraphs[p];
        const TextParagraph& paragraph = paragraphShaping.paragraph();
        // A paragraph is chosen by where it starts, then set whole even if it ends beyond the
        // range.
        if (paragraph.start < paragraphs.location || paragraph.start >= paragraphs.end()) continue;
        const ParagraphStyle style = text.attributesAt(paragraph.start).paragraphStyle.value_or(ParagraphStyle{});
        const TabRuler ruler(style);
        bool wraps = style.lineBreakMode == LineBreakMode::wordWrapping;
        const std::vector<UnicodeText::LineBreak>& breaks = data->breaks[p];
        std::size_t start = paragraph.start;
        std::size_t nextBreak = 0;
        // Runs at least once, so an empty paragraph still gets a line. For "ab\n" at 0 the content
        // ends at 2: the line ends there, its range runs to 3, and the loop stops.
        do {
            bool first = start == paragraph.start;
            double indent = first ? style.firstLineHeadIndent : style.headIndent;
            LineStart line{start, indent, column - indent};
            std::size_t end = paragraph.contentEnd == paragraph.start
                                  ? start
                                  : lineEnd(string, paragraphShaping, ruler, breaks, nextBreak, line, wraps);
            bool last = end >= paragraph.contentEnd;
            std::size_t rangeEnd = last ? paragraph.end : end;
            placed.push_back(
                {makeLine(paragraphShaping, ruler, line, rangeEnd, end), first, last, indent, line.available, end});
            start = end;
        } while (start < paragraph.contentEnd);
    }

    TextFrame frame;
    double y = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        PlacedLine& entry = placed[i];
        // Read at the line's own start rather than the paragraph's, because text preparation gives
        // single lines their own ascent, descent and spacing.
        const ParagraphStyle style =
            text.attributesAt(entry.line.range.location).paragraphStyle.value_or(ParagraphStyle{});
        if (entry.firstOfParagraph && i > 0) y += style.paragraphSpacingBefore;
        // Takes effect only when both are set; the multiple and the limits still apply to the box
        // they form.
        if (style.lineAscent && style.lineDescent) {
            entry.line.ascent = *style.lineAscent;
            entry.line.descent = *style.lineDescent;
            entry.line.leading = 0;
        }
        double lineBox = lineHeight(entry.line, style);
        // The first line is kept however little height there is.
        if (i > 0 && y + lineBox + entry.line.leading > height) break;
        if (style.alignment == TextAlignment::justified && style.lineBreakMode == LineBreakMode::wordWrapping &&
            !entry.lastOfParagraph) {
            justify(entry.line, text.string(), entry.contentEnd, entry.available);
        }
        // The baseline is measured up from the bottom of the box, so added height goes above the
        // text: ascent 12 and descent 3 in a box of 18 put it 15 below the top.
        entry.line.origin = {entry.indent + alignmentOffset(style.alignment, entry.available, entry.line.width),
                             y + lineBox - entry.line.descent};
        y += lineBox + entry.line.leading;
        frame.size_.width = std::max(frame.size_.width, entry.indent + entry.line.width);
        // Recorded before the spacing that follows, so the frame ends with its last kept line and
        // that line's leading.
        frame.size_.height = y;
        if (i + 1 < placed.size()) {
            y += style.lineSpacingAdjustment.value_or(0);
            if (entry.lastOfParagraph) y += style.paragraphSpacing;
        }
        frame.lines_.push_back(std::move(entry.line));
    }
    return frame;
}

// Zero for no line, and for a line whose runs name no font: the default font is not counted here.
double largestFontSize(const TextLine* line) {
    double largest = 0;
    if (!line) return largest;
    for (const GlyphRun& run : line->runs) {
        if (run.attributes.font) largest = std::max(largest, run.attributes.font->pointSize());
    }
    return largest;
}

}  // namespace Orvessa::PresentationRendering
