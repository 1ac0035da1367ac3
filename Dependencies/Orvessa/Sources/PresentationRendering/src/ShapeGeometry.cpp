/*
 * Builds the outlines of preset shapes as lists of path commands. The path function chooses by
 * shape: straight-sided ones pass their corners to a common polygon builder, while the rounded
 * rectangle and ellipse join cubics that each approximate a quarter turn.
 */
#include "ShapeGeometry.hpp"

#include <algorithm>
#include <initializer_list>

namespace Orvessa::PresentationRendering::ShapeGeometry {
namespace {

using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutShape;

/// The distance of a cubic's control points from its ends, as a fraction of
/// the radius, that makes a quarter circle.
constexpr double kappa = 0.5522847498307936;
/// The rounded rectangle's corner radius as a fraction of its shorter side (not quite 1/6).
constexpr double cornerFraction = 0.16667;

// The closing command draws the last edge, so callers don't repeat the first point. An empty list
// gives no commands rather than a lone close.
PathCommands polygon(std::initializer_list<LayoutPoint> points) {
    PathCommands commands;
    for (const LayoutPoint& point : points) {
        commands.push_back(commands.empty() ? LayoutPathCommand::move(point) : LayoutPathCommand::line(point));
    }
    if (!commands.empty()) commands.push_back(LayoutPathCommand::close());
    return commands;
}

PathCommands roundedRectangle(const RenderRect& r) {
    // The shorter side sets the radius, so two corners always fit along either side: a 120 by 60
    // box gets about 10.
    const double radius = cornerFraction * std::min(r.width, r.height);
    // With a radius of 10, each control point lies about 5.5 from its arc's end and 4.5 from the
    // corner.
    const double k = kappa * radius;
    const double left = r.x;
    const double top = r.y;
    const double right = r.x + r.width;
    const double bottom = r.y + r.height;
    return {
        LayoutPathCommand::move({left, top + radius}),
        LayoutPathCommand::cubic({left, top + radius - k}, {left + radius - k, top}, {left + radius, top}),
        LayoutPathCommand::line({right - radius, top}),
        LayoutPathCommand::cubic({right - radius + k, top}, {right, top + radius - k}, {right, top + radius}),
        LayoutPathCommand::line({right, bottom - radius}),
        LayoutPathCommand::cubic({right, bottom - radius + k}, {right - radius + k, bottom}, {right - radius, bottom}),
        LayoutPathCommand::line({left + radius, bottom}),
        LayoutPathCommand::cubic({left + radius - k, bottom}, {left, bottom - radius + k}, {left, bottom - radius}),
        LayoutPathCommand::close(),
    };
}

PathCommands ellipse(const RenderRect& r) {
    const double rx = r.width / 2;
    const double ry = r.height / 2;
    const double cx = r.x + rx;
    const double cy = r.y + ry;
    // Each axis scales kappa by its own radius, so equal sides give a circle and unequal ones a
    // stretched circle.
    const double kx = kappa * rx;
    const double ky = kappa * ry;
    return {
        LayoutPathCommand::move({cx - rx, cy}),
        LayoutPathCommand::cubic({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry}),
        LayoutPathCommand::cubic({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}),
        LayoutPathCommand::cubic({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry}),
        LayoutPathCommand::cubic({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy}),
        LayoutPathCommand::close(),
    };
}

}  // namespace

PathCommands path(LayoutShape shape, const RenderRect& rect) {
    const double w = rect.width;
    const double h = rect.height;
    switch (shape) {
        case LayoutShape::rectangle:
            return rectanglePath(rect);
        case LayoutShape::roundedRectangle:
            return roundedRectangle(rect);
        case LayoutShape::ellipse:
            return ellipse(rect);
        case LayoutShape::triangle:
            return polygon({{w / 2, 0}, {w, h}, {0, h}});
        case LayoutShape::diamond:
            return polygon({{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}});
        case LayoutShape::chevron: {
            // Tip and notch are both half the shorter side deep: at 100 by 40 the tip starts at x
            // = 80 and the notch reaches x = 20.
            const double m = std::min(w, h);
            return polygon({{0, 0}, {w - m / 2, 0}, {w, h / 2}, {w - m / 2, h}, {0, h}, {m / 2, h / 2}});
        }
        case LayoutShape::rightArrow: {
            // The head is half the shorter side long and the shaft takes the middle half of the
            // height: at 100 by 40 the head spans x = 80 to 100 and the shaft y = 10 to 30.
            const double m = std::min(w, h) / 2;
            return polygon(
                {{0, h / 4}, {w - m, h / 4}, {w - m, 0}, {w, h / 2}, {w - m, h}, {w - m, 3 * h / 4}, {0, 3 * h / 4}});
        }
        // Leaves the switch for the return below, which adds no close; a value outside the
        // enumerators would also give this diagonal.
        case LayoutShape::line:
            break;
    }
    return {LayoutPathCommand::move({0, 0}), LayoutPathCommand::line({w, h})};
}

}  // namespace Orvessa::PresentationRendering::ShapeGeometry
