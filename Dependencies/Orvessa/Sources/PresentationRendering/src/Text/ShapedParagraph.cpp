/*
 * Shapes a paragraph of UTF-16 text with HarfBuzz once, then measures and cuts lines from the
 * stored result. The constructor finds bidi levels and scripts, splits the text into uniform
 * items, shapes them and records advances, tabs and unsafe break places per code unit. For a
 * candidate line, lineEdges reshapes just the items cut at unsafe places; LineMeasure and lineRuns
 * then need those edges along with the same start, origin and ruler. Positions index the whole
 * text, whereas the per-unit arrays count from the paragraph's start.
 */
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

// Steps of an eighth of a point: 5.3 becomes 42.4 steps, rounds to 42 and gives 5.25.
double onAdvanceGrid(double advance) {
    return std::round(advance * advanceGridPerPoint) / advanceGridPerPoint;
}

// U+2028 isn't here because it ends a line, not a paragraph; it stays in the content and shape()
// drops its glyph.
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
        // Moves i past a whole surrogate pair, so both halves get the same script and a script
        // change can't split the pair.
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
    // The closing characters weren't scanned but still need an entry, since itemize() reads one
    // for each unit up to the paragraph's end.
    std::fill(result.begin() + length, result.end(), current);
    return result;
}

// ICU's short names are the four-letter ISO 15924 codes, such as "Hang", which HarfBuzz parses.
hb_script_t harfBuzzScript(std::int32_t script) {
    const char* name = uscript_getShortName(static_cast<UScriptCode>(script));
    return name ? hb_script_from_string(name, -1) : HB_SCRIPT_INVALID;
}

// The glyphs of [from, to). HarfBuzz keeps clusters monotonic: rising in
// left-to-right runs, falling in right-to-left ones.
GlyphRun piece(const GlyphRun& shaped, std::size_t from, std::size_t to) {
    GlyphRun run{{from, to - from}, shaped.attributes, {}};
    const auto& glyphs = shaped.glyphs;
    // Direction is read off the end glyphs; a run with a single cluster counts as rising, which
    // gives the same cut either way.
    bool rising = glyphs.empty() || glyphs.front().cluster <= glyphs.back().cluster;
    auto before = [&](std::size_t position) {
        return
            [=](const PositionedGlyph& glyph) { return rising ? glyph.cluster < position : glyph.cluster >= position; };
    };
    // Binary search works because the clusters are ordered. For falling clusters 9 8 7 6 and the
    // range [7, 9), the first search skips 9 and the second stops at 6, leaving 8 7. A ligature
    // goes with the piece that holds its first code unit.
    auto first = std::partition_point(glyphs.begin(), glyphs.end(), before(rising ? from : to));
    auto last = std::partition_point(first, glyphs.end(), before(rising ? to : from));
    run.glyphs.assign(first, last);
    return run;
}

}  // namespace

// Contents exclude the closing characters and ends include them: "a\r\nb" gives {0, 1, 3} and {3,
// 4, 4}. Empty text gives no paragraph, and a final break doesn't open an empty one.
std::vector<TextParagraph> textParagraphs(const std::u16string& text) {
    std::vector<TextParagraph> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!endsParagraph(text[i])) continue;
        std::size_t end = i + 1;
        if (text[i] == u'\r' && end < text.size() && text[end] == u'\n') ++end;
        result.push_back({start, i, end});
        start = end;
        // Steps over the line feed of a CR LF pair, which would otherwise close a second
        // paragraph.
        i = end - 1;
    }
    if (start < text.size()) result.push_back({start, text.size(), text.size()});
    return result;
}

// Built on first use and shared from then on; it serves items whose attributes carry no font.
const Font& defaultFont() {
    static const Font font = FontCatalog::systemFont(std::string("en"), 12);
    return font;
}

void ShapedParagraph::BidiDeleter::operator()(UBiDi* bidi) const {
    ubidi_close(bidi);
}

