#pragma once
// Pictures as the slide draws them: a picture element's content and the
// asset keys its bytes are stored under (its SVG form shown, its stored
// raster kept as the fallback), crops, and a stretched picture background.
#include <optional>
#include <string>

#include <SlideCore/Element.hpp>
#include <SlideCore/Fill.hpp>

#include "BuildContext.hpp"

namespace Orvessa::PresentationLayout {

/// The key a picture element's own bytes are stored under: its package path,
/// else the slide's and element's identifiers.
std::string pictureAssetKey(const BuildContext& context, const SlideCore::Element& element);
/// The picture element's content, its bytes added to the document's pictures;
/// the store's budget and the package's read errors may throw.
PM::LayoutContent pictureContent(BuildContext& context, const SlideCore::Element& element);
/// The crop as the renderer takes it; none, after a notice, when it cannot be
/// used and the whole picture fills its frame.
std::optional<PM::LayoutImageCrop> layoutImageCrop(BuildContext& context, const SlideCore::ImageCrop& crop,
                                                   const std::optional<std::string>& id);
/// A stretched picture background becomes the slide's first node; false when
/// the picture cannot be drawn that way (tiled, or outside the package).
bool appendBackgroundPicture(BuildContext& context, const SlideCore::PictureFill& picture);

}  // namespace Orvessa::PresentationLayout
