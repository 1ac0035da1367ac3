// The preview engine's ODP codec: a whole read, a summary, the style index and
// every page read on its own, under small limits so that one input stays quick.
#include <memory>

#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideODP/Reader.hpp>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace SlideCore;
    const PackageLimits limits{.maxEntries = 64,
                               .maxExpandedBytes = 4 << 20,
                               .maxPartBytes = 1 << 20,
                               .maxXMLDepth = 64,
                               .maxXMLNodes = 20'000,
                               .maxTableCells = 1'000};
    const ReadOptions options(limits, true);
    const auto input = Fuzz::bytes(data, size);
    const auto bytes = std::make_shared<const Bytes>(input.begin(), input.end());
    const SlideODP::ODPCodec codec;
    try {
        (void)codec.read(bytes, options);
    } catch (const SlideError&) {
    }
    try {
        (void)codec.inspect(bytes, limits);
        (void)codec.styleIndex(bytes, limits);
        const auto source = codec.openSlides(bytes, options);
        for (std::int64_t index = 0; index < source->summary().slideCount; ++index) {
            try {
                (void)source->slide(index);
            } catch (const SlideError&) {
            }
        }
    } catch (const SlideError&) {
    }
    return 0;
}
