#pragma once
// The layout builder's two geometry steps, which never fail: a failure becomes
// a notice and the slide is still laid out (the text keeps the frame's
// insets, a preset without paths is drawn as a placeholder).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SlideCore/CustomGeometry.hpp>
#include <SlideCore/Rect.hpp>
#include <Orvessa/PresentationLayout/DrawingPresetDefinitions.hpp>
#include <Orvessa/PresentationModel/LayoutPath.hpp>
#include <Orvessa/PresentationModel/LayoutText.hpp>

namespace Orvessa::PresentationLayout {

/// Receives a notice: its code, its message and the element it concerns. The
/// builder adds it to the slide's notices unless an equal one is there.
using GeometryNoticeSink =
    std::function<void(std::string_view code, const std::string& message, const std::string& elementID)>;

/// What the geometry steps read of a shape element.
struct ShapeGeometrySource {
    std::string id;
    /// The preset name, absent when the element names none.
    std::optional<std::string> preset{};
    const SlideCore::CustomGeometry* customGeometry = nullptr;
};

/// The shape's text with its insets widened so that it fills the shape's
/// text rectangle instead of its frame. A plain rectangle, or an element
/// without geometry, keeps its text unchanged.
std::optional<PresentationModel::LayoutText> shapeText(
    std::optional<PresentationModel::LayoutText> text, const ShapeGeometrySource& element,
    PresentationModel::LayoutSize size, const std::vector<SlideCore::GeometryGuide>& adjustments,
    const GeometryNoticeSink& warn, const DrawingPresetDefinitions& definitions = DrawingPresetDefinitions::shared());

/// The preset's paths, or absent (the builder then draws a placeholder).
std::optional<std::vector<PresentationModel::LayoutPath>> presetPaths(
    std::string_view preset, PresentationModel::LayoutSize size,
    const std::vector<SlideCore::GeometryGuide>& adjustments, const std::string& id, const GeometryNoticeSink& warn,
    const DrawingPresetDefinitions& definitions = DrawingPresetDefinitions::shared());

}  // namespace Orvessa::PresentationLayout
