#include "ChartDrawing.hpp"

namespace Orvessa::PresentationRendering {

bool isDrawableChart(const PresentationModel::LayoutChart& /*chart*/, const PresentationModel::LayoutSize& /*size*/) {
    return true;
}

void drawChart(const PresentationModel::LayoutChart& /*chart*/, const RenderRect& /*rect*/, cairo_t* /*context*/) {}

}  // namespace Orvessa::PresentationRendering