// A hanging indent acts as an extra tab stop, so text after a bullet and its tab lines up with the
// following lines. The stops must arrive sorted, and the insertion keeps them so for the searches
// in tabEnd().
TabRuler::TabRuler(const ParagraphStyle& style) : stops_(style.tabStops), interval_(style.defaultTabInterval) {
    if (style.headIndent > style.firstLineHeadIndent && !std::ranges::binary_search(stops_, style.headIndent)) {
        stops_.insert(std::ranges::upper_bound(stops_, style.headIndent), style.headIndent);
    }
}

// Listed stops come first, then multiples of the interval, then a plain space's width. With no
// stop left and an interval of 28, a pen at 30 moves to 56. The pen must be measured from the same
// zero as the stops.
double TabRuler::tabEnd(double pen, double spaceAdvance) const {
    // A tab standing on a stop (within rounding) moves on to the next one.
    constexpr double onStop = 1e-9;
    auto stop = std::ranges::upper_bound(stops_, pen + onStop);
    if (stop != stops_.end()) return *stop;
    if (interval_ > 0) return (std::floor((pen + onStop) / interval_) + 1) * interval_;
    return pen + spaceAdvance;
}

ShapedParagraph::ShapedParagraph(const std::u16string& string, const std::vector<AttributedText::Run>& runs,
                                 const TextParagraph& paragraph)
    : text_(string), paragraph_(paragraph) {
    // One entry per content unit; the closing characters have none, so callers must keep indices
    // below contentEnd.
    advances_.assign(paragraph.contentEnd - paragraph.start, 0);
    unsafe_.assign(paragraph.contentEnd - paragraph.start, false);
    // The levels of every code unit; the paragraph's closing character takes
    // the paragraph's level. All 0 for left-to-right text, which keeps no analysis.
    std::vector<std::uint8_t> levels(paragraph.end - paragraph.start, 0);
    auto length = static_cast<std::int32_t>(paragraph.contentEnd - paragraph.start);
    UErrorCode status = U_ZERO_ERROR;
    if (length > 0) bidi_.reset(ubidi_openSized(length, 0, &status));
    // The first strong character sets the paragraph's direction, left-to-right if there is none.
    // ICU keeps this text pointer instead of copying, so the characters must stay in place while
    // bidi_ is in use.
    if (bidi_) ubidi_setPara(bidi_.get(), text_.data() + paragraph.start, length, UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* computed = bidi_ && U_SUCCESS(status) && ubidi_getDirection(bidi_.get()) != UBIDI_LTR
                                     ? ubidi_getLevels(bidi_.get(), &status)
                                     : nullptr;
    if (computed && U_SUCCESS(status)) {
        std::copy(computed, computed + length, levels.begin());
        std::fill(levels.begin() + length, levels.end(), ubidi_getParaLevel(bidi_.get()));
    } else {
        // A null bidi_ later tells lineLevels() that the levels are all 0; failed analysis ends
        // here too and is treated as left-to-right.
        bidi_.reset();
    }
    itemize(runs, levels, scripts(text_, paragraph));
    for (Item& item : items_) {
        std::size_t from = item.run.range.location;
        std::size_t to = shapedEnd(item);
        // An item made up of closing characters alone has nothing to shape.
        if (from >= to) continue;
        Shaping shaping = shape(item, from, to);
        std::ranges::copy(shaping.advances, advances_.begin() + static_cast<std::ptrdiff_t>(from - paragraph.start));
        std::copy(shaping.unsafe.begin(), shaping.unsafe.end(),
                  unsafe_.begin() + static_cast<std::ptrdiff_t>(from - paragraph.start));
        tabs_.insert(tabs_.end(), shaping.tabs.begin(), shaping.tabs.end());
        item.run.glyphs = std::move(shaping.glyphs);
    }
    // Right-to-left items report their tabs in falling order, while the searches over tabs_ need
    // them rising.
    std::ranges::sort(tabs_);
    // Entry i holds the total of the first i advances, so any range is a single subtraction:
    // advances 5, 6, 4 give 0, 5, 11, 15.
    prefix_.assign(advances_.size() + 1, 0);
    for (std::size_t i = 0; i < advances_.size(); ++i) prefix_[i + 1] = prefix_[i] + advances_[i];
}

// Cuts the paragraph into stretches with one set of attributes, one level and one script, because
// a HarfBuzz call takes a single font, direction and script. Runs must be sorted by position for
// the search to work.
void ShapedParagraph::itemize(const std::vector<AttributedText::Run>& runs, const std::vector<std::uint8_t>& levels,
                              const std::vector<std::int32_t>& scripts) {
    auto firstRun = std::ranges::upper_bound(runs, paragraph_.start, {},
                                             [](const AttributedText::Run& run) { return run.range.end(); });
    for (auto run = firstRun; run != runs.end() && run->range.location < paragraph_.end; ++run) {
        // Runs that differ only in their paragraph style shape as one.
        TextAttributes attributes = run->attributes;
        attributes.paragraphStyle.reset();
        std::size_t from = std::max(run->range.location, paragraph_.start);
        std::size_t to = std::min(run->range.end(), paragraph_.end);
        for (std::size_t i = from; i < to; ++i) {
            std::size_t offset = i - paragraph_.start;
            // Looking at offset - 1 is fine because an item ending at i means i lies past the
            // paragraph's start. Attributes are compared just at a run's first unit, as they can't
            // change within it. A gap between runs also starts a new item.
            bool continues = !items_.empty() && items_.back().run.range.end() == i &&
                             levels[offset] == levels[offset - 1] && scripts[offset] == scripts[offset - 1] &&
                             (i > from || items_.back().run.attributes == attributes);
            if (continues) {
                items_.back().run.range.length += 1;
            } else {
                items_.push_back({{{i, 1}, attributes, {}}, levels[offset], scripts[offset]});
            }
        }
    }
}

// Items may reach over the closing characters, which have no slot in the advance arrays and are
// never shaped.
std::size_t ShapedParagraph::shapedEnd(const Item& item) const {
    return std::min(item.run.range.end(), paragraph_.contentEnd);
}

// Shapes [from, to) of an item, either whole or as a line's edge. Advances land on the first code
// unit of their cluster and the cluster's other units stay 0, so a ligature's whole width belongs
// to its first character.
ShapedParagraph::Shaping ShapedParagraph::shape(const Item& item, std::size_t from, std::size_t to) const {
    Shaping result;
    result.advances.assign(to - from, 0);
    result.unsafe.assign(to - from, false);
    const Font& font = item.run.attributes.font ? *item.run.attributes.font : defaultFont();
    hb_buffer_t* buffer = hb_buffer_create();
    // HarfBuzz gets the whole content as context but shapes just the given stretch, so letters at
    // its ends can still take their joining forms from their neighbours. Clusters therefore count
    // from the paragraph's start.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text_.data() + paragraph_.start),
                        static_cast<int>(paragraph_.contentEnd - paragraph_.start),
                        static_cast<unsigned>(from - paragraph_.start), static_cast<int>(to - from));
    // Odd bidi levels run right to left.
    hb_buffer_set_direction(buffer, item.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, harfBuzzScript(item.script));
    std::optional<std::string> language =
        item.run.attributes.language ? UnicodeText::shapingLanguage(*item.run.attributes.language) : std::nullopt;
    if (language) hb_buffer_set_language(buffer, hb_language_from_string(language->c_str(), -1));
    // Fills in what is still unset, such as the language when none was given; the direction above
    // is kept.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.shapingFont(), buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    double scale = font.unitsPerEm() == 0 ? 0 : font.pointSize() / font.unitsPerEm();
    hb_codepoint_t space = 0;
    bool hasSpace = hb_font_get_nominal_glyph(font.shapingFont(), ' ', &space);
    for (unsigned i = 0; i < count; ++i) {
        std::size_t position = paragraph_.start + infos[i].cluster;
        if (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) {
            result.unsafe[position - from] = true;
        }
        char16_t unit = text_[position];
        // A glyph the shaper gives no advance (a mark) keeps none.
        double advance = positions[i].x_advance * scale;
        if (positions[i].x_advance != 0) {
            // Shaped minus nominal advance is what kerning added, and it stays off the grid. A
            // nominal 5.3 shaped to 5.1 gives 5.25 - 0.2 = 5.05. For a listed family, the listed
            // width replaces the nominal one before rounding.
            double own = hb_font_get_glyph_h_advance(font.shapingFont(), infos[i].codepoint) * scale;
            double listed = listedAdvance(font.standsInFor(), unit, font.pointSize()).value_or(own);
            advance = onAdvanceGrid(listed) + (advance - own);
        }
        // HarfBuzz's y grows upwards, so the offset is negated. Until lineRuns() adds the pen, x
        // is merely the glyph's own offset.
        PositionedGlyph glyph{.glyph = infos[i].codepoint,
                              .cluster = position,
                              .x = positions[i].x_offset * scale,
                              .y = -positions[i].y_offset * scale,
                              .advance = advance};
        // Without a space glyph to show, the tab is skipped: it isn't recorded and takes no width.
        if (unit == u'\t') {
            // Shown as a space; its advance becomes the way to the next tab stop on its line.
            if (!hasSpace) continue;
            // The space's width is a placeholder, and also what tabEnd() falls back on when there
            // is no stop or interval.
            glyph = {space, glyph.cluster, 0, 0,
                     onAdvanceGrid(hb_font_get_glyph_h_advance(font.shapingFont(), space) * scale)};
            result.tabs.push_back(glyph.cluster);
        } else if (u_charType(unit) == U_CONTROL_CHAR || UnicodeText::isNewline(unit)) {
            // Line separators end lines and other controls draw nothing.
            continue;
        }
        // Added up rather than assigned, because several glyphs can share a cluster.
        result.advances[position - from] += glyph.advance;
        result.glyphs.push_back(glyph);
    }
    // infos and positions point into the buffer, so it must outlive the loop.
    hb_buffer_destroy(buffer);
    return result;
}

