#pragma once
// Paragraph properties: alignment, level, margins, spacing and the list marker.
// Every member is optional: absent is "not set here, inherit". Each of the
// three spacings has a simple form (a bare number) and a typed form
// (TextSpacing); when both are present the typed one counts.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include <SlideCore/CanonicalText.hpp>
#include <Platform/Enumeration.hpp>
#include <SlideCore/JSONCoding.hpp>

namespace SlideCore {

/// Horizontal alignment; the raw values are the PPTX tokens.
enum class TextAlignment { left, center, right, justified };

constexpr std::array<std::pair<TextAlignment, std::string_view>, 4> enumerationCases(TextAlignment) {
    return {{
        {TextAlignment::left, "l"},
        {TextAlignment::center, "ctr"},
        {TextAlignment::right, "r"},
        {TextAlignment::justified, "just"},
    }};
}

/// The list marker of a paragraph.
struct Bullet {
    /// Explicitly no bullet; overrides an inherited one.
    struct None {
        static constexpr std::string_view caseName = "none";
        friend bool operator==(const None&, const None&) = default;
    };
    struct Character {
        static constexpr std::string_view caseName = "character";
        CanonicalText text;
        friend bool operator==(const Character&, const Character&) = default;
    };
    /// Automatic numbering: the scheme name as the source gives it, and the
    /// number of the first paragraph.
    struct Numbered {
        static constexpr std::string_view caseName = "numbered";
        CanonicalText scheme;
        std::int64_t start = 1;
        friend bool operator==(const Numbered&, const Numbered&) = default;
    };

    std::variant<None, Character, Numbered> payload;

    static Bullet none() { return {None{}}; }
    static Bullet character(CanonicalText text) { return {Character{std::move(text)}}; }
    static Bullet numbered(CanonicalText scheme, std::int64_t start) { return {Numbered{std::move(scheme), start}}; }

    friend bool operator==(const Bullet&, const Bullet&) = default;
};

/// A spacing amount: points, or a fraction (1.0 for 100 %; for line spacing a
/// multiple of single spacing).
struct TextSpacing {
    struct Points {
        static constexpr std::string_view caseName = "points";
        double value = 0;
        friend bool operator==(const Points&, const Points&) = default;
    };
    struct Percentage {
        static constexpr std::string_view caseName = "percentage";
        double value = 0;
        friend bool operator==(const Percentage&, const Percentage&) = default;
    };

    std::variant<Points, Percentage> payload;

    static TextSpacing points(double value) { return {Points{value}}; }
    static TextSpacing percentage(double value) { return {Percentage{value}}; }

    friend bool operator==(const TextSpacing&, const TextSpacing&) = default;
};

struct ParagraphStyle {
    std::optional<TextAlignment> alignment{};
    std::optional<std::int64_t> level{};  // 0 for the outermost level
    std::optional<double> leftMargin{};   // points
    std::optional<double> indent{};       // first-line indent, points
    std::optional<double> spaceBefore{};  // simple form, points
    std::optional<double> spaceAfter{};   // simple form, points
    std::optional<double> lineSpacing{};  // simple form, multiple of single spacing
    std::optional<TextSpacing> lineSpacingValue{};
    std::optional<TextSpacing> spaceBeforeValue{};
    std::optional<TextSpacing> spaceAfterValue{};
    std::optional<Bullet> bullet{};

    /// The typed form when present, else the simple one (line spacing as a
    /// percentage, paragraph spaces as points), else absent.
    std::optional<TextSpacing> effectiveLineSpacing() const;
    std::optional<TextSpacing> effectiveSpaceBefore() const;
    std::optional<TextSpacing> effectiveSpaceAfter() const;

    /// This style with `overlay` laid over it: the overlay's settings win and
    /// this style fills the gaps. A spacing the overlay sets arrives only in
    /// typed form; one it leaves unset is copied from this style as it is, so
    /// the two forms of one spacing never mix the two inputs.
    ParagraphStyle overlaying(const ParagraphStyle& overlay) const;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

JSONValue encodeJSON(const Bullet& bullet);
JSONValue encodeJSON(const TextSpacing& spacing);
JSONValue encodeJSON(const ParagraphStyle& style);

/// Exactly one case key, else "Invalid number of keys found, expected one.".
template <>
Bullet decodeJSON<Bullet>(const JSONValue& json);
template <>
TextSpacing decodeJSON<TextSpacing>(const JSONValue& json);
template <>
ParagraphStyle decodeJSON<ParagraphStyle>(const JSONValue& json);

}  // namespace SlideCore
