#pragma once
// The outline of a node, a chart series or a path, with its dashes, caps, joins
// and line-end decorations. Widths are points; line-end sizes are multiples of
// the stroke width. Nothing is clamped or checked here.
#include <optional>
#include <vector>

#include <Orvessa/PresentationModel/LayoutColor.hpp>
#include <Platform/Enumeration.hpp>

namespace Orvessa::PresentationModel {

/// Which convention the dash pattern follows; absent on a stroke means drawingML.
enum class LayoutStrokeSource { drawingML, svg };

/// Absent on a stroke means flat.
enum class LayoutLineCap { flat, round, square };

/// Absent on a stroke means miter.
enum class LayoutLineJoin { round, bevel, miter };

enum class LayoutLineEndKind { none, triangle, stealth, diamond, oval, arrow };

constexpr std::array<std::pair<LayoutStrokeSource, std::string_view>, 2> enumerationCases(LayoutStrokeSource) {
    return {{{LayoutStrokeSource::drawingML, "drawingML"}, {LayoutStrokeSource::svg, "svg"}}};
}
/// The caps keep the DrawingML words.
constexpr std::array<std::pair<LayoutLineCap, std::string_view>, 3> enumerationCases(LayoutLineCap) {
    return {{{LayoutLineCap::flat, "flat"}, {LayoutLineCap::round, "rnd"}, {LayoutLineCap::square, "sq"}}};
}
constexpr std::array<std::pair<LayoutLineJoin, std::string_view>, 3> enumerationCases(LayoutLineJoin) {
    return {{{LayoutLineJoin::round, "round"}, {LayoutLineJoin::bevel, "bevel"}, {LayoutLineJoin::miter, "miter"}}};
}
constexpr std::array<std::pair<LayoutLineEndKind, std::string_view>, 6> enumerationCases(LayoutLineEndKind) {
    return {{{LayoutLineEndKind::none, "none"},
             {LayoutLineEndKind::triangle, "triangle"},
             {LayoutLineEndKind::stealth, "stealth"},
             {LayoutLineEndKind::diamond, "diamond"},
             {LayoutLineEndKind::oval, "oval"},
             {LayoutLineEndKind::arrow, "arrow"}}};
}

struct LayoutLineEnd {
    LayoutLineEndKind kind = LayoutLineEndKind::none;
    double width = 0;
    double length = 0;

    bool operator==(const LayoutLineEnd&) const = default;
};

struct LayoutStroke {
    LayoutColor color{};
    double width = 0;
    /// Alternating drawn and skipped lengths in points, drawn first; empty is a solid line.
    std::vector<double> dash{};
    /// Decide only while the matching decoration is absent: set means a
    /// triangle of width and length 3, clear means no decoration.
    bool startArrow = false;
    bool endArrow = false;
    std::optional<LayoutLineEnd> startDecoration{};
    std::optional<LayoutLineEnd> endDecoration{};
    std::optional<LayoutStrokeSource> source{};
    std::optional<LayoutLineCap> cap{};
    std::optional<LayoutLineJoin> join{};

    bool operator==(const LayoutStroke&) const = default;
};

}  // namespace Orvessa::PresentationModel
