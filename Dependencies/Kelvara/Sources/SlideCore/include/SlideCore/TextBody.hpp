#pragma once
// The text of a shape, placeholder or table cell: paragraphs in reading order
// and the box's own text properties. A body made from a plain string and read
// back as plain text gives that string again, whatever it holds.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Platform/Enumeration.hpp>
#include <SlideCore/Insets.hpp>
#include <SlideCore/JSONCoding.hpp>
#include <SlideCore/Paragraph.hpp>
#include <SlideCore/TextListStyle.hpp>

namespace SlideCore {

/// Vertical anchor of the text in its box; the raw values are the PPTX tokens.
enum class VerticalAlignment { top, center, bottom };

constexpr std::array<std::pair<VerticalAlignment, std::string_view>, 3> enumerationCases(VerticalAlignment) {
    return {{
        {VerticalAlignment::top, "t"},
        {VerticalAlignment::center, "ctr"},
        {VerticalAlignment::bottom, "b"},
    }};
}

struct TextBody {
    std::vector<Paragraph> paragraphs{};  // may be empty
    std::optional<Insets> insets{};
    std::optional<VerticalAlignment> verticalAlignment{};
    std::optional<bool> wrap{};  // true: lines wrap at the box width
    std::optional<TextListStyle> listStyle{};

    /// One paragraph per line of `text`, split at every line feed (a carriage
    /// return stays with its line); each holds one run with `style` and a
    /// paragraph style with only `alignment`.
    static TextBody fromPlainText(std::string_view text, const TextStyle& style = {},
                                  std::optional<TextAlignment> alignment = std::nullopt,
                                  std::optional<Insets> insets = std::nullopt,
                                  std::optional<VerticalAlignment> verticalAlignment = std::nullopt);

    /// The paragraphs' plain texts joined with "\n".
    std::string plainText() const;

    friend bool operator==(const TextBody&, const TextBody&) = default;
};

JSONValue encodeJSON(const TextBody& body);

/// "paragraphs" is required.
template <>
TextBody decodeJSON<TextBody>(const JSONValue& json);

}  // namespace SlideCore
