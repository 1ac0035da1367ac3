#include "ShapedParagraph.hpp"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "Orvessa/PresentationRendering/FontCatalog.hpp"
#include "Orvessa/PresentationRendering/OfficeFontMetrics.hpp"
#include "UnicodeText.hpp"

namespace Orvessa::PresentationRendering {

namespace {

// Office places glyphs on a grid of 1/576 inch: each glyph's own advance is
// rounded to it before kerning is added, which is what decides where lines wrap.
constexpr double advanceGridPerPoint = 8;

double onAdvanceGrid(double advance) {
    return std::round(advance * advanceGridPerPoint) / advanceGridPerPoint;
}

bool endsParagraph(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == 0x85 || unit == 0x2029;
}

// The script of every code unit of [start, end). Characters common to many
// scripts (spaces, punctuation, marks) take the script before them, or the
// first one after them at the paragraph's start.
std::vector<std::int32_t> scripts(const std::u16string& text, const TextParagraph& paragraph) {
    std::vector<std::int32_t> result(paragraph.end - paragraph.start, USCRIPT_COMMON);
    std::int32_t current = USCRIPT_COMMON;
    std::size_t unresolved = 0;
    auto length = static_cast<std::int32_t>(paragraph.contentEnd - paragraph.start);
    const char16_t* content = text.data() + paragraph.start;
    for (std::int32_t i = 0; i < length;) {
        std::int32_t first = i;
        UChar32 scalar = 0;
        U16_NEXT(content, i, length, scalar);
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t script = uscript_getScript(scalar, &status);
        if (script != USCRIPT_COMMON && script != USCRIPT_INHERITED && U_SUCCESS(status)) {
            if (current == USCRIPT_COMMON) std::fill(result.begin() + unresolved, result.begin() + first, script);
            current = script;
        }
        if (current == USCRIPT_COMMON) unresolved = static_cast<std::size_t>(i);
        std::fill(result.begin() + first, result.begin() + i, current);
    }
    std::fill(result.begin() + length, result.end(), current);
    return result;
}

hb_script_t harfBuzzScript(std::int32_t script) {
    const char* name = uscript_getShortName(static_cast<UScriptCode>(script));
    return name ? hb_script_from_string(name, -1) : HB_SCRIPT_INVALID;
}

// The glyphs of [from, to). HarfBuzz keeps clusters monotonic: rising in
// left-to-right runs, falling in right-to-left ones.
GlyphRun piece(const GlyphRun& shaped, std::size_t from, std::size_t to) {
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

}  // namespace

std::vector<TextParagraph> textParagraphs(const std::u16string& text) {
    std::vector<TextParagraph> result;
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

const Font& defaultFont() {
    static const Font font = FontCatalog::systemFont(std::string("en"), 12);
    return font;
}

void ShapedParagraph::BidiDeleter::operator()(UBiDi* bidi) const {
    ubidi_close(bidi);
}

ShapedParagraph::ShapedParagraph(const AttributedText& text, const TextParagraph& paragraph,
                                 const ParagraphStyle& style)
    : text_(text.string()), paragraph_(paragraph), tabStops_(style.tabStops), tabInterval_(style.defaultTabInterval) {
    // A hanging indent is a stop of its own, so a tab after a hanging bullet or
    // number brings the first line's text to where the other lines start.
    if (style.headIndent > style.firstLineHeadIndent && !std::ranges::binary_search(tabStops_, style.headIndent)) {
        tabStops_.insert(std::ranges::upper_bound(tabStops_, style.headIndent), style.headIndent);
    }
    advances_.assign(paragraph.contentEnd - paragraph.start, 0);
    // The levels of every code unit; the paragraph's closing character takes
    // the paragraph's level. All 0 for left-to-right text, which keeps no analysis.
    std::vector<std::uint8_t> levels(paragraph.end - paragraph.start, 0);
    auto length = static_cast<std::int32_t>(paragraph.contentEnd - paragraph.start);
    UErrorCode status = U_ZERO_ERROR;
    if (length > 0) bidi_.reset(ubidi_openSized(length, 0, &status));
    if (bidi_) ubidi_setPara(bidi_.get(), text_.data() + paragraph.start, length, UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* computed = bidi_ && U_SUCCESS(status) && ubidi_getDirection(bidi_.get()) != UBIDI_LTR
                                     ? ubidi_getLevels(bidi_.get(), &status)
                                     : nullptr;
    if (computed && U_SUCCESS(status)) {
        std::copy(computed, computed + length, levels.begin());
        std::fill(levels.begin() + length, levels.end(), ubidi_getParaLevel(bidi_.get()));
    } else {
        bidi_.reset();
    }
    itemize(text, levels, scripts(text_, paragraph));
    for (Item& item : items_) shape(item);
    std::ranges::sort(tabs_);
    prefix_.assign(advances_.size() + 1, 0);
    for (std::size_t i = 0; i < advances_.size(); ++i) prefix_[i + 1] = prefix_[i] + advances_[i];
}

void ShapedParagraph::itemize(const AttributedText& text, const std::vector<std::uint8_t>& levels,
                              const std::vector<std::int32_t>& scripts) {
    for (const AttributedText::Run& run : text.runs()) {
        std::size_t from = std::max(run.range.location, paragraph_.start);
        std::size_t to = std::min(run.range.end(), paragraph_.end);
        for (std::size_t i = from; i < to; ++i) {
            std::size_t offset = i - paragraph_.start;
            bool continues = i > from && levels[offset] == levels[offset - 1] && scripts[offset] == scripts[offset - 1];
            if (continues) {
                items_.back().run.range.length += 1;
            } else {
                items_.push_back({{{i, 1}, run.attributes, {}}, levels[offset], scripts[offset]});
            }
        }
    }
}

void ShapedParagraph::shape(Item& item) {
    std::size_t shapedEnd = std::min(item.run.range.end(), paragraph_.contentEnd);
    if (item.run.range.location >= shapedEnd) return;
    const Font& font = item.run.attributes.font ? *item.run.attributes.font : defaultFont();
    std::size_t offset = item.run.range.location - paragraph_.start;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text_.data() + paragraph_.start),
                        static_cast<int>(paragraph_.contentEnd - paragraph_.start), static_cast<unsigned>(offset),
                        static_cast<int>(shapedEnd - item.run.range.location));
    hb_buffer_set_direction(buffer, item.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, harfBuzzScript(item.script));
    std::optional<std::string> language =
        item.run.attributes.language ? UnicodeText::shapingLanguage(*item.run.attributes.language) : std::nullopt;
    if (language) hb_buffer_set_language(buffer, hb_language_from_string(language->c_str(), -1));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.shapingFont(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    double scale = font.unitsPerEm() == 0 ? 0 : font.pointSize() / font.unitsPerEm();
    hb_codepoint_t space = 0;
    bool hasSpace = hb_font_get_nominal_glyph(font.shapingFont(), ' ', &space);
    for (unsigned i = 0; i < count; ++i) {
        std::size_t cluster = infos[i].cluster;
        char16_t unit = text_[paragraph_.start + cluster];
        // A glyph the shaper gives no advance (a mark) keeps none.
        double advance = positions[i].x_advance * scale;
        if (positions[i].x_advance != 0) {
            double own = hb_font_get_glyph_h_advance(font.shapingFont(), infos[i].codepoint) * scale;
            double listed = SlideRenderer::listedAdvance(font.standsInFor(), unit, font.pointSize()).value_or(own);
            advance = onAdvanceGrid(listed) + (advance - own);
        }
        PositionedGlyph glyph{.glyph = infos[i].codepoint,
                              .cluster = paragraph_.start + cluster,
                              .x = positions[i].x_offset * scale,
                              .y = -positions[i].y_offset * scale,
                              .advance = advance};
        if (unit == u'\t') {
            // Shown as a space; its advance becomes the way to the next tab stop on its line.
            if (!hasSpace) continue;
            glyph = {space, glyph.cluster, 0, 0,
                     onAdvanceGrid(hb_font_get_glyph_h_advance(font.shapingFont(), space) * scale)};
            tabs_.push_back(glyph.cluster);
        } else if (u_charType(unit) == U_CONTROL_CHAR || UnicodeText::isNewline(unit)) {
            // Line separators end lines and other controls draw nothing.
            continue;
        }
        advances_[cluster] += glyph.advance;
        item.run.glyphs.push_back(glyph);
    }
    hb_buffer_destroy(buffer);
}

double ShapedParagraph::tabEnd(double pen, double spaceAdvance) const {
    // A tab standing on a stop (within rounding) moves on to the next one.
    constexpr double onStop = 1e-9;
    auto stop = std::ranges::upper_bound(tabStops_, pen + onStop);
    if (stop != tabStops_.end()) return *stop;
    if (tabInterval_ > 0) return (std::floor((pen + onStop) / tabInterval_) + 1) * tabInterval_;
    return pen + spaceAdvance;
}

double ShapedParagraph::sum(std::size_t from, std::size_t to) const {
    return prefix_[to - paragraph_.start] - prefix_[from - paragraph_.start];
}

ShapedParagraph::LineMeasure::LineMeasure(const ShapedParagraph& shaped, std::size_t from, double origin)
    : shaped_(shaped),
      from_(from),
      origin_(origin),
      position_(from),
      pen_(origin),
      nextTab_(static_cast<std::size_t>(std::ranges::lower_bound(shaped.tabs_, from) - shaped.tabs_.begin())) {}

double ShapedParagraph::LineMeasure::advance(std::size_t to) {
    const auto& tabs = shaped_.tabs_;
    for (; nextTab_ < tabs.size() && tabs[nextTab_] < to; ++nextTab_) {
        std::size_t tab = tabs[nextTab_];
        pen_ = shaped_.tabEnd(pen_ + shaped_.sum(position_, tab), shaped_.advances_[tab - shaped_.paragraph_.start]);
        position_ = tab + 1;
    }
    return pen_ + shaped_.sum(std::min(position_, to), to) - origin_;
}

double ShapedParagraph::LineMeasure::width(std::size_t to) {
    while (to > from_ && UnicodeText::isWhitespaceOrNewline(shaped_.text_[to - 1])) --to;
    return advance(to);
}

double ShapedParagraph::width(std::size_t from, std::size_t to, double origin) const {
    return LineMeasure(*this, from, origin).width(to);
}

std::size_t ShapedParagraph::fittingEnd(std::size_t from, std::size_t limit, double available, double origin) const {
    double pen = origin;
    std::size_t end = from;
    for (; end < limit; ++end) {
        double own = advances_[end - paragraph_.start];
        double next = std::ranges::binary_search(tabs_, end) ? tabEnd(pen, own) : pen + own;
        if (next - origin > available) break;
        pen = next;
    }
    return end;
}

// The levels of [from, to) as a line: ICU resets white space at the line's
// end to the paragraph's level (rule L1 of the bidirectional algorithm), which
// the paragraph's own levels do only at the paragraph's end.
std::vector<std::uint8_t> ShapedParagraph::lineLevels(std::size_t from, std::size_t to) const {
    std::vector<std::uint8_t> levels(to - from, 0);
    if (!bidi_) return levels;
    std::fill(levels.begin(), levels.end(), ubidi_getParaLevel(bidi_.get()));
    std::size_t limit = std::min(to, paragraph_.contentEnd);
    if (from >= limit) return levels;
    UErrorCode status = U_ZERO_ERROR;
    auto length = static_cast<std::int32_t>(limit - from);
    std::unique_ptr<UBiDi, BidiDeleter> line(ubidi_openSized(length, 0, &status));
    ubidi_setLine(bidi_.get(), static_cast<std::int32_t>(from - paragraph_.start),
                  static_cast<std::int32_t>(limit - paragraph_.start), line.get(), &status);
    const UBiDiLevel* computed = U_SUCCESS(status) ? ubidi_getLevels(line.get(), &status) : nullptr;
    if (computed && U_SUCCESS(status)) std::copy(computed, computed + length, levels.begin());
    return levels;
}

std::vector<GlyphRun> ShapedParagraph::lineRuns(std::size_t from, std::size_t to, double origin) const {
    std::vector<std::uint8_t> lineLevels = this->lineLevels(from, to);
    // Each tab's advance on this line, in logical order.
    std::vector<std::pair<std::size_t, double>> tabAdvances;
    LineMeasure measure(*this, from, origin);
    for (auto tab = std::ranges::lower_bound(tabs_, from); tab != tabs_.end() && *tab < to; ++tab) {
        double start = measure.advance(*tab);
        tabAdvances.emplace_back(*tab, measure.advance(*tab + 1) - start);
    }
    auto first = std::partition_point(items_.begin(), items_.end(),
                                      [&](const Item& item) { return item.run.range.end() <= from; });
    std::vector<GlyphRun> pieces;
    std::vector<UBiDiLevel> levels;
    for (auto item = first; item != items_.end() && item->run.range.location < to; ++item) {
        std::size_t end = std::min(item->run.range.end(), to);
        // An item's stretch on the line splits where the line's levels change.
        for (std::size_t start = std::max(item->run.range.location, from); start < end;) {
            std::uint8_t level = lineLevels[start - from];
            std::size_t stop = start + 1;
            while (stop < end && lineLevels[stop - from] == level) ++stop;
            pieces.push_back(piece(item->run, start, stop));
            levels.push_back(level);
            start = stop;
        }
    }
    std::vector<GlyphRun> visual;
    visual.reserve(pieces.size());
    if (std::ranges::any_of(levels, [](UBiDiLevel level) { return level > 0; })) {
        std::vector<std::int32_t> order(pieces.size());
        ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(levels.size()), order.data());
        for (std::int32_t index : order) visual.push_back(std::move(pieces[static_cast<std::size_t>(index)]));
    } else {
        visual = std::move(pieces);
    }
    double pen = 0;
    for (GlyphRun& run : visual) {
        for (PositionedGlyph& glyph : run.glyphs) {
            auto tab = std::ranges::lower_bound(tabAdvances, glyph.cluster, {}, [](const auto& t) { return t.first; });
            if (tab != tabAdvances.end() && tab->first == glyph.cluster) glyph.advance = tab->second;
            glyph.x += pen;
            pen += glyph.advance;
        }
    }
    return visual;
}

}  // namespace Orvessa::PresentationRendering
