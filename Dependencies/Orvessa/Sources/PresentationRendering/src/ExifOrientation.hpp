#pragma once
// The orientation tag of an EXIF block: how a stored picture must be turned
// or mirrored to stand upright.
#include <cstdint>
#include <span>

namespace Orvessa::PresentationRendering {

enum class ExifOrientation : std::uint8_t {
    upright = 1,
    mirrored = 2,
    upsideDown = 3,
    mirroredUpsideDown = 4,
    transposed = 5,
    turnedRight = 6,
    transverse = 7,
    turnedLeft = 8,
};

/// Reads the orientation from a TIFF-structured EXIF block (starting at its
/// "II" or "MM" byte-order mark; a leading "Exif\0\0" is skipped). Reads only
/// inside the span; anything missing, damaged or out of range is upright.
ExifOrientation readExifOrientation(std::span<const std::uint8_t> exif);

/// Whether the orientation swaps width and height.
inline bool swapsSides(ExifOrientation orientation) {
    return static_cast<int>(orientation) >= static_cast<int>(ExifOrientation::transposed);
}

}  // namespace Orvessa::PresentationRendering
