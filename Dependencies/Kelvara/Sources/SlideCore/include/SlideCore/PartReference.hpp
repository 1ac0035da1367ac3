#pragma once
// A link from one package part to another through one relationship of the
// referring part: the relationship's id as the markup wrote it, with the
// target part's package path for an internal target or the target exactly as
// written for an external one.
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct PartReference {
    CanonicalText relationshipID;
    std::optional<CanonicalText> path{};            // internal targets only
    std::optional<CanonicalText> externalTarget{};  // external targets only

    friend bool operator==(const PartReference&, const PartReference&) = default;
};

JSONValue encodeJSON(const PartReference& reference);

/// "relationshipID" is required; unknown keys are ignored.
template <>
PartReference decodeJSON<PartReference>(const JSONValue& json);

}  // namespace SlideCore
