// The preview engine's ODP codec: a whole read, a summary, the style index and
// every page read on its own, under small limits so that one input stays quick.
#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlideODP/Reader.hpp>

#include "DeckInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace SlideCore;
    const PackageLimits limits = Fuzz::deckLimits();
    const ReadOptions options = Fuzz::deckOptions();
    const SharedBytes bytes = Fuzz::deck(data, size);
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
