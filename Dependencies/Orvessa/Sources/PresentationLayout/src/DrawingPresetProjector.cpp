/*
 * Projects a named preset shape to paths in points. project() sends most shapes to the definitions
 * and DrawingPathProjector, but a small table of presets can also be drawn by code, which serves
 * shapes with a zero side and "upArrow" at any size. drawByCode() puts the preset's default adjust
 * values into a DrawingGuideValues, applies the overrides and passes a DirectShape to the drawing
 * function. A new entry in directPresets() therefore needs both its drawing function and the
 * defaults of each adjust value that an override may set.
 */
#include <Orvessa/PresentationLayout/DrawingPresetProjector.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>
#include <Orvessa/PresentationLayout/DrawingPathProjector.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

#include "GeometryUnits.hpp"

namespace Orvessa::PresentationLayout::DrawingPresetProjector {

using SlideCore::GeometryGuide;

namespace {

using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;

// The operation budget for a shape projected from its definition, covering its guides and all its
// paths.
constexpr std::int64_t definitionsBudget = 50'000;
// Smaller, since only the override formulas draw on it; the drawing functions do plain arithmetic.
constexpr std::int64_t drawnByCodeBudget = 10'000;

// The first point becomes a move and the rest lines. Only a closed outline is filled.
LayoutPath polygon(const std::vector<LayoutPoint>& points, bool closed) {
    LayoutPath path{.fill = closed, .stroke = true};
    for (std::size_t i = 0; i < points.size(); ++i) {
        path.commands.push_back(i == 0 ? LayoutPathCommand::move(points[i]) : LayoutPathCommand::line(points[i]));
    }
    if (closed) path.commands.push_back(LayoutPathCommand::close());
    return path;
}

/// A shape of width w and height h in points with its adjust values, as the
/// drawing functions below see it.
struct DirectShape {
    // In points, unlike the entry "w" in values, which is in EMU. The drawing functions take
    // lengths from these fields and only adjust values from the table.
    double w;
    double h;
    // The shorter side. It is zero when either side is, which makes the inset zero for every shape
    // drawn by code because of a zero side.
    double ss;
    // A reference to the table in drawByCode(), valid only during the draw call.
    const DrawingGuideValues& values;

