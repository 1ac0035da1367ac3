#pragma once
// What inspecting a presentation gives without building its document model:
// the format read, the slide size and count, the document properties and the
// package's parts. No equality; a JSON form with all five keys required.
#include <cstdint>
#include <vector>

#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/Metadata.hpp>
#include <SlideCore/PackagePart.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/Size.hpp>

namespace SlideCore {

struct PresentationSummary {
    PresentationFormat format = PresentationFormat::pptx;
    Size size{};
    std::int64_t slideCount = 0;
    Metadata metadata{};
    std::vector<PackagePart> parts{};

    /// The parts' expanded sizes added up (0 for none), held at the largest
    /// 64-bit value rather than wrapping.
    std::int64_t expandedBytes() const;
};

JSONValue encodeJSON(const PresentationSummary& summary);
/// All five keys are required.
template <>
PresentationSummary decodeJSON<PresentationSummary>(const JSONValue& json);

}  // namespace SlideCore
