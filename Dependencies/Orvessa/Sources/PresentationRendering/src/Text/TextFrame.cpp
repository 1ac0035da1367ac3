#include "Orvessa/PresentationRendering/TextFrame.hpp"

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <memory>

#include "Orvessa/PresentationRendering/FontCatalog.hpp"
#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering {

namespace {

// Allowance for rounding when a line's width is compared to its column.
constexpr double widthTolerance = 1e-9;

const Font& defaultFont() {
    static const Font font = FontCatalog::systemFont(std::string("en"), 12);
    return font;
}

bool endsParagraph(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == 0x85 || unit == 0x2029;
}
bool isNewlineUnit(char16_t unit) {
    return UnicodeText::isNewline(unit);
}
bool isWhitespaceUnit(char16_t unit) {
    return UnicodeText::isWhitespaceOrNewline(unit);
}

struct Paragraph {
    std::size_t start = 0;
    /// Where the terminating character starts; `end` when there is none.
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

std::vector<Paragraph> paragraphs(const std::u16string& text) {
    std::vector<Paragraph> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!endsParagraph(text[i])) continue;
        std::size_t end = i + 1;
        if (text[i] == u'\r' && end < text.size() && text[end] == u'\n') ++end;
        result.push_back({start, i, end});
        start = end;
        i = end - 1;
    }
    if (start < text.size()) result.push_back({start, text.size(), text.size()});
    return result;
}

// One paragraph's glyphs, shaped once per attribute run, and the advance of
// every code unit (a cluster's advance sits at its first unit).
class ShapedParagraph {
public:
    ShapedParagraph(const AttributedText& text, const Paragraph& paragraph) : paragraph_(paragraph) {
        advances_.assign(paragraph.contentEnd - paragraph.start, 0);
        for (const AttributedText::Run& run : text.runs()) {
            std::size_t from = std::max(run.range.location, paragraph.start);
            std::size_t to = std::min(run.range.end(), paragraph.end);
            if (from >= to) continue;
            runs_.push_back({{from, to - from}, run.attributes, {}});
            shape(text.string(), runs_.back(), std::min(to, paragraph.contentEnd));
        }
        prefix_.assign(advances_.size() + 1, 0);
        for (std::size_t i = 0; i < advances_.size(); ++i) prefix_[i + 1] = prefix_[i] + advances_[i];
    }

    /// Advance of [from, to) without the white space at its end; absolute indices.
    double width(std::size_t from, std::size_t to, const std::u16string& text) const {
        while (to > from && isWhitespaceUnit(text[to - 1])) --to;
        return prefix_[to - paragraph_.start] - prefix_[from - paragraph_.start];
    }

    const std::vector<GlyphRun>& runs() const { return runs_; }

private:
    void shape(const std::u16string& text, GlyphRun& run, std::size_t shapedEnd) {
        if (run.range.location >= shapedEnd) return;
        const Font& font = run.attributes.font ? *run.attributes.font : defaultFont();
        hb_buffer_t* buffer = hb_buffer_create();
        auto contextLength = static_cast<int>(paragraph_.contentEnd - paragraph_.start);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data() + paragraph_.start),
                            contextLength, static_cast<unsigned>(run.range.location - paragraph_.start),
                            static_cast<int>(shapedEnd - run.range.location));
        hb_buffer_guess_segment_properties(buffer);
        if (run.attributes.language) {
            hb_buffer_set_language(buffer, hb_language_from_string(run.attributes.language->c_str(), -1));
        }
        hb_shape(font.shapingFont(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        double scale = font.unitsPerEm() == 0 ? 0 : font.pointSize() / font.unitsPerEm();
        for (unsigned i = 0; i < count; ++i) {
            std::size_t cluster = infos[i].cluster;
            // Line separators inside a paragraph end lines; they draw nothing.
            if (isNewlineUnit(text[paragraph_.start + cluster])) continue;
            double advance = positions[i].x_advance * scale;
            advances_[cluster] += advance;
            run.glyphs.push_back({.glyph = infos[i].codepoint,
                                  .cluster = paragraph_.start + cluster,
                                  .x = positions[i].x_offset * scale,
                                  .y = -positions[i].y_offset * scale,
                                  .advance = advance});
        }
        hb_buffer_destroy(buffer);
    }

    Paragraph paragraph_;
    std::vector<double> advances_;
    std::vector<double> prefix_;
    std::vector<GlyphRun> runs_;
};

struct BreakOpportunity {
    std::size_t position;
    bool mandatory;
};

// Where ICU allows a line to end inside [start, contentEnd), absolute; the content's end is always one.
std::vector<BreakOpportunity> breakOpportunities(const std::u16string& text, const Paragraph& paragraph) {
    std::vector<BreakOpportunity> result;
    auto length = static_cast<std::int32_t>(paragraph.contentEnd - paragraph.start);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && length > 0) {
        icu::UnicodeString content(false, text.data() + paragraph.start, length);
        iterator->setText(content);
        for (std::int32_t end = iterator->following(0); end != icu::BreakIterator::DONE && end < length;
             end = iterator->next()) {
            result.push_back(
                {paragraph.start + static_cast<std::size_t>(end), iterator->getRuleStatus() >= UBRK_LINE_HARD});
        }
    }
    result.push_back({paragraph.contentEnd, true});
    return result;
}

