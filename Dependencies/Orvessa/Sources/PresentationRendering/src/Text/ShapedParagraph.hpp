#pragma once
// One paragraph of an attributed text cut into items and shaped: an item is
// a stretch with one set of attributes, one script and one bidirectional
// level, shaped by HarfBuzz in its direction. The paragraph answers the
// advance of any stretch (for line breaking) and the glyph runs of a line in
// visual order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <Orvessa/PresentationRendering/TextFrame.hpp>

struct UBiDi;

namespace Orvessa::PresentationRendering {

struct TextParagraph {
    std::size_t start = 0;
    /// Where the character that ends the paragraph starts; `end` when there is none.
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

/// The text's paragraphs in order. A paragraph ends after a line feed, a
/// carriage return (with the line feed after it), U+0085 or U+2029; a text
/// that ends with one of them has no empty paragraph after it.
std::vector<TextParagraph> textParagraphs(const std::u16string& text);

/// The font a run without one is set in: the English system font at 12 points.
const Font& defaultFont();

class ShapedParagraph {
public:
    /// `style` is the paragraph's: it gives the tab stops.
    ShapedParagraph(const AttributedText& text, const TextParagraph& paragraph, const ParagraphStyle& style);

    // Lines are measured from where they start, `origin` points from the
    // column's left edge: tab stops are measured from that edge.

    /// Measures one line from its start; each call reaches at least as far as
    /// the one before, so measuring a whole line costs one pass over its tabs.
    class LineMeasure {
    public:
        LineMeasure(const ShapedParagraph& shaped, std::size_t from, double origin);
        /// Advance of [from, to) without the white space at its end; indices in the whole text.
        double width(std::size_t to);
        /// Advance of [from, to), white space included.
        double advance(std::size_t to);

    private:
        const ShapedParagraph& shaped_;
        std::size_t from_;
        double origin_;
        /// Where the tabs passed so far leave the pen.
        std::size_t position_;
        double pen_;
        std::size_t nextTab_;
    };

    /// Advance of [from, to) without the white space at its end; indices in the whole text.
    double width(std::size_t from, std::size_t to, double origin) const;
    /// The end of the longest stretch from `from`, within [from, limit], whose
    /// advance (white space included) is at most `available`.
    std::size_t fittingEnd(std::size_t from, std::size_t limit, double available, double origin) const;

    /// The glyph runs of the line [from, to) in visual order, glyph x measured
    /// from the line's start. White space at the line's end takes the
    /// paragraph's direction, so it stays at the line's trailing edge.
    std::vector<GlyphRun> lineRuns(std::size_t from, std::size_t to, double origin) const;

private:
    struct Item {
        GlyphRun run;
        std::uint8_t level = 0;
        /// An ICU script code.
        std::int32_t script = 0;
    };

    struct BidiDeleter {
        void operator()(UBiDi* bidi) const;
    };

    std::vector<std::uint8_t> lineLevels(std::size_t from, std::size_t to) const;
    double sum(std::size_t from, std::size_t to) const;
    /// Where a tab whose own advance is `spaceAdvance` ends when it starts at `pen`.
    double tabEnd(double pen, double spaceAdvance) const;
    void itemize(const AttributedText& text, const std::vector<std::uint8_t>& levels,
                 const std::vector<std::int32_t>& scripts);
    void shape(Item& item);

    const std::u16string& text_;
    TextParagraph paragraph_;
    /// The paragraph's bidirectional analysis; none for left-to-right text.
    std::unique_ptr<UBiDi, BidiDeleter> bidi_;
    std::vector<Item> items_;
    /// Per code unit of the content: the advance of the cluster starting there.
    std::vector<double> advances_;
    std::vector<double> prefix_;
    /// Where the paragraph's tabs are, in the whole text, ascending.
    std::vector<std::size_t> tabs_;
    std::vector<double> tabStops_;
    double tabInterval_ = 0;
};

}  // namespace Orvessa::PresentationRendering
