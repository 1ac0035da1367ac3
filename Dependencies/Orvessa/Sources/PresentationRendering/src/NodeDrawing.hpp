#pragma once
// One node drawn in its own box. drawNodeContent draws with the linked SVG
// reader; pictures drawn as vectors pass theirs on to their children through
// drawNodeContentWith.
#include <cairo.h>

#include <optional>
#include <vector>

#include <Orvessa/PresentationRendering/RasterImage.hpp>
#include <Orvessa/PresentationRendering/SlideRenderer.hpp>
#include <Orvessa/PresentationRendering/TextPreparation.hpp>

#include "SVGPictures.hpp"

namespace Orvessa::PresentationRendering {

/// Draws one node's content, then its text, in a context already transformed
/// into the node's box (0, 0, width, height). `images` is the render's cache:
/// a picture is decoded at most once per render. `curveOutputTransform` goes
/// to stroke drawing unchanged. Changes the context's fill and line settings:
/// callers save and restore around it. Returns the notices in the order they
/// arose, repeats kept.
/// `preparedText`, when given, is the node's text already prepared at textLayoutWidth(node).
std::vector<RenderNotice> drawNodeContent(
    const PresentationModel::LayoutNode& node, const Assets& assets, cairo_t* context, ImageCache& images,
    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform = std::nullopt,
    const PreparedText* preparedText = nullptr);

std::vector<RenderNotice> drawNodeContentWith(
    const PresentationModel::LayoutNode& node, const Assets& assets, cairo_t* context, ImageCache& images,
    const std::optional<PresentationModel::LayoutTransform>& curveOutputTransform, const SVGPictureReader& svgReader,
    const PreparedText* preparedText = nullptr);

/// The width the node's text is prepared at when drawNodeContent draws it.
double textLayoutWidth(const PresentationModel::LayoutNode& node);

}  // namespace Orvessa::PresentationRendering
