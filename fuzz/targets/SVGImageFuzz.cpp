// The SVG picture reader under the limits the renderer reads pictures with.
#include <Orvessa/PresentationSVG/SVGImage.hpp>
#include <Orvessa/PresentationSVG/SVGImageError.hpp>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Orvessa::PresentationSVG;
    constexpr SVGParseOptions rendererLimits{4000000, 10000, 128, 100000};
    const auto bytes = Fuzz::bytes(data, size);
    (void)SVGImage::isSVG(bytes);
    try {
        (void)SVGImage::parse(bytes, rendererLimits);
    } catch (const SVGImageError&) {
    }
    return 0;
}
