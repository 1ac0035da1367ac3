#pragma once
// The texts of axis ticks and data labels under an Office number format code.
#include <optional>
#include <string>
#include <string_view>

namespace Orvessa::PresentationModel::ChartGeometry {

/// `value` under `format`. A format that supportsNumberFormat refuses, "General"
/// and no format give three significant digits ("1.23e+03"). Never fails.
std::string formatted(double value, const std::optional<std::string>& format);

}  // namespace Orvessa::PresentationModel::ChartGeometry
