#include "ChartLabelDrawing.hpp"

#include <cairo-ft.h>

#include <Orvessa/PresentationRendering/TextFrame.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "Text/ShapedParagraph.hpp"

namespace Orvessa::PresentationRendering {
namespace {

// Wide enough that a label never wraps.
constexpr double unwrappedWidth = 1e6;

cairo_user_data_key_t fontKeepAliveKey;

// A Cairo face over the font's FreeType face; the face keeps a copy of the
// font, and with it the FreeType face, alive for as long as Cairo holds it.
cairo_font_face_t* cairoFace(const Font& font) {
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(font.freeTypeFace(), 0);
    auto* keepAlive = new Font(font);
    if (cairo_font_face_set_user_data(face, &fontKeepAliveKey, keepAlive,
                                      [](void* data) { delete static_cast<Font*>(data); }) != CAIRO_STATUS_SUCCESS) {
        delete keepAlive;
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

void drawRun(const GlyphRun& run, PresentationModel::LayoutPoint origin, cairo_t* context) {
    if (run.glyphs.empty()) return;
    const Font& font = run.attributes.font ? *run.attributes.font : defaultFont();
    cairo_font_face_t* face = cairoFace(font);
    if (!face) return;
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(run.glyphs.size());
    for (const PositionedGlyph& glyph : run.glyphs) {
        glyphs.push_back({glyph.glyph, origin.x + glyph.x, origin.y + glyph.y});
    }
    cairo_set_font_face(context, face);
    cairo_set_font_size(context, font.pointSize());
    setSourceColor(context, run.attributes.color.value_or(PresentationModel::LayoutColor::black));
    cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_set_font_face(context, nullptr);
    cairo_font_face_destroy(face);
}

}  // namespace

void drawChartLabel(const PresentationModel::LayoutText& text, const PresentationModel::LayoutSize& size,
                    cairo_t* context) {
    if (text.paragraphs.empty()) return;
    // Laid out left-aligned in a wide column; the box's alignment is applied per line below.
    PresentationModel::LayoutText leftAligned = text;
    for (auto& paragraph : leftAligned.paragraphs) paragraph.alignment.assign(1, 'l');
    const PreparedText prepared = SlideRenderer::prepareText(leftAligned, unwrappedWidth, {});
    const TextFrame frame = TextFrame::layout(prepared.attributed, unwrappedWidth);
    const double top = (size.height - frame.size().height) / 2;
    CairoStateGuard state(context);
    for (const TextLine& line : frame.lines()) {
        const std::string& alignment = text.paragraphs.front().alignment;
        double x = line.origin.x;
        if (alignment == "ctr") x += (size.width - line.width) / 2;
        if (alignment == "r") x += size.width - line.width;
        for (const GlyphRun& run : line.runs) drawRun(run, {x, top + line.origin.y}, context);
    }
}

}  // namespace Orvessa::PresentationRendering
