#include "Kelvara/StandardCodecs.hpp"

#include <SlidePPTX/PPTXCodec.hpp>

#include "PendingCodecs.hpp"

namespace Kelvara {

// A function-local static is made once, and safely on concurrent first use.
const SlideCore::CodecSet& allCodecs() {
    using SlideCore::Codec;
    using SlideCore::PresentationFormat;
    static const SlideCore::CodecSet codecs({
        SlidePPTX::pptxCodec(),
        SlidePPTX::pptmCodec(),
        Codec(pendingCodec(PresentationFormat::odp)),
    });
    return codecs;
}

}  // namespace Kelvara
