#pragma once
// The character properties of a run, of a paragraph's default or end mark, or
// of a list level. An absent member is not set at this level; the empty text
// style (the empty font and nothing else) is what the model makes up itself.
#include <optional>

#include <SlideCore/CanonicalText.hpp>
#include <SlideCore/Color.hpp>
#include <SlideCore/Font.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

struct TextStyle {
    Font font{};
    std::optional<bool> bold{};
    std::optional<bool> italic{};
    std::optional<bool> underline{};          // the kind of underline is not modelled
    std::optional<Color> color{};             // possibly a theme colour, resolved later
    std::optional<CanonicalText> language{};  // as the source gives it ("ja-JP")

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

JSONValue encodeJSON(const TextStyle& style);

/// "font" is required.
template <>
TextStyle decodeJSON<TextStyle>(const JSONValue& json);

}  // namespace SlideCore
