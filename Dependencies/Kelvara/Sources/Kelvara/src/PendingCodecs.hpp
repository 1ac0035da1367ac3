#pragma once
// A stand-in for the ODP codec while its module is being written: the
// standard set already has its format, place and identity, but reading fails
// with SlideError::noCodec for the format, and every write is refused as the
// ODP codec does (it is read-only). The ODP module replaces it.
#include <memory>

#include <SlideCore/PresentationCodec.hpp>

namespace Kelvara {

std::shared_ptr<const SlideCore::PresentationCodec> pendingCodec(SlideCore::PresentationFormat format);

}  // namespace Kelvara
