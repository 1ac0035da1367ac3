#pragma once
// The ODP codec's capability ledger: what it reads, for which ODF profile,
// and the evidence row (fixture, its SHA-256 digest, the test, the scope)
// behind each claim. Immutable; the evidence list is made once, on first use.
#include <vector>

#include <SlideCore/CodecCapabilities.hpp>
#include <SlideCore/PresentationFormat.hpp>

namespace SlideODP::ODPFeatureCapabilities {

/// The four evidence rows, E24, E25, E26 and E43.
const std::vector<SlideCore::CapabilityEvidence>& evidence();

/// The twelve ledger rows for odp; nothing for any other format.
std::vector<SlideCore::FeatureCapability> features(SlideCore::PresentationFormat format);

}  // namespace SlideODP::ODPFeatureCapabilities
