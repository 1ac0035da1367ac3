#pragma once
// The document properties of a presentation; each absent when not stated.
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct Metadata {
    std::optional<CanonicalText> title{};
    std::optional<CanonicalText> subject{};
    std::optional<CanonicalText> creator{};
    std::optional<CanonicalText> description{};
    std::optional<CanonicalText> keywords{};

    friend bool operator==(const Metadata&, const Metadata&) = default;
};

JSONValue encodeJSON(const Metadata& metadata);

template <>
Metadata decodeJSON<Metadata>(const JSONValue& json);

}  // namespace SlideCore
