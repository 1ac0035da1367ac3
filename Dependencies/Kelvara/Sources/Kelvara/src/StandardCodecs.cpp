#include "Kelvara/StandardCodecs.hpp"

#include <SlideODP/Reader.hpp>
#include <SlidePPTX/PPTXCodec.hpp>

namespace Kelvara {

// A function-local static is made once, and safely on concurrent first use.
const SlideCore::CodecSet& allCodecs() {
    static const SlideCore::CodecSet codecs({
        SlidePPTX::pptxCodec(),
        SlidePPTX::pptmCodec(),
        SlideODP::odpCodec(),
    });
    return codecs;
}

}  // namespace Kelvara
