#pragma once
// The engine's standard registry: codecs for pptx, pptm and odp, registered in
// that order; none for keynote. The set and each of its codecs are made once,
// on first use, safely when several threads ask at once; every later call
// returns the same set, so the codec identities hold for the life of the
// process.
#include <SlideCore/CodecSet.hpp>

namespace Kelvara {

const SlideCore::CodecSet& allCodecs();

}  // namespace Kelvara
