#pragma once
// One node drawn in its own box. drawNodeContent draws with the linked SVG
// reader; pictures drawn as vectors pass theirs on to their children through
// drawNodeContentWith.
#include <cairo.h>

#include <optional>
#include <span>
#include <vector>

#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>

#include "SVGPictures.hpp"

namespace Orvessa::PresentationRendering {

/// Draws one node's content, then its text, in a context already transformed
/// into the node's box (0, 0, width, height). `images` is the render's cache:
/// a picture is decoded at most once per render. `curveOutputTransform` goes
/// to stroke drawing unchanged. Changes the context's fill and line settings:
/// callers save and restore around it. Returns the notices in the order they
/// arose, repeats kept.
std::vector<RenderNotice> drawNodeContent(
    const PresentationModel::LayoutNode& node, const Assets& assets, cairo_t* context, ImageCache& images,
    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform = std::nullopt);

std::vector<RenderNotice> drawNodeContentWith(
    const PresentationModel::LayoutNode& node, const Assets& assets, cairo_t* context, ImageCache& images,
    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform, const SVGPictureReader& svgReader);

/// Prepares the nodes' texts as drawing them prepares them and makes the Cairo
/// faces of their fonts, dropping the results: afterwards every font the texts
/// need is open, which is most of the time a slide's first texts take to draw.
void openTextFonts(std::span<const PresentationModel::LayoutNode> nodes);

}  // namespace Orvessa::PresentationRendering
