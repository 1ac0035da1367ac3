#include <Orvessa/PresentationLayout/DrawingPresetProjector.hpp>

#include <algorithm>
#include <array>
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

namespace {

using PresentationModel::LayoutPath;
using PresentationModel::LayoutPathCommand;
using PresentationModel::LayoutPoint;
using PresentationModel::LayoutSize;

constexpr std::int64_t definitionsBudget = 50'000;
constexpr std::int64_t drawnByCodeBudget = 10'000;

using Defaults = std::vector<std::pair<std::string, double>>;

/// The presets drawn by code, with the adjust values (100,000ths) that
/// overrides may set and their defaults.
const std::map<std::string, Defaults, std::less<>>& directPresets() {
    static const std::map<std::string, Defaults, std::less<>> presets = [] {
        const Defaults arrow{{"adj1", 50'000}, {"adj2", 50'000}};
        return std::map<std::string, Defaults, std::less<>>{
            {"rect", {}},
            {"ellipse", {}},
            {"diamond", {}},
            {"triangle", {{"adj", 50'000}}},
            {"rtTriangle", {}},
            {"roundRect", {{"adj", 16'667}}},
            {"chevron", {{"adj", 50'000}}},
            {"rightArrow", arrow},
            {"leftArrow", arrow},
            {"upArrow", arrow},
            {"downArrow", arrow},
            {"leftRightArrow", arrow},
            {"upDownArrow", arrow},
            {"parallelogram", {{"adj", 25'000}}},
            {"trapezoid", {{"adj", 25'000}}},
            {"hexagon", {{"adj", 25'000}, {"vf", 115'470}}},
            {"octagon", {{"adj", 29'289}}},
            {"line", {}},
            {"straightConnector1", {}},
            {"bentConnector2", {}},
            {"bentConnector3", {{"adj1", 50'000}}},
        };
    }();
    return presets;
}

LayoutPath polygon(const std::vector<LayoutPoint>& points, bool closed) {
    LayoutPath path{.fill = closed, .stroke = true};
    for (std::size_t i = 0; i < points.size(); ++i) {
        path.commands.push_back(i == 0 ? LayoutPathCommand::move(points[i]) : LayoutPathCommand::line(points[i]));
    }
    if (closed) path.commands.push_back(LayoutPathCommand::close());
    return path;
}

/// The geometry of one preset drawn by code, in points.
class DirectShape {
public:
    DirectShape(std::string_view preset, LayoutSize size, const DrawingGuideValues& values)
        : preset_(preset), w_(size.width), h_(size.height), ss_(std::min(size.width, size.height)), values_(values) {}

    LayoutPath build() const {
        const double w = w_, h = h_;
        if (preset_ == "rect" || preset_ == "roundRect") {
            // A rounded corner's radius is zero when a side is.
            return polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, true);
        }
        if (preset_ == "ellipse" || preset_ == "line" || preset_ == "straightConnector1") {
            return polygon({{0, 0}, {w, h}}, false);
        }
        if (preset_ == "diamond") return polygon({{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}, true);
        if (preset_ == "triangle") {
            return polygon({{0, h}, {adjustment("adj", 100'000) * w / 100'000, 0}, {w, h}}, true);
        }
        if (preset_ == "rtTriangle") return polygon({{0, h}, {0, 0}, {w, h}}, true);
        if (preset_ == "chevron") {
            const double x = std::min(w, inset());
            return polygon({{0, 0}, {w - x, 0}, {w, h / 2}, {w - x, h}, {0, h}, {x, h / 2}}, true);
        }
        if (preset_ == "parallelogram") {
            const double x = std::min(w, inset());
            return polygon({{0, h}, {x, 0}, {w, 0}, {w - x, h}}, true);
        }
        if (preset_ == "trapezoid") {
            const double x = std::min(w / 2, inset());
            return polygon({{0, h}, {x, 0}, {w - x, 0}, {w, h}}, true);
        }
        if (preset_ == "hexagon") return hexagon();
        if (preset_ == "octagon") {
            const double x = std::min(ss_ / 2, ss_ * adjustment("adj", 50'000) / 100'000);
            return polygon({{0, x}, {x, 0}, {w - x, 0}, {w, x}, {w, h - x}, {w - x, h}, {x, h}, {0, h - x}}, true);
        }
        if (preset_ == "bentConnector2") return polygon({{0, 0}, {w, 0}, {w, h}}, false);
        if (preset_ == "bentConnector3") {
            const double x = value("adj1", 50'000) * w / 100'000;
            if (!std::isfinite(x) || std::fabs(x) > maxPointMagnitude) {
                throw GeometryProjectionError("コネクタの折れ点が上限外です。");
            }
            return polygon({{0, 0}, {x, 0}, {x, h}, {w, h}}, false);
        }
        return arrow();
    }

private:
    double value(std::string_view name, double fallback) const {
        const auto found = values_.values.find(name);
        return found == values_.values.end() ? fallback : found->second;
    }
    /// The named adjust value limited to 0 ... max (0 when there is none).
    double adjustment(std::string_view name, double max) const { return std::clamp(value(name, 0), 0.0, max); }
    /// ss × adj ÷ 100,000 with a negative "adj" taken as zero.
    double inset() const { return ss_ * std::max(0.0, value("adj", 0)) / 100'000; }

    LayoutPath hexagon() const {
        const double w = w_, h = h_;
        const double x = std::min(w / 2, inset());
        const double dy = value("vf", 115'470) * (h / 2) / 100'000 * 0.8660254037844386;
        if (!std::isfinite(dy) || std::fabs(dy) > maxPointMagnitude) {
            throw GeometryProjectionError("六角形の調整値が上限外です。");
        }
        return polygon(
            {{0, h / 2}, {x, h / 2 - dy}, {w - x, h / 2 - dy}, {w, h / 2}, {w - x, h / 2 + dy}, {x, h / 2 + dy}}, true);
    }

    /// The six block arrows, built along the arrow (length L, thickness T)
    /// and turned into the shape's axes at the end.
    LayoutPath arrow() const {
        const bool vertical = preset_ == "upArrow" || preset_ == "downArrow" || preset_ == "upDownArrow";
        const bool reversed = preset_ == "leftArrow" || preset_ == "upArrow";
        const bool twoHeads = preset_ == "leftRightArrow" || preset_ == "upDownArrow";
        const double length = vertical ? h_ : w_;
        const double thickness = vertical ? w_ : h_;

        const double head = ss_ * std::max(0.0, value("adj2", 50'000)) / 100'000;
        const double hd = std::min(twoHeads ? length / 2 : length, head);
        const double halfShaft = adjustment("adj1", 100'000) * thickness / 200'000;
        const double y1 = thickness / 2 - halfShaft;
        const double y2 = thickness / 2 + halfShaft;
        const double mid = thickness / 2;
        const double l = length;

        std::vector<LayoutPoint> points =
            twoHeads ? std::vector<LayoutPoint>{{0, mid},
                                                {hd, 0},
                                                {hd, y1},
                                                {l - hd, y1},
                                                {l - hd, 0},
                                                {l, mid},
                                                {l - hd, thickness},
                                                {l - hd, y2},
                                                {hd, y2},
                                                {hd, thickness}}
                     : std::vector<LayoutPoint>{{0, y1},      {l - hd, y1}, {l - hd, 0}, {l, mid}, {l - hd, thickness},
                                                {l - hd, y2}, {0, y2}};
        for (LayoutPoint& point : points) {
            if (reversed) point.x = l - point.x;
            if (vertical) std::swap(point.x, point.y);
        }
        return polygon(points, true);
    }

    std::string_view preset_;
    double w_;
    double h_;
    double ss_;
    const DrawingGuideValues& values_;
};

std::vector<LayoutPath> drawByCode(std::string_view preset, const Defaults& defaults, LayoutSize size,
                                   const std::vector<GeometryGuide>& adjustments) {
    DrawingGuideValues values(size, drawnByCodeBudget);
    for (const auto& [name, value] : defaults) values.values[name] = value;
    std::set<std::string, std::less<>> applied;
    for (const GeometryGuide& override : adjustments) {
        const bool known = std::any_of(defaults.begin(), defaults.end(),
                                       [&](const auto& entry) { return entry.first == override.name; });
        if (!known || !applied.insert(override.name).second) {
            throw GeometryProjectionError("図形 " + std::string(preset) + " の調整値 " + override.name +
                                          " は未対応または重複しています。");
        }
        values.values[override.name] = values.formula(override.formula);
    }
    return {DirectShape(preset, size, values).build()};
}

}  // namespace

std::optional<std::vector<LayoutPath>> project(std::string_view preset, LayoutSize size,
                                               const std::vector<GeometryGuide>& adjustments,
                                               const DrawingPresetDefinitions& definitions) {
    const auto direct = directPresets().find(preset);
    // "upArrow" is always drawn by code; the others only where a zero side
    // would make the definitions divide by zero.
    const bool degenerate = !(size.width > 0) || !(size.height > 0);
    if (direct != directPresets().end() && (preset == "upArrow" || degenerate)) {
        return drawByCode(preset, direct->second, size, adjustments);
    }
    const DrawingPresetDefinitions::Definition* definition = definitions.find(preset);
    if (!definition) return std::nullopt;
    return DrawingPathProjector::project(definition->geometry(), size, definitionsBudget, adjustments, true);
}

}  // namespace Orvessa::PresentationLayout::DrawingPresetProjector
