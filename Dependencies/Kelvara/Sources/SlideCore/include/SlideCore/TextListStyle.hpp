#pragma once
// Paragraph and character properties per paragraph level: the list styles of a
// text body, of a slide master and the presentation's default text style.
#include <cstdint>
#include <map>
#include <optional>

#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/ParagraphStyle.hpp>
#include <SlideCore/TextStyle.hpp>

namespace SlideCore {

struct TextStyleLevel {
    ParagraphStyle paragraph{};
    TextStyle text{};  // default character properties of the level

    friend bool operator==(const TextStyleLevel&, const TextStyleLevel&) = default;
};

struct TextListStyle {
    std::optional<TextStyleLevel> defaultStyle{};  // for every level
    /// Keyed by paragraph level as in ParagraphStyle::level, 0 the first.
    std::map<std::int64_t, TextStyleLevel> levels{};

    friend bool operator==(const TextListStyle&, const TextListStyle&) = default;
};

JSONValue encodeJSON(const TextStyleLevel& level);
/// "levels" is an object keyed by the level numbers in decimal.
JSONValue encodeJSON(const TextListStyle& style);

template <>
TextStyleLevel decodeJSON<TextStyleLevel>(const JSONValue& json);
/// A "levels" key that is not a decimal integer fails.
template <>
TextListStyle decodeJSON<TextListStyle>(const JSONValue& json);

}  // namespace SlideCore
