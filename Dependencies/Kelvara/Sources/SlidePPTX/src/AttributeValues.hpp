#pragma once
// The number and flag forms of DrawingML and PresentationML attributes, read
// the one way every reader of the package reads them. Numbers go through the
// platform's strict parser: the whole text, no white space, C locale, and
// never "inf", "nan" or an overflow. A text that does not read gives no value;
// the caller decides whether that is an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Numbers.hpp>

namespace SlidePPTX {

inline constexpr double emuPerPoint = 12700;
inline constexpr double angleUnitsPerDegree = 60000;

inline std::optional<double> number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return Platform::parseDouble(*text);
}

/// Decimal digits with an optional sign.
inline std::optional<std::int64_t> integer(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return Platform::parseInt64(*text);
}

/// A length in EMU as points.
inline std::optional<double> points(const std::optional<std::string>& text) {
    const auto value = number(text);
    if (!value) return std::nullopt;
    return *value / emuPerPoint;
}

/// An angle in 60000ths of a degree as degrees.
inline std::optional<double> degrees(const std::optional<std::string>& text) {
    const auto value = number(text);
    if (!value) return std::nullopt;
    return *value / angleUnitsPerDegree;
}

/// A percentage as a fraction: "50%" is percent, a bare 50000 is thousandths
/// of a percent; both give 0.5.
inline std::optional<double> percentage(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view written(*text);
    if (written.ends_with('%')) {
        const auto value = Platform::parseDouble(written.substr(0, written.size() - 1));
        if (!value) return std::nullopt;
        return *value / 100;
    }
    const auto value = Platform::parseDouble(written);
    if (!value) return std::nullopt;
    return *value / 100000;
}

/// A flag that may be left out (rotWithShape, scaled, stroke, extrusionOk):
/// "0", "false" and "off" say no, any other text yes.
inline std::optional<bool> optionalFlag(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return !(*text == "0" || *text == "false" || *text == "off");
}

/// A flag that counts only when it says yes (txBox, flipH, hMerge ...).
inline bool trueOnlyFlag(const std::optional<std::string>& text) {
    return text && (*text == "1" || *text == "true" || *text == "on");
}

}  // namespace SlidePPTX
