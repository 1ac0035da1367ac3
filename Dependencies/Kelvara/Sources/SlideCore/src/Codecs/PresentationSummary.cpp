/*
 * Adds up the expanded size of a package's parts and defines the JSON forms of the presentation
 * summary and the slide descriptor, each through one field table used for both directions.
 */
#include "SlideCore/PresentationSummary.hpp"

#include "SlideCore/SaturatingCount.hpp"
#include "SlideCore/SlideDescriptor.hpp"

namespace SlideCore {

using Platform::Field;

// The sum stops at the largest 64-bit value instead of overflowing, which matters because a
// summary decoded from JSON can carry sizes no real package has. No parts give 0.
std::int64_t PresentationSummary::expandedBytes() const {
    std::int64_t total = 0;
    for (const PackagePart& part : parts) total = saturatingAdd(total, part.expandedSize);
    return total;
}

// The expanded total has no key of its own; it is worked out from the parts again after decoding.
constexpr auto recordFields(std::type_identity<PresentationSummary>) {
    return std::tuple{Field{"format", &PresentationSummary::format}, Field{"size", &PresentationSummary::size},
                      Field{"slideCount", &PresentationSummary::slideCount},
                      Field{"metadata", &PresentationSummary::metadata}, Field{"parts", &PresentationSummary::parts}};
}

JSONValue encodeJSON(const PresentationSummary& summary) {
    return FieldCoding::encodeRecord(summary);
}

template <>
PresentationSummary decodeJSON<PresentationSummary>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PresentationSummary>(json);
}

// The descriptor's keys are separate from the summary's, which holds only a slide count and no
// descriptors.
constexpr auto recordFields(std::type_identity<SlideDescriptor>) {
    return std::tuple{Field{"id", &SlideDescriptor::id}, Field{"name", &SlideDescriptor::name},
                      Field{"index", &SlideDescriptor::index}};
}

JSONValue encodeJSON(const SlideDescriptor& descriptor) {
    return FieldCoding::encodeRecord(descriptor);
}

template <>
SlideDescriptor decodeJSON<SlideDescriptor>(const JSONValue& json) {
    return FieldCoding::decodeRecord<SlideDescriptor>(json);
}

}  // namespace SlideCore
