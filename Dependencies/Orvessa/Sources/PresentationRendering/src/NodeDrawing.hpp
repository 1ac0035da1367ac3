#pragma once
// Node drawing with the SVG reader named: SlideRenderer::drawNodeContent
// passes the linked reader; pictures drawn as vectors pass theirs on to their children.
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include "SVGPictures.hpp"

namespace Orvessa::PresentationRendering {

std::vector<RenderNotice> drawNodeContentWith(
    const PresentationModel::LayoutNode& node, const Assets& assets, cairo_t* context, ImageCache& images,
    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform, const SVGPictureReader& svgReader);

}  // namespace Orvessa::PresentationRendering
