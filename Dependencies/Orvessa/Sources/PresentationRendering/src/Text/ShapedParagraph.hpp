#pragma once
// One paragraph of an attributed text cut into items and shaped: an item is
// a stretch with one font, colour, language and underline, one script and one
// bidirectional level, shaped by HarfBuzz in its direction. Paragraph styles
// play no part in shaping, so a text restyled after shaping (as text
// preparation does with its line spacing) keeps its shaped paragraphs. The
// paragraph answers the advance of any stretch (for line breaking) and the
// glyph runs of a line in visual order.
//
// Shaping is done once per paragraph. A line that starts or ends where
// HarfBuzz says cutting its glyphs is unsafe (inside a ligature, across a
// kerned pair) has that edge's stretch shaped again on its own, for its
// width as for its glyphs; every other line cuts the paragraph's glyphs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <Orvessa/PresentationRendering/TextFrame.hpp>

#include "UnicodeText.hpp"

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

/// Where a paragraph's tabs reach, from its style: its stops, then multiples
/// of its default interval. A hanging indent is a stop of its own, so a tab
/// after a hanging bullet or number brings the first line's text to where the
/// other lines start.
class TabRuler {
public:
    explicit TabRuler(const ParagraphStyle& style);
    /// Where a tab whose own advance is `spaceAdvance` ends when it starts at `pen`.
    double tabEnd(double pen, double spaceAdvance) const;

private:
    std::vector<double> stops_;
    double interval_ = 0;
};

class ShapedParagraph {
public:
    /// `string` is the whole text's and must outlive the paragraph; `runs` are its attribute runs.
    ShapedParagraph(const std::u16string& string, const std::vector<AttributedText::Run>& runs,
                    const TextParagraph& paragraph);

    const TextParagraph& paragraph() const { return paragraph_; }

    // Lines are measured from where they start, `origin` points from the
    // column's left edge: tab stops are measured from that edge.

    /// The stretches of a line [from, to) shaped on their own because an edge
    /// of the line cuts unsafely; empty for most lines.
    struct Edge {
        TextRange range;
        /// Index of the item the stretch belongs to.
        std::size_t item = 0;
        std::vector<PositionedGlyph> glyphs;
        /// Per code unit of the stretch: the advance of the cluster starting there.
        std::vector<double> advances;
    };
    std::vector<Edge> lineEdges(std::size_t from, std::size_t to) const;

    /// Measures one line from its start; each call reaches at least as far as
    /// the one before, so measuring a whole line costs one pass over its tabs.
    class LineMeasure {
    public:
        /// `edges` are the line's own (see lineEdges); the measure keeps a reference.
        LineMeasure(const ShapedParagraph& shaped, const TabRuler& ruler, std::size_t from, double origin,
                    const std::vector<Edge>& edges = noEdges());
        /// Advance of [from, to) without the white space at its end; indices in the whole text.
        double width(std::size_t to);
        /// Advance of [from, to), white space included.
        double advance(std::size_t to);

    private:
        static const std::vector<Edge>& noEdges();
        double sum(std::size_t from, std::size_t to) const;

        const ShapedParagraph& shaped_;
        const TabRuler& ruler_;
        const std::vector<Edge>& edges_;
        std::size_t from_;
        double origin_;
        /// Where the tabs passed so far leave the pen.
        std::size_t position_;
        double pen_;
        std::size_t nextTab_;
    };

    /// Whether a line ending at `position` (or starting there) cuts the
    /// paragraph's glyphs where they must be shaped again.
    bool unsafeToBreak(std::size_t position) const;

    /// The end of the longest stretch from `from`, within [from, limit], whose
    /// advance (white space included) is at most `available`.
    std::size_t fittingEnd(const TabRuler& ruler, std::size_t from, std::size_t limit, double available,
                           double origin) const;

    /// The glyph runs of the line [from, to) in visual order, glyph x measured
    /// from the line's start. White space at the line's end takes the
    /// paragraph's direction, so it stays at the line's trailing edge.
    std::vector<GlyphRun> lineRuns(const TabRuler& ruler, std::size_t from, std::size_t to, double origin,
                                   const std::vector<Edge>& edges) const;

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

    /// The glyphs of [from, to) of an item shaped on their own, with each
    /// code unit's advance and whether a break before it is unsafe.
    struct Shaping {
        std::vector<PositionedGlyph> glyphs;
        std::vector<double> advances;
        std::vector<bool> unsafe;
        std::vector<std::size_t> tabs;
    };

    std::vector<std::uint8_t> lineLevels(std::size_t from, std::size_t to) const;
    double sum(std::size_t from, std::size_t to) const;
    void itemize(const std::vector<AttributedText::Run>& runs, const std::vector<std::uint8_t>& levels,
                 const std::vector<std::int32_t>& scripts);
    Shaping shape(const Item& item, std::size_t from, std::size_t to) const;
    std::size_t shapedEnd(const Item& item) const;

    const std::u16string& text_;
    TextParagraph paragraph_;
    /// The paragraph's bidirectional analysis; none for left-to-right text.
    std::unique_ptr<UBiDi, BidiDeleter> bidi_;
    std::vector<Item> items_;
    /// Per code unit of the content: the advance of the cluster starting there.
    std::vector<double> advances_;
    std::vector<double> prefix_;
    /// Per code unit of the content: a break before it cuts glyphs unsafely.
    std::vector<bool> unsafe_;
    /// Where the paragraph's tabs are, in the whole text, ascending.
    std::vector<std::size_t> tabs_;
};

/// What a ShapedText holds: a copy of the string, its paragraphs, each shaped,
/// and each paragraph's line break opportunities.
struct ShapedTextData {
    std::u16string string;
    std::vector<ShapedParagraph> paragraphs;
    /// Per paragraph: where its lines may end, in the whole text; its content's end is always one.
    std::vector<std::vector<UnicodeText::LineBreak>> breaks;
};

}  // namespace Orvessa::PresentationRendering
