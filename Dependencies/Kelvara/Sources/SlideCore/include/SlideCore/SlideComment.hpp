#pragma once
// One comment on a slide, with its author's details from the presentation's
// author list and the source element (rawXML) kept for saving back.
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct SlideComment {
    std::optional<CanonicalText> id{};        // the idx attribute as written
    std::optional<CanonicalText> authorID{};  // the authorId attribute as written
    std::optional<CanonicalText> authorName{};
    std::optional<CanonicalText> authorInitials{};
    std::optional<CanonicalText> dateTime{};  // as written, not parsed
    std::optional<double> x{};                // marker position in points
    std::optional<double> y{};
    CanonicalText text;
    CanonicalText part;  // the comments part holding it
    CanonicalText rawXML;

    friend bool operator==(const SlideComment&, const SlideComment&) = default;
};

JSONValue encodeJSON(const SlideComment& comment);

/// "text", "part" and "rawXML" are required.
template <>
SlideComment decodeJSON<SlideComment>(const JSONValue& json);

}  // namespace SlideCore
