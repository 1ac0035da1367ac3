#include "SlideCore/PresentationSummary.hpp"

#include "SlideCore/SaturatingCount.hpp"
#include "SlideCore/SlideDescriptor.hpp"

namespace SlideCore {

std::int64_t PresentationSummary::expandedBytes() const {
    std::int64_t total = 0;
    for (const PackagePart& part : parts) total = saturatingAdd(total, part.expandedSize);
    return total;
}

JSONValue encodeJSON(const PresentationSummary& summary) {
    return JSONValue{
        {"format", encodeJSON(summary.format)},         {"size", encodeJSON(summary.size)},
        {"slideCount", encodeJSON(summary.slideCount)}, {"metadata", encodeJSON(summary.metadata)},
        {"parts", encodeJSON(summary.parts)},
    };
}

template <>
PresentationSummary decodeJSON<PresentationSummary>(const JSONValue& json) {
    return PresentationSummary{
        .format = decodeMember<PresentationFormat>(json, "format"),
        .size = decodeMember<Size>(json, "size"),
        .slideCount = decodeMember<std::int64_t>(json, "slideCount"),
        .metadata = decodeMember<Metadata>(json, "metadata"),
        .parts = decodeMember<std::vector<PackagePart>>(json, "parts"),
    };
}

JSONValue encodeJSON(const SlideDescriptor& descriptor) {
    return JSONValue{
        {"id", encodeJSON(descriptor.id)},
        {"name", encodeJSON(descriptor.name)},
        {"index", encodeJSON(descriptor.index)},
    };
}

template <>
SlideDescriptor decodeJSON<SlideDescriptor>(const JSONValue& json) {
    return SlideDescriptor{
        .id = decodeMember<CanonicalText>(json, "id"),
        .name = decodeMember<CanonicalText>(json, "name"),
        .index = decodeMember<std::int64_t>(json, "index"),
    };
}

}  // namespace SlideCore
