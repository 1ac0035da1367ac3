#include "Kelvara/StandardCodecs.hpp"

#include "PendingCodecs.hpp"

namespace Kelvara {

// A function-local static is made once, and safely on concurrent first use.
const SlideCore::CodecSet& allCodecs() {
    using SlideCore::Codec;
    using SlideCore::PresentationFormat;
    static const SlideCore::CodecSet codecs({
        Codec(pendingCodec(PresentationFormat::pptx)),
        Codec(pendingCodec(PresentationFormat::pptm)),
        Codec(pendingCodec(PresentationFormat::odp)),
    });
    return codecs;
}

}  // namespace Kelvara
