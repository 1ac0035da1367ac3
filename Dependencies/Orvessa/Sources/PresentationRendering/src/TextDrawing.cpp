#include "TextDrawing.hpp"

namespace Orvessa::PresentationRendering {

std::vector<RenderNotice> drawText(const PresentationModel::LayoutText& /*text*/, const RenderRect& /*rect*/,
                                   cairo_t* /*context*/, const std::string& /*elementID*/) {
    return {};
}

}  // namespace Orvessa::PresentationRendering
