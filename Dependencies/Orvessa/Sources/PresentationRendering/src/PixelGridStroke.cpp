#include "PixelGridStroke.hpp"

#include <cmath>
#include <type_traits>

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;

/// Device pixels under which two coordinates count as one line.
constexpr double sameLine = 1e-6;

/// Device pixels per user unit, when the user axes map onto the device axes
/// (either way round, flipped or not) at one scale.
std::optional<double> uniformAxisScale(cairo_t* context) {
    double ax = 1, ay = 0, bx = 0, by = 1;
    cairo_user_to_device_distance(context, &ax, &ay);
    cairo_user_to_device_distance(context, &bx, &by);
    const double xScale = std::hypot(ax, ay);
    const double yScale = std::hypot(bx, by);
    if (!(xScale > 0) || !(yScale > 0) || !std::isfinite(xScale) || !std::isfinite(yScale)) return std::nullopt;
    const bool kept = std::abs(ay) <= sameLine * xScale && std::abs(bx) <= sameLine * yScale;
    const bool swapped = std::abs(ax) <= sameLine * xScale && std::abs(by) <= sameLine * yScale;
    if (!kept && !swapped) return std::nullopt;
    if (std::abs(xScale - yScale) > sameLine * std::max(xScale, yScale)) return std::nullopt;
    return xScale;
}

/// A point of a shaft in device pixels, and which of its coordinates lie across a segment.
struct Vertex {
    double x = 0;
    double y = 0;
    bool acrossX = false;  // on a vertical segment: x is a stroke's centre line
    bool acrossY = false;
};

/// Marks both ends of the segment; false for a slanted segment.
bool markSegment(Vertex& from, Vertex& to) {
    const bool vertical = std::abs(to.x - from.x) <= sameLine;
    const bool horizontal = std::abs(to.y - from.y) <= sameLine;
    if (vertical && horizontal) return true;
    if (!vertical && !horizontal) return false;
    (vertical ? from.acrossX : from.acrossY) = true;
    (vertical ? to.acrossX : to.acrossY) = true;
    return true;
}

/// One vertex per move or line command, in order, marked by the segments it
/// ends; nothing when a shaft holds a curve or a slanted segment.
std::optional<std::vector<Vertex>> deviceVertices(cairo_t* context, const PathCommands& shaft) {
    std::vector<Vertex> vertices;
    std::size_t subpathStart = 0;
    bool straight = true;
    for (const LayoutPathCommand& command : shaft) {
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, LayoutPathCommand::Move> ||
                              std::is_same_v<C, LayoutPathCommand::Line>) {
                    Vertex vertex{c.point.x, c.point.y};
                    cairo_user_to_device(context, &vertex.x, &vertex.y);
                    if constexpr (std::is_same_v<C, LayoutPathCommand::Move>) {
                        subpathStart = vertices.size();
                    } else if (!vertices.empty()) {
                        straight = straight && markSegment(vertices.back(), vertex);
                    }
                    vertices.push_back(vertex);
                } else if constexpr (std::is_same_v<C, LayoutPathCommand::Close>) {
                    if (subpathStart < vertices.size())
                        straight = straight && markSegment(vertices.back(), vertices[subpathStart]);
                } else {
                    straight = false;
                }
            },
            command.value);
    }
    if (!straight) return std::nullopt;
    return vertices;
}

/// The centre line that puts the near edge of a stroke `width` pixels wide on
/// the nearest pixel boundary, halves rounded up. Layout coordinates reach
/// here through unit conversions, so an edge a rounding error short of a
/// half still counts as the half.
double snapped(double centre, double width) {
    return std::floor(centre - width / 2 + 0.5 + sameLine) + width / 2;
}

void moveVertices(cairo_t* context, PathCommands& shaft, const std::vector<Vertex>& vertices, double width) {
    std::size_t next = 0;
    for (LayoutPathCommand& command : shaft) {
        std::visit(
            [&](auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, LayoutPathCommand::Move> ||
                              std::is_same_v<C, LayoutPathCommand::Line>) {
                    const Vertex& vertex = vertices[next++];
                    double x = vertex.acrossX ? snapped(vertex.x, width) : vertex.x;
                    double y = vertex.acrossY ? snapped(vertex.y, width) : vertex.y;
                    cairo_device_to_user(context, &x, &y);
                    c.point = LayoutPoint{x, y};
                }
            },
            command.value);
    }
}

}  // namespace

std::optional<double> alignToPixelGrid(cairo_t* context, double width, const std::vector<PathCommands*>& shafts) {
    if (cairo_surface_get_type(cairo_get_target(context)) != CAIRO_SURFACE_TYPE_IMAGE) return std::nullopt;
    const std::optional<double> scale = uniformAxisScale(context);
    if (!scale) return std::nullopt;
    const double deviceWidth = width * *scale;
    if (!std::isfinite(deviceWidth)) return std::nullopt;
    std::vector<std::vector<Vertex>> vertices;
    for (const PathCommands* shaft : shafts) {
        std::optional<std::vector<Vertex>> shaftVertices = deviceVertices(context, *shaft);
        if (!shaftVertices) return std::nullopt;
        vertices.push_back(std::move(*shaftVertices));
    }
    const double pixels = std::max(1.0, std::round(deviceWidth));
    for (std::size_t i = 0; i < shafts.size(); ++i) moveVertices(context, *shafts[i], vertices[i], pixels);
    return pixels / *scale;
}

}  // namespace Orvessa::PresentationRendering
