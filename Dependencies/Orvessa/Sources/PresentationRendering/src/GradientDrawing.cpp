// Gradient fills: Cairo blends the stops it is given in straight colour, so it
// is fed the ramp's denser straight-interpolation stops, which reproduce the
// premultiplied blend the scene means.
#include "GradientDrawing.hpp"

#include <cmath>

#include <Orvessa/PresentationRendering/GradientRamp.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"

namespace Orvessa::PresentationRendering {

void drawGradient(const PresentationModel::LayoutGradient& gradient, const RenderRect& rect, const PathCommands& path,
                  cairo_t* context, std::optional<PresentationModel::LayoutFillRule> fillRule) {
    if (!(rect.width > 0) || !(rect.height > 0) || gradient.stops.empty()) return;
    CairoStateGuard state(context);
    setPath(context, path);
    cairo_set_fill_rule(context, fillRuleFor(fillRule));
    if (gradient.stops.size() == 1) {
        setSourceColor(context, gradient.stops.front().color);
        cairo_fill(context);
        return;
    }
    const std::optional<GradientRamp> ramp = GradientRamp::make(gradient.stops);
    if (!ramp) return;

    constexpr double pi = 3.141592653589793;
    const double theta = gradient.angle * pi / 180;
    double vx = std::cos(theta);
    double vy = std::sin(theta);
    if (gradient.scaled) {
        vx /= rect.width;
        vy /= rect.height;
    }
    const double length = std::hypot(vx, vy);
    if (!(length > 0) || !std::isfinite(length)) return;
    const double ux = vx / length;
    const double uy = vy / length;
    // The axis runs through the centre and spans exactly the rectangle's extent along it.
    const double half = (std::abs(ux) * rect.width + std::abs(uy) * rect.height) / 2;
    const double cx = rect.x + rect.width / 2;
    const double cy = rect.y + rect.height / 2;

    CairoPattern pattern(cairo_pattern_create_linear(cx - ux * half, cy - uy * half, cx + ux * half, cy + uy * half));
    for (const auto& stop : ramp->straightInterpolationStops()) {
        const auto& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.position, c.red, c.green, c.blue, c.alpha);
    }
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    if (cairo_pattern_status(pattern.get()) != CAIRO_STATUS_SUCCESS) return;
    cairo_set_source(context, pattern.get());
    cairo_fill(context);
}

}  // namespace Orvessa::PresentationRendering
