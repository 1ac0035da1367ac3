#pragma once
// How much of its source package a presentation still carries: whether the
// package is retained for saving back, its size and part count, the opaque
// elements on its slides and the read warnings per code. A value made by
// Presentation::preservationSummary() or by decoding; counts never wrap.
#include <cstdint>
#include <map>
#include <optional>

#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/PresentationFormat.hpp>
#include <SlideCore/SlideWarning.hpp>

namespace SlideCore {

struct PreservationSummary {
    std::optional<PresentationFormat> sourceFormat{};
    bool hasOriginal = false;
    std::int64_t originalBytes = 0;
    std::int64_t retainedPartCount = 0;
    std::int64_t opaqueElementCount = 0;  // on the slides, nested ones included
    /// The sum of the warnings' counts per code; codes that never occur have no entry.
    std::map<SlideWarning::Code, std::int64_t> warningCounts{};

    friend bool operator==(const PreservationSummary&, const PreservationSummary&) = default;
};

/// "warningCounts" is a flat array alternating code and count.
JSONValue encodeJSON(const PreservationSummary& summary);
/// Every key but "sourceFormat" is required; a "warningCounts" array of odd
/// length fails, and a code given twice keeps its last count.
template <>
PreservationSummary decodeJSON<PreservationSummary>(const JSONValue& json);

}  // namespace SlideCore
