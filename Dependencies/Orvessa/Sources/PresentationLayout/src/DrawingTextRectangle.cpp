/*
 * Works out the rectangle in points that text occupies inside a preset or custom shape. Both
 * routes build guide values for the shape's size and adjustments, then hand four edge operands to
 * one shared step that evaluates, converts and checks them. A shape that states no text rectangle
 * gives an empty result, while one that states a malformed rectangle throws, so callers must
 * handle both.
 */
#include <Orvessa/PresentationLayout/DrawingTextRectangle.hpp>

#include <cmath>
#include <string>

#include <Orvessa/PresentationLayout/DrawingGuideValues.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>
#include <Orvessa/PresentationLayout/InheritanceXML.hpp>
#include <Orvessa/PresentationModel/LayoutError.hpp>
#include <SlideCore/SlideError.hpp>

#include "GeometryUnits.hpp"
#include "GuideEvaluation.hpp"

namespace Orvessa::PresentationLayout::DrawingTextRectangle {

using SlideCore::CustomGeometry;
using SlideCore::GeometryGuide;
using SlideCore::Rect;

namespace {

using PresentationModel::LayoutSize;

// Limit handed to the guide values of a custom geometry, whose formulas come from the document
// itself.
constexpr std::int64_t maxOperations = 50'000;

/// The rectangle of four operands [l, t, r, b] (guide names or numbers, EMU) in points.
Rect resolved(const std::vector<std::string>& edges, DrawingGuideValues& values) {
    if (edges.size() != 4) throw GeometryProjectionError("図形の文字領域の座標数が不正です。");
    std::array<double, 4> points{};
    for (std::size_t i = 0; i < 4; ++i) points[i] = values.operand(edges[i]) / DrawingGuideValues::emuPerPoint;
    const auto [l, t, r, b] = points;
    // Finiteness has to be tested explicitly: a NaN edge makes both order comparisons below false
    // and would otherwise pass as a valid rectangle.
    const bool bounded = std::all_of(points.begin(), points.end(), [](double value) {
        return std::isfinite(value) && std::fabs(value) <= maxPointMagnitude;
    });
    // Equal edges are accepted, so a rectangle of zero width or height is valid; reversed ones are
    // not.
    if (!bounded || l > r || t > b) throw GeometryProjectionError("図形の文字領域が不正です。");
    return Rect{l, t, r - l, b - t};
}

// The custom geometry's XML read as any raw package XML; its failures keep
// their description and become this projection's error.
std::shared_ptr<const InheritanceXML> parsedCustomGeometry(std::string_view xml) {
    try {
        return InheritanceXML::parse(xml, "custGeom文字領域");
    } catch (const SlideCore::SlideError& error) {
        throw GeometryProjectionError(error.description());
    } catch (const PresentationModel::LayoutError& error) {
        throw GeometryProjectionError(error.description());
    }
}

}  // namespace

std::optional<Rect> preset(std::string_view preset, LayoutSize size, const std::vector<GeometryGuide>& adjustments,
                           const DrawingPresetDefinitions& definitions) {
    if (preset == "upArrow") {
        // The up arrow is drawn as the down arrow turned upside down.
        std::optional<Rect> rect = DrawingTextRectangle::preset("downArrow", size, adjustments, definitions);
        // Mirrors the rectangle vertically. With height 100, a down arrow rectangle at y 0 and 75
        // high moves to y 25.
        if (rect) rect->y = size.height - rect->y - rect->height;
        return rect;
    }
    const DrawingPresetDefinitions::Definition* definition = definitions.find(preset);
    if (!definition || !definition->rect) return std::nullopt;
    DrawingGuideValues values = definition->values(size, adjustments);
    return resolved(*definition->rect, values);
}

std::optional<Rect> custom(const CustomGeometry& geometry, LayoutSize size) {
    if (geometry.rawXML.empty()) return std::nullopt;
    const auto root = parsedCustomGeometry(geometry.rawXML.str());
    const InheritanceXML* rect = root->isDrawingElement("custGeom") ? root->child("rect") : nullptr;
    if (!rect) return std::nullopt;
    DrawingGuideValues values(size, maxOperations);
    // Adjustments go in before the guides, whose formulas may refer to them by name.
    declareAdjustments(values, geometry.adjustments);
    declareGuides(values, geometry.guides, false);
    std::vector<std::string> edges;
    for (const char* name : {"l", "t", "r", "b"}) {
        const std::string* edge = rect->attr(name);
        // Once a rect element exists all four edges are required; a missing one is an error, not a
        // default.
        if (!edge) throw GeometryProjectionError("自由曲線の文字領域の属性が不足しています。");
        edges.push_back(*edge);
    }
    return resolved(edges, values);
}

}  // namespace Orvessa::PresentationLayout::DrawingTextRectangle
