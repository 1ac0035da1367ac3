#pragma once
// Stand-ins for the PPTX/PPTM and ODP codecs while their modules are being
// written: the standard set already has its formats, order and identities,
// but reading and writing pptx or pptm fails with SlideError::noCodec for the
// format. The ODP stand-in already refuses every write as the ODP codec does
// (it is read-only). The format modules replace these.
#include <memory>

#include <SlideCore/PresentationCodec.hpp>

namespace Kelvara {

std::shared_ptr<const SlideCore::PresentationCodec> pendingCodec(SlideCore::PresentationFormat format);

}  // namespace Kelvara
