// The preview engine's PPTX and PPTM codec: a whole read, a summary and every
// slide read on its own, under small limits so that one input stays quick.
#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

#include "DeckInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace SlideCore;
    const PackageLimits limits = Fuzz::deckLimits();
    const ReadOptions options = Fuzz::deckOptions();
    const SharedBytes bytes = Fuzz::deck(data, size);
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
