/*
 * Writes a double as the shortest decimal text that reads back as the same value.
 */
#include <Orvessa/PresentationModel/DecimalText.hpp>

#include <charconv>
#include <cmath>

namespace Orvessa::PresentationModel {

std::string decimalDescription(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Zero and magnitudes from 1e-4 up to, but not including, 2^53 are written in fixed form,
    // where 3 becomes 3.0; others get an exponent.
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer, end);
    if (plain && text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace Orvessa::PresentationModel
