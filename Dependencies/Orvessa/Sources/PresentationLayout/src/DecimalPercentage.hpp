#pragma once
// A DrawingML percentage in its decimal form, as colour elements and colour
// transforms carry it: "50%" and "50000" (thousandths of a percent) are both
// 0.5. The raw inheritance reads use drawingPercentage, which also takes the
// hexadecimal number form.
#include <optional>
#include <string_view>

#include <Platform/Numbers.hpp>

namespace Orvessa::PresentationLayout {

/// Absent when the text (after one trailing "%") is not a finite decimal number.
inline std::optional<double> decimalPercentage(std::string_view text) {
    const bool percent = text.ends_with('%');
    if (percent) text.remove_suffix(1);
    const auto number = Platform::parseDouble(text);
    if (!number) return std::nullopt;
    return percent ? *number / 100 : *number / 100000;
}

}  // namespace Orvessa::PresentationLayout
