#pragma once
// One entry of a lazily read document's slide list: the slide's id, its name
// (may be empty) and its index as the codec reports it.
#include <cstdint>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct SlideDescriptor {
    CanonicalText id{};
    CanonicalText name{};
    std::int64_t index = 0;

    friend bool operator==(const SlideDescriptor&, const SlideDescriptor&) = default;
};

JSONValue encodeJSON(const SlideDescriptor& descriptor);
/// All three keys are required.
template <>
SlideDescriptor decodeJSON<SlideDescriptor>(const JSONValue& json);

}  // namespace SlideCore