// Cutting at the paragraph's own ends is no problem, and the bounds test also keeps the index
// inside unsafe_.
bool ShapedParagraph::unsafeToBreak(std::size_t position) const {
    return position > paragraph_.start && position < paragraph_.contentEnd && unsafe_[position - paragraph_.start];
}

// Reshapes the parts of a line whose glyphs would differ once cut off from their neighbours,
// giving at most two edges. An edge must cover the item's whole stretch on the line, because
// lineRuns() replaces all of that item's glyphs with the edge's.
std::vector<ShapedParagraph::Edge> ShapedParagraph::lineEdges(std::size_t from, std::size_t to) const {
    std::vector<Edge> edges;
    // The item holding `position` when the item starts before it: a cut there splits the item.
    auto splitItem = [&](std::size_t position) -> std::optional<std::size_t> {
        if (!unsafeToBreak(position)) return std::nullopt;
        auto item = std::ranges::partition_point(items_, [&](const Item& i) { return i.run.range.end() <= position; });
        // An item that starts right at the position isn't split by the cut.
        if (item == items_.end() || item->run.range.location >= position) return std::nullopt;
        return static_cast<std::size_t>(item - items_.begin());
    };
    auto reshape = [&](std::size_t index, std::size_t start, std::size_t stop) {
        // Leaves out the closing characters, and a stretch left empty by this gives no edge.
        stop = std::min(stop, shapedEnd(items_[index]));
        if (start >= stop) return;
        Shaping shaping = shape(items_[index], start, stop);
        edges.push_back({{start, stop - start}, index, std::move(shaping.glyphs), std::move(shaping.advances)});
    };
    std::optional<std::size_t> first = from < to ? splitItem(from) : std::nullopt;
    std::optional<std::size_t> last = from < to ? splitItem(to) : std::nullopt;
    // Both cuts fall in one item, so it's shaped once with both ends in place; two separate edges
    // would overlap and count their advances twice.
    if (first && last && *first == *last) {
        reshape(*first, from, to);
        return edges;
    }
    if (first) reshape(*first, from, std::min(items_[*first].run.range.end(), to));
    if (last) reshape(*last, std::max(items_[*last].run.range.location, from), to);
    return edges;
}

