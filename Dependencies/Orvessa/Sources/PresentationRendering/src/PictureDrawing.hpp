#pragma once
// Picture content: an SVG picture as vectors where the reader can, else a
// raster picture (the asset itself or the stored stand-in of an SVG), cropped
// into the node's box; the placeholder when nothing can be decoded.
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include "SVGPictures.hpp"

namespace Orvessa::PresentationRendering {

/// Where the whole picture lies in the node's box (y downward) once the crop
/// cuts its shares away: the box itself without a crop; none for an invalid crop.
std::optional<RenderRect> croppedPictureRect(const PresentationModel::LayoutSize& box,
                                             const std::optional<PresentationModel::LayoutImageCrop>& crop);

/// Draws the node's picture in its box, then its frame stroke; appends notices for the node.
void drawPicture(const PresentationModel::LayoutNode& node, const std::string& assetID, const Assets& assets,
                 cairo_t* context, ImageCache& images,
                 const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform,
                 const SVGPictureReader& svgReader, std::vector<RenderNotice>& notices);

}  // namespace Orvessa::PresentationRendering
