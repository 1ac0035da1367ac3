#pragma once
// The numbers that are not finite, which every geometry check must refuse.
#include <limits>

namespace NonFinite {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace NonFinite
