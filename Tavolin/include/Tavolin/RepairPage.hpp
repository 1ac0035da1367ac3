#pragma once
// The pages of the Repair view, and which bulk typography sheet is shown.
#include <array>
#include <string_view>

namespace Tavolin {

enum class RepairPage { typography, structure, sharing, review };

inline constexpr std::array<RepairPage, 4> allRepairPages = {RepairPage::typography, RepairPage::structure,
                                                             RepairPage::sharing, RepairPage::review};

enum class TypographyEditor { fonts, languages };

}  // namespace Tavolin
