#pragma once
// An sRGB colour with alpha, each component a fraction from 0 to 1. Nothing is
// clamped or checked; the scene archive checks what it must when it reads.
#include <string_view>

namespace Orvessa::PresentationModel {

struct LayoutColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    /// A colour from hexadecimal digits such as "2364AA" (no "#"), read as an
    /// unsigned 32-bit number: an optional "+", digits in either case, leading
    /// zeros allowed. Anything else, a value above FFFFFFFF, or a leading "-"
    /// gives black. Red, green and blue are bits 16-23, 8-15 and 0-7; the top
    /// byte is ignored and `alpha` is kept as given.
    static LayoutColor fromHex(std::string_view hex, double alpha);

    static const LayoutColor black;
    static const LayoutColor white;

    bool operator==(const LayoutColor&) const = default;
};

inline constexpr LayoutColor LayoutColor::black{0, 0, 0, 1};
inline constexpr LayoutColor LayoutColor::white{1, 1, 1, 1};

}  // namespace Orvessa::PresentationModel
