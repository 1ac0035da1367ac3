#include "Placeholder.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>

#include "CairoFonts.hpp"
#include "CairoHandles.hpp"
#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {
namespace {

constexpr double labelSize = 12;
constexpr double labelInset = 6;
constexpr double labelBaseline = 20;

/// The text engine's sans-serif face for Japanese, looked up once, on first
/// use: the label asks the text engine's font catalogue rather than the
/// system's fontconfig setup, which would be read and held a second time.
/// Null when no face can be opened; the label is then left out.
cairo_font_face_t* japaneseUIFace() {
    static cairo_font_face_t* const face = []() -> cairo_font_face_t* {
        try {
            return cairoFace(FontCatalog::systemFont("ja", labelSize));
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }();
    return face;
}

// The rendering the system's font setup asks for: light hinting, greyscale smoothing.
void setLabelFontOptions(cairo_t* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

}  // namespace

PresentationModel::LayoutColor PlaceholderColors::fill() {
    return PresentationModel::LayoutColor::fromHex("F3F5F8", 1);
}
PresentationModel::LayoutColor PlaceholderColors::outline() {
    return PresentationModel::LayoutColor::fromHex("9AA4B2", 1);
}
PresentationModel::LayoutColor PlaceholderColors::label() {
    return PresentationModel::LayoutColor::fromHex("64748B", 1);
}

void setPlaceholderDash(cairo_t* context) {
    constexpr std::array<double, 2> dash{5, 4};
    cairo_set_dash(context, dash.data(), static_cast<int>(dash.size()), 0);
}

void drawPlaceholder(cairo_t* context, const RenderRect& rect, std::string_view label) {
    setPath(context, rectanglePath(rect));
    setSourceColor(context, PlaceholderColors::fill());
    cairo_fill_preserve(context);
    setSourceColor(context, PlaceholderColors::outline());
    cairo_set_line_width(context, 1);
    setPlaceholderDash(context);
    cairo_stroke(context);

    cairo_font_face_t* face = japaneseUIFace();
    if (face == nullptr || label.empty()) return;
    CairoStateGuard state(context);
    cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(context);
    cairo_set_font_face(context, face);
    cairo_set_font_size(context, labelSize);
    setLabelFontOptions(context);
    setSourceColor(context, PlaceholderColors::label());
    cairo_move_to(context, rect.x + labelInset, rect.y + std::min(labelBaseline, rect.height - 4));
    cairo_show_text(context, std::string(label).c_str());
}

}  // namespace Orvessa::PresentationRendering
