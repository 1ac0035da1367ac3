#include "Placeholder.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <string>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {
namespace {

constexpr double labelSize = 12;
constexpr double labelInset = 6;
constexpr double labelBaseline = 20;

/// The sans-serif face fontconfig picks for Japanese; looked up once, on first use.
/// Null when fontconfig finds nothing; the label is then left out.
cairo_font_face_t* japaneseUIFace() {
    static cairo_font_face_t* const face = [] {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
        if (pattern == nullptr) return static_cast<cairo_font_face_t*>(nullptr);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr) return static_cast<cairo_font_face_t*>(nullptr);
        cairo_font_face_t* created = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
        if (cairo_font_face_status(created) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(created);
            return static_cast<cairo_font_face_t*>(nullptr);
        }
        return created;
    }();
    return face;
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
    setSourceColor(context, PlaceholderColors::label());
    cairo_move_to(context, rect.x + labelInset, rect.y + std::min(labelBaseline, rect.height - 4));
    cairo_show_text(context, std::string(label).c_str());
}

}  // namespace Orvessa::PresentationRendering
