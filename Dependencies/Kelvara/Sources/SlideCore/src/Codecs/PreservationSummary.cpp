/*
 * Counts what a presentation still holds of its source: the original package, the opaque elements
 * in its slides and the warnings from reading it. The counts are kept within the signed 64-bit
 * range instead of wrapping. The summary is computed afresh from the current slides on each call,
 * and its JSON form comes from the field table at the end.
 */
#include "SlideCore/PreservationSummary.hpp"

#include <limits>
#include <utility>
#include <vector>

#include "SlideCore/Presentation.hpp"
#include "SlideCore/SaturatingCount.hpp"

namespace SlideCore {
namespace {

// Clamps instead of wrapping to a negative number: a count of 2^63 becomes 2^63 - 1.
std::int64_t countAsInt64(std::size_t count) {
    constexpr auto max = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(count > max ? max : count);
}

/// Opaque elements among the slides' trees at any depth. An explicit stack:
/// nothing bounds the depth of a tree that was never validated.
std::int64_t opaqueElementCount(const std::vector<Slide>& slides) {
    std::int64_t count = 0;
    std::vector<const Element*> stack;
    for (const Slide& slide : slides) {
        for (const Element& element : slide.elements) stack.push_back(&element);
    }
    // The order of the visits does not affect the count. Children of an opaque element are visited
    // too, so a group with two opaque children, one of which holds a third, counts 3. The pointers
    // stay valid because the slides are not changed meanwhile.
    while (!stack.empty()) {
        const Element* element = stack.back();
        stack.pop_back();
        if (element->kind == Element::Kind::opaque) count = saturatingAdd(count, 1);
        for (const Element& child : element->children) stack.push_back(&child);
    }
    return count;
}

/// Warning counts are never negative as collected; a decoded one may be, and
/// then only lowers the total.
std::int64_t addCount(std::int64_t total, std::int64_t count) {
    if (count >= 0) return saturatingAdd(total, count);
    // With a negative count, min - count can't overflow, so the test is made before the addition.
    // A total of 3 and a count of -5 give -2, while a total of min + 2 and the same count stop at
    // min.
    return total < std::numeric_limits<std::int64_t>::min() - count ? std::numeric_limits<std::int64_t>::min()
                                                                    : total + count;
}

}  // namespace

PreservationSummary Presentation::preservationSummary() const {
    PreservationSummary summary{.sourceFormat = sourceFormat_, .hasOriginal = storage.has_value()};
    // Without an original package the byte and part counts keep their defaults, and hasOriginal is
    // false.
    if (storage) {
        summary.originalBytes = countAsInt64(storage->data()->size());
        summary.retainedPartCount = countAsInt64(storage->archive().paths().size());
    }
    summary.opaqueElementCount = opaqueElementCount(slides);
    for (const SlideWarning& warning : readWarnings_) {
        // The first warning of a code creates its entry at zero. Warnings of one code found in
        // different places are summed, so counts of 2 and 3 give 5.
        std::int64_t& total = summary.warningCounts[warning.code];
        total = addCount(total, warning.count);
    }
    return summary;
}

// These keys are used for both encoding and decoding, so a new member needs a row here to survive
// the round trip.
constexpr auto recordFields(std::type_identity<PreservationSummary>) {
    using Platform::Field;
    return std::tuple{Field{"sourceFormat", &PreservationSummary::sourceFormat},
                      Field{"hasOriginal", &PreservationSummary::hasOriginal},
                      Field{"originalBytes", &PreservationSummary::originalBytes},
                      Field{"retainedPartCount", &PreservationSummary::retainedPartCount},
                      Field{"opaqueElementCount", &PreservationSummary::opaqueElementCount},
                      Field{"warningCounts", &PreservationSummary::warningCounts}};
}

JSONValue encodeJSON(const PreservationSummary& summary) {
    return FieldCoding::encodeRecord(summary);
}

template <>
PreservationSummary decodeJSON<PreservationSummary>(const JSONValue& json) {
    return FieldCoding::decodeRecord<PreservationSummary>(json);
}

}  // namespace SlideCore
