// The preview engine's PPTX and PPTM codec: a whole read, a summary and every
// slide read on its own, under small limits so that one input stays quick.
#include <memory>

#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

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
    for (const Codec* codec : {&SlidePPTX::pptxCodec(), &SlidePPTX::pptmCodec()}) {
        const auto& reader = dynamic_cast<const SlideReadingCodec&>(codec->implementation());
        try {
            (void)reader.read(bytes, options);
        } catch (const SlideError&) {
        }
        try {
            (void)reader.inspect(bytes, limits);
            const auto source = reader.openSlides(bytes, options);
            for (std::int64_t index = 0; index < source->summary().slideCount; ++index) {
                try {
                    (void)source->slide(index);
                } catch (const SlideError&) {
                }
            }
        } catch (const SlideError&) {
        }
    }
    return 0;
}
