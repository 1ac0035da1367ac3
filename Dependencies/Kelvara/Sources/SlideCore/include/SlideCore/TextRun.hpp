#pragma once
// A run: a stretch of text with one set of character properties, perhaps a
// hyperlink, perhaps a text field (whose last shown text it then holds).
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/TextField.hpp>
#include <SlideCore/TextStyle.hpp>

namespace SlideCore {

/// A hyperlink target, stored as the reader that made it names it.
struct Link {
    /// A URL or other address.
    struct External {
        static constexpr std::string_view caseName = "external";
        CanonicalText target;
        friend bool operator==(const External&, const External&) = default;
    };
    /// Another slide of the same presentation: the slide part's package path
    /// from PPTX, the page name from ODP.
    struct Slide {
        static constexpr std::string_view caseName = "slide";
        CanonicalText target;
        friend bool operator==(const Slide&, const Slide&) = default;
    };

    std::variant<External, Slide> payload;

    static Link external(CanonicalText target) { return {External{std::move(target)}}; }
    static Link slide(CanonicalText target) { return {Slide{std::move(target)}}; }

    friend bool operator==(const Link&, const Link&) = default;
};

struct TextRun {
    CanonicalText text;  // may be empty
    TextStyle style{};
    std::optional<Link> link{};
    std::optional<TextField> field{};

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

JSONValue encodeJSON(const Link& link);
JSONValue encodeJSON(const TextRun& run);

/// Exactly one case key, else "Invalid number of keys found, expected one.".
template <>
Link decodeJSON<Link>(const JSONValue& json);
template <>
TextRun decodeJSON<TextRun>(const JSONValue& json);

}  // namespace SlideCore