// The end of the line that starts at `start`, within the paragraph's content.
// `next` is the first opportunity after `start`; it moves on with the lines.
std::size_t lineEnd(const std::u16string& text, const ShapedParagraph& shaped,
                    const std::vector<BreakOpportunity>& breaks, std::size_t& next, std::size_t start, double available,
                    bool wraps) {
    while (next < breaks.size() && breaks[next].position <= start) ++next;
    std::optional<std::size_t> fit;
    for (std::size_t i = next; i < breaks.size(); ++i) {
        const BreakOpportunity& opportunity = breaks[i];
        bool fits = !wraps || shaped.width(start, opportunity.position, text) <= available + widthTolerance;
        if (!fits) break;
        fit = opportunity.position;
        if (opportunity.mandatory) break;
    }
    if (fit) return *fit;
    // The first word alone is too wide: break it between characters, one at least.
    std::size_t wordEnd = breaks[next].position;
    std::size_t end = start;
    for (std::u16string_view character :
         UnicodeText::characters(std::u16string_view(text).substr(start, wordEnd - start))) {
        std::size_t characterEnd = end + character.size();
        if (end > start && shaped.width(start, characterEnd, text) > available + widthTolerance) break;
        end = characterEnd;
    }
    return end;
}

// The glyphs of [from, to). HarfBuzz keeps clusters monotonic: rising in
// left-to-right runs, falling in right-to-left ones.
GlyphRun lineRun(const GlyphRun& shaped, std::size_t from, std::size_t to) {
    GlyphRun run{{from, to - from}, shaped.attributes, {}};
    const auto& glyphs = shaped.glyphs;
    bool rising = glyphs.empty() || glyphs.front().cluster <= glyphs.back().cluster;
    auto before = [&](std::size_t position) {
        return
            [=](const PositionedGlyph& glyph) { return rising ? glyph.cluster < position : glyph.cluster >= position; };
    };
    auto first = std::partition_point(glyphs.begin(), glyphs.end(), before(rising ? from : to));
    auto last = std::partition_point(first, glyphs.end(), before(rising ? to : from));
    run.glyphs.assign(first, last);
    return run;
}

TextLine makeLine(const ShapedParagraph& shaped, const std::u16string& text, std::size_t from, std::size_t to,
                  std::size_t widthEnd) {
    TextLine line;
    line.range = {from, to - from};
    double pen = 0;
    for (const GlyphRun& run : shaped.runs()) {
        std::size_t start = std::max(run.range.location, from);
        std::size_t end = std::min(run.range.end(), to);
        if (start >= end) continue;
        GlyphRun piece = lineRun(run, start, end);
        for (PositionedGlyph& glyph : piece.glyphs) {
            glyph.x += pen;
            pen += glyph.advance;
        }
        const Font& font = piece.attributes.font ? *piece.attributes.font : defaultFont();
        line.ascent = std::max(line.ascent, font.ascent());
        line.descent = std::max(line.descent, font.descent());
        line.leading = std::max(line.leading, font.leading());
        line.runs.push_back(std::move(piece));
    }
    line.width = shaped.width(from, widthEnd, text);
    return line;
}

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
};

}  // namespace

TextFrame TextFrame::layout(const AttributedText& text, double width, double height) {
    const std::u16string& string = text.string();
    double column = std::max(width, 1.0);
    std::vector<PlacedLine> placed;
    for (const Paragraph& paragraph : paragraphs(string)) {
        ShapedParagraph shaped(text, paragraph);
        const ParagraphStyle style = text.attributesAt(paragraph.start).paragraphStyle.value_or(ParagraphStyle{});
        bool wraps = style.lineBreakMode == LineBreakMode::wordWrapping;
        std::vector<BreakOpportunity> breaks = breakOpportunities(string, paragraph);
        std::size_t start = paragraph.start;
        std::size_t nextBreak = 0;
        do {
            bool first = start == paragraph.start;
            double indent = first ? style.firstLineHeadIndent : style.headIndent;
            double available = column - indent;
            std::size_t end = paragraph.contentEnd == paragraph.start
                                  ? start
                                  : lineEnd(string, shaped, breaks, nextBreak, start, available, wraps);
            bool last = end >= paragraph.contentEnd;
            std::size_t rangeEnd = last ? paragraph.end : end;
            placed.push_back({makeLine(shaped, string, start, rangeEnd, end), first, last, indent, available});
            start = end;
        } while (start < paragraph.contentEnd);
    }

    TextFrame frame;
    double y = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        PlacedLine& entry = placed[i];
        const ParagraphStyle style =
            text.attributesAt(entry.line.range.location).paragraphStyle.value_or(ParagraphStyle{});
        if (entry.firstOfParagraph && i > 0) y += style.paragraphSpacingBefore;
        double lineBox = lineHeight(entry.line, style);
        if (i > 0 && y + lineBox + entry.line.leading > height) break;
        entry.line.origin = {entry.indent + alignmentOffset(style.alignment, entry.available, entry.line.width),
                             y + lineBox - entry.line.descent};
        y += lineBox + entry.line.leading;
        frame.size_.width = std::max(frame.size_.width, entry.indent + entry.line.width);
        frame.size_.height = y;
        if (i + 1 < placed.size()) {
            y += style.lineSpacingAdjustment.value_or(0);
            if (entry.lastOfParagraph) y += style.paragraphSpacing;
        }
        frame.lines_.push_back(std::move(entry.line));
    }
    return frame;
}

double SlideRenderer::largestFontSize(const TextLine* line) {
    double largest = 0;
    if (!line) return largest;
    for (const GlyphRun& run : line->runs) {
        if (run.attributes.font) largest = std::max(largest, run.attributes.font->pointSize());
    }
    return largest;
}

}  // namespace Orvessa::PresentationRendering
