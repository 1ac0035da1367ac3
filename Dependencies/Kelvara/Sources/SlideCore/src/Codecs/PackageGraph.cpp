// The registry's route to a codec's reference inventory.
#include <SlideCore/CodecSet.hpp>
#include <SlideCore/SlideError.hpp>

namespace SlideCore {

PackageGraph CodecSet::inspectPreservation(const Presentation& presentation) const {
    const std::optional<PresentationFormat> format = presentation.sourceFormat();
    if (!format) return PackageGraph{};  // built in memory: there is no source package to inventory
    const auto* codec = dynamic_cast<const PreservationInspectingCodec*>(&implementation(*format));
    if (!codec) throw SlideError::unsafeEdit("このコーデックは参照inventoryを提供しません");
    return codec->inspectPreservation(presentation);
}

}  // namespace SlideCore
