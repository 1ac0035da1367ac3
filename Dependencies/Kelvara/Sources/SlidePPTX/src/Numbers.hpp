#pragma once
// Attribute values as the PPTX readers take them: numbers through the
// platform's strict parser (plain decimal in the C locale, the whole text, no
// white space; "inf", "nan" and overflow do not parse), DrawingML units turned
// into model units, and the two families of Boolean attributes. An attribute
// that is absent or does not parse gives no value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Numbers.hpp>

namespace SlidePPTX::Numbers {

inline constexpr double emuPerPoint = 12700;
inline constexpr double angleUnitsPerDegree = 60000;

inline std::optional<double> number(const std::optional<std::string>& text) {
    return text ? Platform::parseDouble(*text) : std::nullopt;
}

/// A decimal integer with an optional sign.
inline std::optional<std::int64_t> integer(const std::optional<std::string>& text) {
    return text ? Platform::parseInt64(*text) : std::nullopt;
}

/// A decimal number from 0 to 4294967295.
inline std::optional<std::uint32_t> unsigned32(const std::optional<std::string>& text) {
    if (!text || text->starts_with('-')) return std::nullopt;
    const std::optional<std::uint64_t> value = Platform::parseUInt64(*text);
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

/// A length in EMU as points.
inline std::optional<double> points(const std::optional<std::string>& text) {
    const std::optional<double> emu = number(text);
    return emu ? std::optional<double>(*emu / emuPerPoint) : std::nullopt;
}

/// true only for "1", "true" or "on" (txBox, flipH, flipV and the like).
inline bool trueOnly(const std::optional<std::string>& text) {
    return text == "1" || text == "true" || text == "on";
}

/// Absent when missing; false for "0", "false" or "off"; true for anything else.
inline std::optional<bool> flag(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return !(*text == "0" || *text == "false" || *text == "off");
}

}  // namespace SlidePPTX::Numbers
