#pragma once
// The link of an element to a placeholder of its layout: the source format's
// placeholder type word and, when given, its index.
#include <cstdint>
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct Placeholder {
    CanonicalText kind;  // PPTX: the ph type, "obj" when missing
    std::optional<std::int64_t> index{};

    friend bool operator==(const Placeholder&, const Placeholder&) = default;
};

JSONValue encodeJSON(const Placeholder& placeholder);

/// "kind" is required.
template <>
Placeholder decodeJSON<Placeholder>(const JSONValue& json);

}  // namespace SlideCore
