/*
 * Carries layout paths, colours, fill rules and transforms over to Cairo, and reads the current
 * transform back. Cairo places path points by the transform in force when they are added, so
 * concatTransform has to run before setPath for a path given in the transformed coordinates.
 */
#include "CairoPath.hpp"

#include <cmath>
#include <type_traits>

namespace Orvessa::PresentationRendering {

using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;

namespace {

// Each control point of the cubic lies two thirds of the way from an end of the curve to the
// quadratic's control. From (0, 0) with control (3, 3) and end (6, 0), the cubic's controls are
// (2, 2) and (4, 2).
void appendQuadratic(cairo_t* context, LayoutPoint control, LayoutPoint end) {
    double x0 = control.x;
    double y0 = control.y;
    if (cairo_has_current_point(context)) {
        cairo_get_current_point(context, &x0, &y0);
    } else {
        // With no current point the curve starts at its own control, as cairo_curve_to does by
        // itself.
        cairo_move_to(context, x0, y0);
    }
    constexpr double twoThirds = 2.0 / 3.0;
    cairo_curve_to(context, x0 + twoThirds * (control.x - x0), y0 + twoThirds * (control.y - y0),
                   end.x + twoThirds * (control.x - end.x), end.y + twoThirds * (control.y - end.y), end.x, end.y);
}

}  // namespace

void setPath(cairo_t* context, const PathCommands& commands) {
    cairo_new_path(context);
    for (const LayoutPathCommand& command : commands) {
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, LayoutPathCommand::Move>) {
                    cairo_move_to(context, c.point.x, c.point.y);
                } else if constexpr (std::is_same_v<C, LayoutPathCommand::Line>) {
                    cairo_line_to(context, c.point.x, c.point.y);
                } else if constexpr (std::is_same_v<C, LayoutPathCommand::Quadratic>) {
                    appendQuadratic(context, c.control, c.end);
                } else if constexpr (std::is_same_v<C, LayoutPathCommand::Cubic>) {
                    cairo_curve_to(context, c.control1.x, c.control1.y, c.control2.x, c.control2.y, c.end.x, c.end.y);
                } else {
                    // Cairo moves the current point to the subpath's start here, so a line or
                    // curve that follows without a move begins there.
                    cairo_close_path(context);
                }
            },
            command.value);
    }
}

PathCommands rectanglePath(const RenderRect& rect) {
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    return {LayoutPathCommand::move({rect.x, rect.y}), LayoutPathCommand::line({right, rect.y}),
            LayoutPathCommand::line({right, bottom}), LayoutPathCommand::line({rect.x, bottom}),
            LayoutPathCommand::close()};
}

void setSourceColor(cairo_t* context, const PresentationModel::LayoutColor& color) {
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
}

// An absent rule compares unequal to evenodd and so falls to winding.
cairo_fill_rule_t fillRuleFor(std::optional<PresentationModel::LayoutFillRule> rule) {
    return rule == PresentationModel::LayoutFillRule::evenodd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

bool concatTransform(cairo_t* context, const PresentationModel::LayoutTransform& t) {
    // Whether a matrix can be inverted depends on a to d alone, so a NaN in tx or ty needs this
    // check of its own.
    if (!std::isfinite(t.a) || !std::isfinite(t.b) || !std::isfinite(t.c) || !std::isfinite(t.d) ||
        !std::isfinite(t.tx) || !std::isfinite(t.ty)) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The inversion overwrites its argument, hence the copy; only its status is used. With a = 1,
    // b = 2, c = 2, d = 4 the determinant is 0 and the transform is refused.
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
    cairo_transform(context, &matrix);
    // Also false when the context was already in error before this call.
    return cairo_status(context) == CAIRO_STATUS_SUCCESS;
}

PresentationModel::LayoutTransform currentTransform(cairo_t* context) {
    cairo_matrix_t m;
    cairo_get_matrix(context, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

}  // namespace Orvessa::PresentationRendering
