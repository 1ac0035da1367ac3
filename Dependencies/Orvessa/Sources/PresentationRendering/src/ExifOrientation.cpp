#include "ExifOrientation.hpp"

#include <Platform/BigEndian.hpp>
#include <Platform/LittleEndian.hpp>

#include <algorithm>
#include <array>

namespace Orvessa::PresentationRendering {
namespace {

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr std::size_t entrySize = 12;

class TIFFReader {
public:
    TIFFReader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    bool has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    std::uint16_t u16(std::size_t offset) const {
        return bigEndian_ ? Platform::BigEndian::u16(bytes_, offset) : Platform::LittleEndian::u16(bytes_, offset);
    }
    std::uint32_t u32(std::size_t offset) const {
        return bigEndian_ ? Platform::BigEndian::u32(bytes_, offset) : Platform::LittleEndian::u32(bytes_, offset);
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

}  // namespace

ExifOrientation readExifOrientation(std::span<const std::uint8_t> exif) {
    constexpr std::array<std::uint8_t, 6> exifHeader{'E', 'x', 'i', 'f', 0, 0};
    if (exif.size() >= exifHeader.size() && std::equal(exifHeader.begin(), exifHeader.end(), exif.begin())) {
        exif = exif.subspan(exifHeader.size());
    }
    if (exif.size() < 8) return ExifOrientation::upright;
    bool bigEndian = false;
    if (exif[0] == 'M' && exif[1] == 'M') {
        bigEndian = true;
    } else if (!(exif[0] == 'I' && exif[1] == 'I')) {
        return ExifOrientation::upright;
    }
    const TIFFReader tiff(exif, bigEndian);
    if (tiff.u16(2) != 42) return ExifOrientation::upright;
    const std::size_t directory = tiff.u32(4);
    if (!tiff.has(directory, 2)) return ExifOrientation::upright;
    const std::size_t count = tiff.u16(directory);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + i * entrySize;
        if (!tiff.has(entry, entrySize)) break;
        if (tiff.u16(entry) != orientationTag) continue;
        if (tiff.u16(entry + 2) != shortType || tiff.u32(entry + 4) < 1) break;
        const std::uint16_t value = tiff.u16(entry + 8);
        if (value >= 1 && value <= 8) return static_cast<ExifOrientation>(value);
        break;
    }
    return ExifOrientation::upright;
}

}  // namespace Orvessa::PresentationRendering
