#include <Orvessa/PresentationLayout/ShapeGeometryNotices.hpp>

#include <Orvessa/PresentationLayout/DrawingPresetProjector.hpp>
#include <Orvessa/PresentationLayout/DrawingTextRectangle.hpp>
#include <Orvessa/PresentationLayout/GeometryProjectionError.hpp>

namespace Orvessa::PresentationLayout {

using SlideCore::GeometryGuide;
using SlideCore::Rect;

namespace {

constexpr std::string_view textRegionCode = "layout.shapeTextRegion";
constexpr std::string_view fillApproximationCode = "layout.shapeFillApproximation";
constexpr std::string_view geometryCode = "layout.geometry";

}  // namespace

std::optional<PresentationModel::LayoutText> shapeText(std::optional<PresentationModel::LayoutText> text,
                                                       const ShapeGeometrySource& element,
                                                       PresentationModel::LayoutSize size,
                                                       const std::vector<GeometryGuide>& adjustments,
                                                       const GeometryNoticeSink& warn,
                                                       const DrawingPresetDefinitions& definitions) {
    if (!text) return text;
    if (!element.customGeometry && (!element.preset || *element.preset == "rect")) return text;
    std::optional<Rect> rect;
    try {
        rect = element.customGeometry ? DrawingTextRectangle::custom(*element.customGeometry, size)
                                      : DrawingTextRectangle::preset(*element.preset, size, adjustments, definitions);
    } catch (const GeometryProjectionError& error) {
        warn(textRegionCode, error.description() + " 外枠と文字余白に基づいて配置します。", element.id);
        return text;
    }
    if (!rect) {
        warn(textRegionCode, "図形固有の文字領域が未指定または未解決です。外枠と文字余白に基づいて配置します。",
             element.id);
        return text;
    }
    text->top += rect->y;
    text->left += rect->x;
    text->bottom += size.height - rect->y - rect->height;
    text->right += size.width - rect->x - rect->width;
    return text;
}

std::optional<std::vector<PresentationModel::LayoutPath>> presetPaths(
    std::string_view preset, PresentationModel::LayoutSize size, const std::vector<GeometryGuide>& adjustments,
    const std::string& id, const GeometryNoticeSink& warn, const DrawingPresetDefinitions& definitions) {
    try {
        auto paths = DrawingPresetProjector::project(preset, size, adjustments, definitions);
        // A preset drawn by code is still refused when the definitions failed to load.
        const DrawingPresetDefinitions::Definition* definition = definitions.find(preset);
        if (definition && definition->hasShadedPaths()) {
            warn(fillApproximationCode, "図形のパス別の明暗は共通の塗りで近似します。", id);
        }
        return paths;
    } catch (const GeometryProjectionError& error) {
        warn(geometryCode, error.description() + " 説明枠を表示します。", id);
        return std::nullopt;
    }
}

}  // namespace Orvessa::PresentationLayout
