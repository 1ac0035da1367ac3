#pragma once
// A slide's transition, kept so that a document saves back unchanged: a few
// attributes as read and the whole source element (rawXML). Nothing plays it.
#include <cstdint>
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct SlideTransition {
    std::optional<CanonicalText> effect{};           // local name of the effect element
    std::optional<CanonicalText> effectNamespace{};  // its namespace URI
    std::optional<CanonicalText> speed{};            // as written
    std::optional<bool> advanceOnClick{};
    std::optional<std::uint32_t> advanceAfterMilliseconds{};
    std::optional<std::uint32_t> durationMilliseconds{};
    CanonicalText rawXML;

    friend bool operator==(const SlideTransition&, const SlideTransition&) = default;
};

JSONValue encodeJSON(const SlideTransition& transition);

/// "rawXML" is required; a millisecond count outside 0 ... 4294967295 fails.
template <>
SlideTransition decodeJSON<SlideTransition>(const JSONValue& json);

}  // namespace SlideCore
