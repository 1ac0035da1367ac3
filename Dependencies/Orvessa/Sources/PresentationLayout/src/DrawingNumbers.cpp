/*
 * Reads optional raw attribute text as numbers, passing a null pointer or a parse failure on as an
 * absent value.
 */
#include "DrawingNumbers.hpp"

#include <string_view>

#include <Platform/Numbers.hpp>
#include <SlideCore/SourceNumber.hpp>

namespace Orvessa::PresentationLayout {

std::optional<double> drawingPercentage(const std::string* text) {
    if (!text) return std::nullopt;
    if (text->ends_with("%")) {
        // The sign is cut off before parsing, so a lone "%" hands the parser an empty text.
        const auto value = SlideCore::sourceNumber(std::string_view(*text).substr(0, text->size() - 1));
        return value ? std::optional<double>(*value / 100) : std::nullopt;
    }
    const auto value = SlideCore::sourceNumber(*text);
    return value ? std::optional<double>(*value / 100000) : std::nullopt;
}

std::optional<std::int64_t> wholeNumber(const std::string* text) {
    return text ? Platform::parseInt64(*text) : std::nullopt;
}

}  // namespace Orvessa::PresentationLayout
