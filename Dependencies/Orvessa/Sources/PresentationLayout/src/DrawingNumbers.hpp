#pragma once
// The number forms of raw DrawingML attributes the inheritance steps read.
#include <cstdint>
#include <optional>
#include <string>

namespace Orvessa::PresentationLayout {

/// A DrawingML percentage: "50%" is 0.5, "50000" is 0.5; absent when not a finite number.
std::optional<double> drawingPercentage(const std::string* text);
/// A whole decimal integer (optional sign); absent otherwise.
std::optional<std::int64_t> wholeNumber(const std::string* text);

}  // namespace Orvessa::PresentationLayout
