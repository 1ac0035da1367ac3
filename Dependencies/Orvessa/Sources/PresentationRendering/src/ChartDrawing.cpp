/*
 * Turns a chart into layout nodes and draws them in order, each under its own transform. Checking
 * and drawing run the same geometry, so for equal sizes they refuse the same charts.
 */
#include "ChartDrawing.hpp"

#include <Orvessa/PresentationModel/ChartGeometry.hpp>

#include "CairoHandles.hpp"
#include "CairoPath.hpp"
#include "NodeDrawing.hpp"

namespace Orvessa::PresentationRendering {

namespace ChartGeometry = PresentationModel::ChartGeometry;

bool isDrawableChart(const PresentationModel::LayoutChart& chart, const PresentationModel::LayoutSize& size) {
    try {
        ChartGeometry::nodes(chart, size);
        return true;
    } catch (const PresentationModel::ChartGeometryError&) {
        return false;
    }
}

void drawChart(const PresentationModel::LayoutChart& chart, const RenderRect& rect, cairo_t* context) {
    // Computed before the context is touched, so a refused chart leaves it unchanged.
    std::vector<PresentationModel::LayoutNode> nodes;
    try {
        nodes = ChartGeometry::nodes(chart, {rect.width, rect.height});
    } catch (const PresentationModel::ChartGeometryError&) {
        return;
    }
    CairoStateGuard chartState(context);
    setPath(context, rectanglePath(rect));
    cairo_clip(context);
    ImageCache images;
    for (const PresentationModel::LayoutNode& node : nodes) {
        // Restored after each node, also on continue, so transforms do not add up and a refused
        // one skips only its node.
        CairoStateGuard nodeState(context);
        if (!concatTransform(context, node.transform)) continue;
        drawNodeContent(node, {}, context, images);
    }
}

}  // namespace Orvessa::PresentationRendering
