/*
 * Draws the text of one box with Cairo and returns the notices gathered on the way. drawText takes
 * text prepared ahead or prepares it itself, then measures it; the measured size decides the
 * vertical offset, the notices and the frame width, so it comes before clipping and layout. Each
 * laid-out line is then drawn run by run, with its glyphs first and its underline after them, in
 * coordinates relative to the text area.
 */
#include "TextDrawing.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <optional>

#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include "CairoFonts.hpp"
#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "Text/ShapedParagraph.hpp"
#include "TextMeasurement.hpp"

namespace Orvessa::PresentationRendering {

namespace {

using PresentationModel::LayoutHorizontalTextOverflow;
using PresentationModel::LayoutText;
using PresentationModel::LayoutVerticalTextOverflow;

namespace TextDrawingTexts {
constexpr const char* noArea = "文字領域の余白が枠を超えています。文字を描画できません。";
constexpr const char* ellipsis = "縦方向の省略記号（ellipsis）は未対応です。枠でクリップして表示します。";
constexpr const char* clipped =
    "文字が枠からはみ出すためクリップしました。フォント・継承書式・余白を確認してください。";
}  // namespace TextDrawingTexts

// How far a line of an unwrapped text moves back when its frame is wider than
// the text area: all of the extra width when right-aligned, half when centred.
double alignmentShare(const AttributedText& text, const TextLine& line) {
    // A line that starts at the text's end has no attributes to read, so it is not moved.
    if (line.range.location >= text.length()) return 0;
    const auto& style = text.attributesAt(line.range.location).paragraphStyle;
    if (!style) return 0;
    switch (style->alignment) {
        case TextAlignment::right:
            return 1;
        case TextAlignment::centered:
            return 0.5;
        default:
            return 0;
    }
}

void drawUnderline(cairo_t* context, const Font& font, const GlyphRun& run, std::span<const std::uint32_t> glyphIDs,
                   double x, double y) {
    if (run.glyphs.empty()) return;
    double start = run.glyphs.front().x;
    double end = run.glyphs.front().x + run.glyphs.front().advance;
    // Glyphs need not be stored from left to right, so the extent is gathered over all of them
    // instead of from the first and last.
    for (const PositionedGlyph& glyph : run.glyphs) {
        start = std::min(start, glyph.x);
        end = std::max(end, glyph.x + glyph.advance);
    }
    const FT_FaceRec_* face = freeTypeFaceFor(font, cairo_get_target(context), glyphIDs);
    // Font units turn into points through this value: at 1000 units and 20 points, a position of
    // -100 puts the centre 2 below the baseline, and a thickness of 50 gives 1. The fallback keeps
    // the division away from zero.
    const double unitsPerEm = font.unitsPerEm() > 0 ? font.unitsPerEm() : 1000;
    // FreeType gives the line's centre below the baseline as a negative position.
    double position = face ? -face->underline_position / unitsPerEm * font.pointSize() : 0;
    double thickness = face ? face->underline_thickness / unitsPerEm * font.pointSize() : 0;
    // Covers both a missing face and a font without usable underline values: at 14 points the line
    // is 1 thick, and its centre then lies one thickness below the baseline.
    if (!(thickness > 0)) thickness = font.pointSize() / 14;
    if (!(position > 0)) position = thickness;
    cairo_rectangle(context, x + start, y + position - thickness / 2, end - start, thickness);
    cairo_fill(context);
}

// The horizontal lean of a synthetic italic per unit of height (about 12 degrees).
constexpr double syntheticSlant = 0.2;

void drawRun(cairo_t* context, const GlyphRun& run, double x, double y) {
    const Font& font = run.attributes.font ? *run.attributes.font : defaultFont();
    std::vector<std::uint32_t> glyphIDs;
    glyphIDs.reserve(run.glyphs.size());
    for (const PositionedGlyph& glyph : run.glyphs) glyphIDs.push_back(glyph.glyph);
    cairo_font_face_t* face = cairoFace(font, cairo_get_target(context), glyphIDs);
    setSourceColor(context, run.attributes.color.value_or(PresentationModel::LayoutColor::black));
    // Without a face the glyphs are skipped, but the underline below is still drawn from the run's
    // advances.
    if (face != nullptr && !run.glyphs.empty()) {
        std::vector<cairo_glyph_t> glyphs;
        glyphs.reserve(run.glyphs.size());
        for (const PositionedGlyph& glyph : run.glyphs) {
            glyphs.push_back({glyph.glyph, x + glyph.x, y + glyph.y});
        }
        cairo_set_font_face(context, face);
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, font.pointSize(), font.pointSize());
        // Italic text whose family has no italic face leans its upright glyphs
        // in place, on the advances the layout measured.
        if (run.attributes.syntheticTraits.italic) size.xy = -syntheticSlant * font.pointSize();
        cairo_set_font_matrix(context, &size);
        cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    if (run.attributes.underline) drawUnderline(context, font, run, glyphIDs, x, y);
}

void setFontOptions(cairo_t* context) {
    // Glyphs sit where the text engine put them: hinting must not move them.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

}  // namespace

std::vector<RenderNotice> drawText(const LayoutText& text, const RenderRect& rect, cairo_t* context,
                                   const std::string& elementID, const PreparedText* preparedAhead) {
    // Declared outside the expression below so that text prepared here lives as long as the
    // reference to it.
    std::optional<PreparedText> preparedHere;
    const PreparedText& prepared =
        preparedAhead ? *preparedAhead : preparedHere.emplace(prepareText(text, rect.width, elementID));
    std::vector<RenderNotice> notices = prepared.notices;
    const AttributedText& attributed = prepared.attributed;
    if (attributed.empty()) return notices;

    // Margins larger than the box give a size of 0, not a negative one: a width of 100 with
    // margins of 60 and 50 leaves 0, which ends in the notice below.
    const RenderRect area{text.left, text.top, std::max(rect.width - text.left - text.right, 0.0),
                          std::max(rect.height - text.top - text.bottom, 0.0)};
    if (!(area.width > 0) || !(area.height > 0)) {
        notices.push_back({elementID, TextDrawingTexts::noArea});
        return notices;
    }

    const PresentationModel::LayoutSize suggested =
        suggestedSize(prepared, text.wrap, rect.width - text.left - text.right);
    // Rounded up with one unit to spare: a height of 40.2 gives 42, which in an area of 100 starts
    // at 29 when centred and at 58 when aligned to the bottom.
    const double blockHeight = std::ceil(suggested.height) + 1;
    double offset = 0;
    if (text.verticalAlignment == "ctr") {
        offset = (area.height - blockHeight) * 0.5;
    } else if (text.verticalAlignment == "b") {
        offset = area.height - blockHeight;
    }
    // Without overflow settings, text taller than the area starts at its top. With them the
    // negative offset stays: a centred block of 120 in 100 starts at -10 and reaches past both
    // edges.
    if (!text.overflow && offset < 0) offset = 0;

    // Clipping is the default in both directions; only an explicit overflow setting for a
    // direction turns it off there.
    const bool clipsHorizontally =
        !(text.overflow && text.overflow->horizontal == LayoutHorizontalTextOverflow::overflow);
    const bool clipsVertically = !(text.overflow && text.overflow->vertical == LayoutVerticalTextOverflow::overflow);
    if (text.overflow && text.overflow->vertical == LayoutVerticalTextOverflow::ellipsis) {
        notices.push_back({elementID, TextDrawingTexts::ellipsis});
    }
    // Text is reported only when it exceeds the area by more than one unit, and only in a
    // direction that is clipped.
    if ((clipsVertically && suggested.height > area.height + 1) ||
        (clipsHorizontally && suggested.width > area.width + 1)) {
        notices.push_back({elementID, TextDrawingTexts::clipped});
    }

    // Unwrapped text gets a frame wide enough for its longest line, and the shift below takes the
    // extra width back: in an area of 100, a width of 149.5 gives a frame of 151, so centred lines
    // move left by 25.5 and right-aligned ones by 51.
    const double frameWidth = text.wrap ? area.width : std::max(area.width, std::ceil(suggested.width) + 1);
    const TextFrame frame = TextFrame::layout(attributed, prepared.shaped, frameWidth, blockHeight);

    CairoStateGuard state(context);
    if (clipsHorizontally || clipsVertically) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // A direction that is not clipped takes the extents of the current clip, so the new
        // rectangle adds no limit there.
        cairo_clip_extents(context, &x1, &y1, &x2, &y2);
        cairo_rectangle(context, clipsHorizontally ? area.x : x1, clipsVertically ? area.y : y1,
                        clipsHorizontally ? area.width : x2 - x1, clipsVertically ? area.height : y2 - y1);
        cairo_clip(context);
    }
    // Must follow the clip, whose rectangle is given in the coordinates from before this move.
    cairo_translate(context, area.x, area.y + offset);
    setFontOptions(context);
    for (const TextLine& line : frame.lines()) {
        const double shift = text.wrap ? 0 : alignmentShare(attributed, line) * (frameWidth - area.width);
        for (const GlyphRun& run : line.runs) drawRun(context, run, line.origin.x - shift, line.origin.y);
    }
    return notices;
}

}  // namespace Orvessa::PresentationRendering