// Both positions must lie between the paragraph's start and contentEnd, with from no greater than
// to.
double ShapedParagraph::sum(std::size_t from, std::size_t to) const {
    return prefix_[to - paragraph_.start] - prefix_[from - paragraph_.start];
}

// Lives until the program ends, so a measure without edges can refer to it.
const std::vector<ShapedParagraph::Edge>& ShapedParagraph::LineMeasure::noEdges() {
    static const std::vector<Edge> none;
    return none;
}

// The pen starts at origin, where the line begins on the ruler, so tab stops fall in the same
// places whatever the line's indent.
ShapedParagraph::LineMeasure::LineMeasure(const ShapedParagraph& shaped, const TabRuler& ruler, std::size_t from,
                                          double origin, const std::vector<Edge>& edges)
    : shaped_(shaped),
      ruler_(ruler),
      edges_(edges),
      from_(from),
      origin_(origin),
      position_(from),
      pen_(origin),
      nextTab_(static_cast<std::size_t>(std::ranges::lower_bound(shaped.tabs_, from) - shaped.tabs_.begin())) {}

// The paragraph's advances, with the line's edges as they were shaped on their own.
double ShapedParagraph::LineMeasure::sum(std::size_t from, std::size_t to) const {
    double total = shaped_.sum(from, to);
    for (const Edge& edge : edges_) {
        std::size_t start = std::max(from, edge.range.location);
        std::size_t stop = std::min(to, edge.range.end());
        for (std::size_t i = start; i < stop; ++i) {
            // Swaps the stored advance for the reshaped one, unit by unit, where the edge overlaps
            // the range.
            total += edge.advances[i - edge.range.location] - shaped_.advances_[i - shaped_.paragraph_.start];
        }
    }
    return total;
}