    double value(std::string_view name, double fallback) const {
        const auto found = values.values.find(name);
        return found == values.values.end() ? fallback : found->second;
    }
    /// The named adjust value limited to 0 ... max (0 when there is none).
    double adjustment(std::string_view name, double max) const { return std::clamp(value(name, 0), 0.0, max); }
    /// ss × adj ÷ 100,000 with a negative "adj" taken as zero.
    double inset() const { return ss * std::max(0.0, value("adj", 0)) / 100'000; }
};

LayoutPath rectangle(const DirectShape& s) {
    // A rounded corner's radius is zero when a side is.
    return polygon({{0, 0}, {s.w, 0}, {s.w, s.h}, {0, s.h}}, true);
}

// Also stands in for an ellipse with a zero side, which has collapsed to a segment: with w = 0 it
// runs from (0, 0) to (0, h).
LayoutPath diagonal(const DirectShape& s) {
    return polygon({{0, 0}, {s.w, s.h}}, false);
}

LayoutPath diamond(const DirectShape& s) {
    return polygon({{s.w / 2, 0}, {s.w, s.h / 2}, {s.w / 2, s.h}, {0, s.h / 2}}, true);
}

LayoutPath triangle(const DirectShape& s) {
    // The adjust value places the apex along the top edge. At 50,000 and a width of 200 it sits at
    // x = 100, and the limit keeps it between the two corners.
    return polygon({{0, s.h}, {s.adjustment("adj", 100'000) * s.w / 100'000, 0}, {s.w, s.h}}, true);
}

LayoutPath rightTriangle(const DirectShape& s) {
    return polygon({{0, s.h}, {0, 0}, {s.w, s.h}}, true);
}

LayoutPath chevron(const DirectShape& s) {
    // Capped at the width so the notch and the shoulders stay within the shape.
    const double x = std::min(s.w, s.inset());
    return polygon({{0, 0}, {s.w - x, 0}, {s.w, s.h / 2}, {s.w - x, s.h}, {0, s.h}, {x, s.h / 2}}, true);
}

LayoutPath parallelogram(const DirectShape& s) {
    const double x = std::min(s.w, s.inset());
    return polygon({{0, s.h}, {x, 0}, {s.w, 0}, {s.w - x, s.h}}, true);
}

LayoutPath trapezoid(const DirectShape& s) {
    // Capped at half the width, where the two top corners meet, so the slanted sides cannot cross.
    const double x = std::min(s.w / 2, s.inset());
    return polygon({{0, s.h}, {x, 0}, {s.w - x, 0}, {s.w, s.h}}, true);
}

LayoutPath hexagon(const DirectShape& s) {
    const double x = std::min(s.w / 2, s.inset());
    // The last factor is the sine of 60 degrees. With the default "vf" of 115,470 the product of
    // the factors is almost exactly 1, so dy is h / 2 and the hexagon fills its height.
    const double dy = s.value("vf", 115'470) * (s.h / 2) / 100'000 * 0.8660254037844386;
    // "vf" has no upper or lower limit of its own, so the resulting offset is checked before it is
    // used as a coordinate.
    if (!std::isfinite(dy) || std::fabs(dy) > maxPointMagnitude) {
        throw GeometryProjectionError("六角形の調整値が上限外です。");
    }
    const double mid = s.h / 2;
    return polygon({{0, mid}, {x, mid - dy}, {s.w - x, mid - dy}, {s.w, mid}, {s.w - x, mid + dy}, {x, mid + dy}},
                   true);
}

LayoutPath octagon(const DirectShape& s) {
    // At most half the shorter side, where two neighbouring corner cuts meet.
    const double x = std::min(s.ss / 2, s.ss * s.adjustment("adj", 50'000) / 100'000);
    const double w = s.w, h = s.h;
    return polygon({{0, x}, {x, 0}, {w - x, 0}, {w, x}, {w, h - x}, {w - x, h}, {x, h}, {0, h - x}}, true);
}

LayoutPath elbow(const DirectShape& s) {
    return polygon({{0, 0}, {s.w, 0}, {s.w, s.h}}, false);
}

LayoutPath doubleElbow(const DirectShape& s) {
    // Not limited to the shape: a negative value or one above 100,000 puts the bend outside. With
    // a width of 200, -50,000 gives x = -100, so only the magnitude is checked.
    const double x = s.value("adj1", 50'000) * s.w / 100'000;
    if (!std::isfinite(x) || std::fabs(x) > maxPointMagnitude) {
        throw GeometryProjectionError("コネクタの折れ点が上限外です。");
    }
    return polygon({{0, 0}, {x, 0}, {x, s.h}, {s.w, s.h}}, false);
}

enum class ArrowAxis { horizontal, vertical };
enum class ArrowHeads { atEnd, atStart, both };

/// A block arrow, built along the arrow (length l, thickness t) and turned
/// into the shape's axes at the end.
template <ArrowAxis axis, ArrowHeads heads>
LayoutPath arrow(const DirectShape& s) {
    constexpr bool vertical = axis == ArrowAxis::vertical;
    const double l = vertical ? s.h : s.w;
    const double t = vertical ? s.w : s.h;
    // The head is measured against the shorter side, not the arrow's length. An up arrow 100 wide
    // and 40 high with "adj2" at 50,000 gets a head of 20.
    const double head = s.ss * std::max(0.0, s.value("adj2", 50'000)) / 100'000;
    // With two heads each may take at most half the length, so they do not overlap.
    const double hd = std::min(heads == ArrowHeads::both ? l / 2 : l, head);
    // The adjust value is the share of the full thickness, so dividing by 200,000 gives half the
    // shaft. At 50,000 and a thickness of 100 this is 25, and the shaft runs from 25 to 75.
    const double halfShaft = s.adjustment("adj1", 100'000) * t / 200'000;
    const double y1 = t / 2 - halfShaft;
    const double y2 = t / 2 + halfShaft;

    std::vector<LayoutPoint> points =
        heads == ArrowHeads::both
            ? std::vector<LayoutPoint>{{0, t / 2}, {hd, 0},     {hd, y1},     {l - hd, y1}, {l - hd, 0},
                                       {l, t / 2}, {l - hd, t}, {l - hd, y2}, {hd, y2},     {hd, t}}
            : std::vector<LayoutPoint>{{0, y1},     {l - hd, y1}, {l - hd, 0}, {l, t / 2},
                                       {l - hd, t}, {l - hd, y2}, {0, y2}};
    for (LayoutPoint& point : points) {
        // The flip must come before the swap, while x still runs along the arrow. For an up arrow
        // with l = 40 and t = 100 the tip (40, 50) becomes (0, 50) and then (50, 0), the middle of
        // the top edge.
        if (heads == ArrowHeads::atStart) point.x = l - point.x;
        if (vertical) std::swap(point.x, point.y);
    }
    return polygon(points, true);
}

using Defaults = std::vector<std::pair<std::string, double>>;

/// A preset drawn by code: the adjust values (100,000ths) overrides may set,
/// with their defaults, and how it is drawn.
struct DirectPreset {
    // Doubles as the list of permitted names: drawByCode() refuses an override that is not in it.
    Defaults defaults;
    LayoutPath (*draw)(const DirectShape& shape);
};

// Built on first use and then shared. The transparent comparison allows lookups by string_view
// without making a string.
const std::map<std::string, DirectPreset, std::less<>>& directPresets() {
    static const std::map<std::string, DirectPreset, std::less<>> presets = [] {
        const Defaults arrowDefaults{{"adj1", 50'000}, {"adj2", 50'000}};
        using enum ArrowAxis;
        using enum ArrowHeads;
        return std::map<std::string, DirectPreset, std::less<>>{
            {"rect", {{}, rectangle}},
            {"roundRect", {{{"adj", 16'667}}, rectangle}},
            {"ellipse", {{}, diagonal}},
            {"line", {{}, diagonal}},
            {"straightConnector1", {{}, diagonal}},
            {"diamond", {{}, diamond}},
            {"triangle", {{{"adj", 50'000}}, triangle}},
            {"rtTriangle", {{}, rightTriangle}},
            {"chevron", {{{"adj", 50'000}}, chevron}},
            {"parallelogram", {{{"adj", 25'000}}, parallelogram}},
            {"trapezoid", {{{"adj", 25'000}}, trapezoid}},
            {"hexagon", {{{"adj", 25'000}, {"vf", 115'470}}, hexagon}},
            {"octagon", {{{"adj", 29'289}}, octagon}},
            {"bentConnector2", {{}, elbow}},
            {"bentConnector3", {{{"adj1", 50'000}}, doubleElbow}},
            {"rightArrow", {arrowDefaults, arrow<horizontal, atEnd>}},
            {"leftArrow", {arrowDefaults, arrow<horizontal, atStart>}},
            {"leftRightArrow", {arrowDefaults, arrow<horizontal, both>}},
            {"downArrow", {arrowDefaults, arrow<vertical, atEnd>}},
            {"upArrow", {arrowDefaults, arrow<vertical, atStart>}},
            {"upDownArrow", {arrowDefaults, arrow<vertical, both>}},
        };
    }();
    return presets;
}

std::vector<LayoutPath> drawByCode(std::string_view name, const DirectPreset& preset, LayoutSize size,
                                   const std::vector<GeometryGuide>& adjustments) {
    // The constructor throws on a negative or non-finite size, so the drawing functions do not see
    // one.
    DrawingGuideValues values(size, drawnByCodeBudget);
    // The defaults go in before the overrides, so an override's formula may refer to them.
    for (const auto& [adjustment, value] : preset.defaults) values.values[adjustment] = value;
    std::set<std::string, std::less<>> applied;
    for (const GeometryGuide& override : adjustments) {
        const bool known = std::any_of(preset.defaults.begin(), preset.defaults.end(),
                                       [&](const auto& entry) { return entry.first == override.name; });
        // An unknown name is refused before it reaches the set, and a failed insertion means the
        // same name came twice. A preset without defaults, such as "rect", accepts no overrides at
        // all.
        if (!known || !applied.insert(override.name).second) {
            throw GeometryProjectionError("図形 " + std::string(name) + " の調整値 " + override.name.str() +
                                          " は未対応または重複しています。");
        }
        // Stored at once, so a later override's formula sees this value and not the default.
        values.values[override.name] = values.formula(override.formula);
    }
    return {preset.draw(DirectShape{size.width, size.height, std::min(size.width, size.height), values})};
}

}  // namespace

// An empty optional means the name is unknown to the definitions. Bad sizes, bad adjustments and
// unloaded definitions throw.
std::optional<std::vector<LayoutPath>> project(std::string_view preset, LayoutSize size,
                                               const std::vector<GeometryGuide>& adjustments,
                                               const DrawingPresetDefinitions& definitions) {
    const auto direct = directPresets().find(preset);
    // "upArrow" is always drawn by code; the others only where a zero side
    // would make the definitions divide by zero.
    const bool degenerate = !(size.width > 0) || !(size.height > 0);
    // The negated comparisons make a negative or NaN side count as degenerate too. Such a size
    // goes to drawByCode(), where DrawingGuideValues refuses it. Names without an entry in the
    // table go on to the definitions whatever their size.
    if (direct != directPresets().end() && (preset == "upArrow" || degenerate)) {
        return drawByCode(preset, direct->second, size, adjustments);
    }
    // Not reached for shapes drawn by code, so those work even when the definitions failed to
    // load.
    const DrawingPresetDefinitions::Definition* definition = definitions.find(preset);
    if (!definition) return std::nullopt;
    // The adjustments override the definition's own adjust values here, under the larger budget.
    return DrawingPathProjector::project(definition->geometry(), size, definitionsBudget, adjustments, true);
}

}  // namespace Orvessa::PresentationLayout::DrawingPresetProjector
