#pragma once
// The PPTX codec's capability ledger: for each feature it claims, how far each
// operation goes, for which conformance profile, with the evidence row
// (fixture, its SHA-256 digest, the test, the scope) behind the claim and its
// limits in words. Fixed data; the evidence list is made once, on first use.
#include <vector>

#include <SlideCore/CodecCapabilities.hpp>
#include <SlideCore/PresentationFormat.hpp>

namespace SlidePPTX::PPTXFeatureCapabilities {

/// The 41 evidence rows, E01 to E23, E27 to E42, E44 and E45.
const std::vector<SlideCore::CapabilityEvidence>& evidence();

/// The ledger of a format: 100 rows for pptx, 4 for pptm, none otherwise.
std::vector<SlideCore::FeatureCapability> features(SlideCore::PresentationFormat format);

}  // namespace SlidePPTX::PPTXFeatureCapabilities
