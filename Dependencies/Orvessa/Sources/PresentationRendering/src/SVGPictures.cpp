/*
 * Adapts the SVG module to the renderer's reader interface, passing the limits in as parse options
 * and moving the parsed parts out.
 */
#include "SVGPictures.hpp"

#include <Orvessa/PresentationSVG/SVGImage.hpp>

namespace Orvessa::PresentationRendering {
namespace {

using PresentationSVG::SVGImage;

class ModuleSVGReader final : public SVGPictureReader {
public:
    bool isSVG(std::span<const std::uint8_t> bytes) const override { return SVGImage::isSVG(bytes); }

    SVGPicture parse(std::span<const std::uint8_t> bytes, const SVGReadLimits& limits) const override {
        // Filled by position, so this order must match the fields of SVGParseOptions.
        const PresentationSVG::SVGParseOptions options{limits.maxBytes, limits.maxElements, limits.maxDepth,
                                                       limits.maxCommands};
        try {
            SVGImage image = SVGImage::parse(bytes, options);
            return SVGPicture{image.size, std::move(image.nodes), std::move(image.notices),
                              image.requiresRasterFallback};
        } catch (const PresentationSVG::SVGImageError& error) {
            // Rethrown as the interface's own type, so callers need not know the module's; other
            // exceptions pass through unchanged.
            throw SVGPictureError(error.what());
        }
    }
};

}  // namespace

const SVGPictureReader& linkedSVGReader() {
    // Built on the first call and shared afterwards; it holds no state.
    static const ModuleSVGReader reader;
    return reader;
}

}  // namespace Orvessa::PresentationRendering
