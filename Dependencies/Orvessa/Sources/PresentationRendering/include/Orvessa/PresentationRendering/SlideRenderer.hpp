#pragma once
// Draws laid-out slides: a whole slide to PNG bytes, a whole document to
// PDF. Coordinates are slide points, y downward. Drawing into a caller's own
// Cairo context goes through SlideCanvas.
//
// What cannot be drawn exactly is drawn approximately and reported as a
// RenderNotice; only an unusable output size or a failing bitmap or encoder
// throws (RenderError), and then nothing is returned.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutDocument.hpp>
#include <Orvessa/PresentationRendering/PDFExport.hpp>
#include <Orvessa/PresentationRendering/PicturesDecodedAhead.hpp>
#include <Orvessa/PresentationRendering/RenderNotice.hpp>
#include <Orvessa/PresentationRendering/RenderOptions.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

using Assets = std::map<std::string, PresentationModel::SharedBytes>;

struct RenderedSlide {
    std::vector<std::uint8_t> png;
    /// Each (element, message) pair once, in the order they arose.
    std::vector<RenderNotice> notices;
};

namespace SlideRenderer {

/// The most output pixels on either side of a PNG render.
inline constexpr double maxPixelSide = 8192;

/// Renders the slide at `scale` output pixels per point into a bitmap of
/// ceil(width × scale) by ceil(height × scale) pixels, top-left fixed, and
/// encodes it as PNG. Throws RenderError: invalidSize (before anything is
/// allocated) when the scale is not a finite positive number, a side of the
/// slide is not positive or a side would exceed maxPixelSide; bitmapUnavailable;
/// outputUnavailable.
RenderedSlide png(const PresentationModel::LayoutSlide& slide, const Assets& assets, double scale,
                  const RenderOptions& options);
/// png(), taking the pictures it draws from `decodedAhead` where their decode has started.
RenderedSlide png(const PresentationModel::LayoutSlide& slide, const Assets& assets, double scale,
                  const RenderOptions& options, PicturesDecodedAhead& decodedAhead);

/// The document as PDF, title from the document, creator "Orvessa Lab".
/// Hidden slides are left out unless `includeHiddenSlides`. Throws
/// RenderError: emptyDocument when no slide is selected, invalidSize when a
/// selected slide is not finite, positive and at most 100000 points a side
/// (before anything is drawn), outputUnavailable; and CancellationError
/// before a page or after the document is closed.
PDFRenderResult pdf(const PresentationModel::LayoutDocument& document, bool includeHiddenSlides,
                    const RenderOptions& options);

/// pdf(), written atomically to `file`: on any failure the file is untouched.
/// Throws what pdf() throws, and std::system_error when the file cannot be written.
PDFRenderResult writePDF(const PresentationModel::LayoutDocument& document, const std::filesystem::path& file,
                         bool includeHiddenSlides, const RenderOptions& options);

}  // namespace SlideRenderer
}  // namespace Orvessa::PresentationRendering
