// The preview engine's PPTX and PPTM codec: a whole read, a summary and every
// slide read on its own, under small limits so that one input stays quick; and
// the read of a whole read's warnings alone, which must fail where the whole
// read fails and otherwise give the same warnings.
#include <optional>
#include <vector>

#include <SlideCore/Presentation.hpp>
#include <SlideCore/PresentationSlideSource.hpp>
#include <SlideCore/SlideError.hpp>
#include <SlidePPTX/PPTXCodec.hpp>
#include <SlidePPTX/PPTXReader.hpp>
#include <SlidePPTX/ReadSession.hpp>

#include "DeckInput.hpp"

namespace {

void compareWarningsWithTheWholeRead(const SlideCore::SharedBytes& bytes) {
    using namespace SlideCore;
    const ReadOptions options = Fuzz::deckOptions();
    std::shared_ptr<const SlidePPTX::ReadSession> session;
    try {
        session = SlidePPTX::ReadSession::open(bytes, options.limits);
    } catch (const SlideError&) {
        return;
    }
    std::optional<std::vector<SlideWarning>> whole;
    std::optional<std::vector<SlideWarning>> gathered;
    try {
        whole = SlidePPTX::PPTXReader(session, options).read().presentation.readWarnings();
    } catch (const SlideError&) {
    }
    try {
        gathered = SlidePPTX::PPTXReader(session, options).readWarnings();
    } catch (const SlideError&) {
    }
    if (whole != gathered) __builtin_trap();
}

}  // namespace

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
    compareWarningsWithTheWholeRead(bytes);
    return 0;
}
