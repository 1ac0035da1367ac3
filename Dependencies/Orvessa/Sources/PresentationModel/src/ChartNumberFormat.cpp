// Number texts are written with std::to_chars, which formats as the C library
// does in the "C" locale whatever locale the process runs in.
#include "ChartNumberFormat.hpp"

#include <algorithm>
#include <charconv>

#include <Orvessa/PresentationModel/ChartGeometry.hpp>

namespace Orvessa::PresentationModel::ChartGeometry {
namespace {

// Caps the decimals a format code may ask for. A double has at most 309 integer digits, so even
// with sign, point and 12 decimals a fixed text fits the buffer in toChars.
constexpr std::size_t maxDecimalPlaces = 12;

std::string toChars(double value, std::chars_format style, int precision) {
    // Room for the 101 integer digits of 1e100 and any precision used here.
    char buffer[512];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, style, precision);
    if (error != std::errc{}) return {};
    return std::string(buffer, end);
}

// "1234567" as "1,234,567".
std::string groupedInThrees(std::string_view digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: with seven
        // digits, before i = 1 (six left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// "-0.00" and the like; "-inf" is no number zero.
bool readsAsZero(std::string_view text) {
    return text.find('0') != std::string_view::npos &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '0' || c == '.'; });
}

}  // namespace

// Accepts "General", or "0" or "#,##0" followed by an optional point with 1 to 12 places of '0' or
// '#', then an optional '%'. "0.0#%" passes; "0." is refused because nothing follows the point.
bool supportsNumberFormat(std::string_view format) {
    if (format == "General") return true;
    if (format.starts_with("#,##0")) {
        format.remove_prefix(5);
    } else if (format.starts_with('0')) {
        format.remove_prefix(1);
    } else {
        return false;
    }
    if (format.ends_with('%')) format.remove_suffix(1);
    if (format.empty()) return true;
    if (format.front() != '.') return false;
    format.remove_prefix(1);
    return !format.empty() && format.size() <= maxDecimalPlaces &&
           std::all_of(format.begin(), format.end(), [](char c) { return c == '0' || c == '#'; });
}

std::string formatted(double value, const std::optional<std::string>& format) {
    if (!format || *format == "General" || !supportsNumberFormat(*format)) {
        return toChars(value, std::chars_format::general, 3);
    }
    std::string_view code = *format;
    const bool percent = code.ends_with('%');
    if (percent) {
        code.remove_suffix(1);
        // Scaling comes before rounding, so the decimals apply to the percentage: 0.256 under "0%"
        // becomes 25.6 and reads "26%".
        value *= 100;
    }
    const std::size_t point = code.find('.');
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : code.substr(point + 1);
    const std::size_t maximum = decimals.size();
    // A '0' is a decimal that must show, a '#' one that shows unless it is a trailing zero.
    // "0.0##" gives minimum 1 and maximum 3, so 1.5 is written as "1.500" and trimmed to "1.5".
    const auto minimum = static_cast<std::size_t>(std::count(decimals.begin(), decimals.end(), '0'));

    std::string text = toChars(value, std::chars_format::fixed, static_cast<int>(maximum));
    if (minimum < maximum) {
        auto decimalsShown = [&text] {
            const std::size_t dot = text.rfind('.');
            return dot == std::string::npos ? std::size_t{0} : text.size() - dot - 1;
        };
        while (text.ends_with('0') && decimalsShown() > minimum) text.pop_back();
        // Without required decimals the trimming can stop at a bare point, as in "2." under
        // "0.##".
        if (text.ends_with('.')) text.pop_back();
    }
    // Tested on the rounded text, since a nonzero value such as -0.004 also prints as "-0.00" with
    // two decimals.
    if (text.starts_with('-') && readsAsZero(text)) text.erase(0, 1);
    if (code.starts_with("#,##")) {
        const std::size_t dot = text.find('.');
        std::string_view integer = std::string_view(text).substr(0, dot);
        // The sign is set aside so that it does not count as a digit; "-123456" would otherwise
        // come out as "-,123,456".
        const bool negative = integer.starts_with('-');
        if (negative) integer.remove_prefix(1);
        std::string grouped = (negative ? "-" : "") + groupedInThrees(integer);
        if (dot != std::string::npos) grouped += text.substr(dot);
        text = std::move(grouped);
    }
    if (percent) text += '%';
    return text;
}

}  // namespace Orvessa::PresentationModel::ChartGeometry
