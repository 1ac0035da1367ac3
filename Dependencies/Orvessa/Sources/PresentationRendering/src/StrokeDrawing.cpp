#include "StrokeDrawing.hpp"

#include <algorithm>
#include <cmath>

#include "CairoHandles.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutLineCap;
using PresentationModel::LayoutLineJoin;
using PresentationModel::LayoutStroke;
using PresentationModel::LayoutStrokeSource;

cairo_line_cap_t capOf(const LayoutStroke& stroke) {
    if (stroke.cap == LayoutLineCap::round) return CAIRO_LINE_CAP_ROUND;
    if (stroke.cap == LayoutLineCap::square) return CAIRO_LINE_CAP_SQUARE;
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t joinOf(const LayoutStroke& stroke) {
    if (stroke.join == LayoutLineJoin::round) return CAIRO_LINE_JOIN_ROUND;
    if (stroke.join == LayoutLineJoin::bevel) return CAIRO_LINE_JOIN_BEVEL;
    return CAIRO_LINE_JOIN_MITER;
}

/// Cairo refuses, and stays broken after, a dash with a negative or non-finite
/// length or one that sums to zero: such a pattern draws a solid line.
bool isUsableDash(const std::vector<double>& dash) {
    double sum = 0;
    for (double length : dash) {
        if (!std::isfinite(length) || length < 0) return false;
        sum += length;
    }
    return !dash.empty() && sum > 0 && std::isfinite(sum);
}

}  // namespace

std::vector<std::string> drawStroke(const LayoutStroke& stroke, const PathCommands& path, cairo_t* context,
                                    bool /*decorations*/,
                                    const std::optional<PresentationModel::LayoutTransform>& /*curveOutputTransform*/) {
    if (!(stroke.width > 0) || !std::isfinite(stroke.width)) return {};
    CairoStateGuard state(context);
    setSourceColor(context, stroke.color);
    cairo_set_line_width(context, stroke.width);
    cairo_set_line_cap(context, capOf(stroke));
    cairo_set_line_join(context, joinOf(stroke));
    cairo_set_miter_limit(context, stroke.source == LayoutStrokeSource::svg ? 4 : 10);
    if (isUsableDash(stroke.dash)) {
        cairo_set_dash(context, stroke.dash.data(), static_cast<int>(stroke.dash.size()), 0);
    } else {
        cairo_set_dash(context, nullptr, 0, 0);
    }
    setPath(context, path);
    cairo_stroke(context);
    return {};
}

}  // namespace Orvessa::PresentationRendering