// Width from the line's start to a position, tabs included. Tabs already passed are remembered and
// not revisited, so calls on one measure must come with rising positions. With 5-point letters and
// a stop at 28, "ab\tc" from origin 0 measures 10 before the tab and 33 at the end.
double ShapedParagraph::LineMeasure::advance(std::size_t to) {
    const auto& tabs = shaped_.tabs_;
    for (; nextTab_ < tabs.size() && tabs[nextTab_] < to; ++nextTab_) {
        std::size_t tab = tabs[nextTab_];
        // A tab's width depends on where the pen stands, so the text before it has to be added
        // first.
        pen_ = ruler_.tabEnd(pen_ + sum(position_, tab), shaped_.advances_[tab - shaped_.paragraph_.start]);
        position_ = tab + 1;
    }
    return pen_ + sum(std::min(position_, to), to) - origin_;
}

// Trailing white space doesn't count towards the width, so a fresh measure gives 0 for a blank
// line. It moves the tab state on just as advance() does.
double ShapedParagraph::LineMeasure::width(std::size_t to) {
    while (to > from_ && UnicodeText::isWhitespaceOrNewline(shaped_.text_[to - 1])) --to;
    return advance(to);
}

// Takes units greedily and returns the first that doesn't fit: advances 5, 6, 4 with 12 available
// stop after two. The result equals from when even the first is too wide, which the caller has to
// handle. Stored advances are used without edges, so a line cut at an unsafe place may measure
// differently. The limit must not pass contentEnd.
std::size_t ShapedParagraph::fittingEnd(const TabRuler& ruler, std::size_t from, std::size_t limit, double available,
                                        double origin) const {
    double pen = origin;
    std::size_t end = from;
    for (; end < limit; ++end) {
        double own = advances_[end - paragraph_.start];
        double next = std::ranges::binary_search(tabs_, end) ? ruler.tabEnd(pen, own) : pen + own;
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
    // Starts from the paragraph's level, which then stands for the closing characters and for the
    // whole line should ICU fail.
    std::fill(levels.begin(), levels.end(), ubidi_getParaLevel(bidi_.get()));
    std::size_t limit = std::min(to, paragraph_.contentEnd);
    if (from >= limit) return levels;
    UErrorCode status = U_ZERO_ERROR;
    auto length = static_cast<std::int32_t>(limit - from);
    std::unique_ptr<UBiDi, BidiDeleter> line(ubidi_openSized(length, 0, &status));
    // ICU wants line limits relative to the text given to ubidi_setPara, hence the subtraction.
    ubidi_setLine(bidi_.get(), static_cast<std::int32_t>(from - paragraph_.start),
                  static_cast<std::int32_t>(limit - paragraph_.start), line.get(), &status);
    const UBiDiLevel* computed = U_SUCCESS(status) ? ubidi_getLevels(line.get(), &status) : nullptr;
    if (computed && U_SUCCESS(status)) std::copy(computed, computed + length, levels.begin());
    return levels;
}

// Gives a line's glyph runs from left to right, with x counted from the line's own start. Pieces
// are copied from the shaped items or edges, so the stored paragraph stays unchanged and other
// lines can be cut from it.
std::vector<GlyphRun> ShapedParagraph::lineRuns(const TabRuler& ruler, std::size_t from, std::size_t to, double origin,
                                                const std::vector<Edge>& edges) const {
    std::vector<std::uint8_t> lineLevels = this->lineLevels(from, to);
    // Each tab's advance on this line, in logical order.
    std::vector<std::pair<std::size_t, double>> tabAdvances;
    LineMeasure measure(*this, ruler, from, origin, edges);
    for (auto tab = std::ranges::lower_bound(tabs_, from); tab != tabs_.end() && *tab < to; ++tab) {
        // Start and end are asked for in rising order, as the measure requires; their difference
        // is the tab's width on this line.
        double start = measure.advance(*tab);
        tabAdvances.emplace_back(*tab, measure.advance(*tab + 1) - start);
    }
    auto first = std::partition_point(items_.begin(), items_.end(),
                                      [&](const Item& item) { return item.run.range.end() <= from; });
    std::vector<GlyphRun> pieces;
    std::vector<UBiDiLevel> levels;
    for (auto item = first; item != items_.end() && item->run.range.location < to; ++item) {
        std::size_t end = std::min(item->run.range.end(), to);
        auto index = static_cast<std::size_t>(item - items_.begin());
        // Edges name their item by index, so a match means this item was reshaped for this line.
        auto edge = std::ranges::find(edges, index, &Edge::item);
        // An item cut unsafely by the line gives its stretch as shaped on its own.
        GlyphRun reshaped;
        const GlyphRun* source = &item->run;
        if (edge != edges.end()) {
            reshaped = {item->run.range, item->run.attributes, edge->glyphs};
            source = &reshaped;
        }
        // An item's stretch on the line splits where the line's levels change.
        for (std::size_t start = std::max(item->run.range.location, from); start < end;) {
            std::uint8_t level = lineLevels[start - from];
            std::size_t stop = start + 1;
            while (stop < end && lineLevels[stop - from] == level) ++stop;
            pieces.push_back(piece(*source, start, stop));
            levels.push_back(level);
            start = stop;
        }
    }
    std::vector<GlyphRun> visual;
    visual.reserve(pieces.size());
    // With all levels 0, logical order is already visual order.
    if (std::ranges::any_of(levels, [](UBiDiLevel level) { return level > 0; })) {
        std::vector<std::int32_t> order(pieces.size());
        // ICU returns the logical index for each visual place: levels 0, 1, 1, 0 give 0, 2, 1, 3.
        // Whole pieces move, while glyphs inside a right-to-left piece are already in visual order
        // from shaping.
        ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(levels.size()), order.data());
        for (std::int32_t index : order) visual.push_back(std::move(pieces[static_cast<std::size_t>(index)]));
    } else {
        visual = std::move(pieces);
    }
    // Counts from 0 rather than origin, which matters here just for the tab widths measured above.
    double pen = 0;
    for (GlyphRun& run : visual) {
        for (PositionedGlyph& glyph : run.glyphs) {
            auto tab = std::ranges::lower_bound(tabAdvances, glyph.cluster, {}, [](const auto& t) { return t.first; });
            // Must replace the placeholder space width before the pen moves on, or what follows
            // the tab would miss its stop.
            if (tab != tabAdvances.end() && tab->first == glyph.cluster) glyph.advance = tab->second;
            glyph.x += pen;
            pen += glyph.advance;
        }
    }
    return visual;
}

}  // namespace Orvessa::PresentationRendering
