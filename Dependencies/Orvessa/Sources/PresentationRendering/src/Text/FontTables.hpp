#pragma once
// Raw font tables: copying one out of a face and reading its big-endian fields.
#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Orvessa::PresentationRendering::FontTables {

/// The table's bytes, absent when the face has no table with that tag.
std::optional<std::vector<std::uint8_t>> copy(hb_face_t* face, std::string_view tag);

/// Big-endian fields; the caller checks that offset + 2 lies within the bytes.
inline std::uint16_t uint16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}
inline std::int16_t int16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(uint16At(bytes, offset));
}

}  // namespace Orvessa::PresentationRendering::FontTables
