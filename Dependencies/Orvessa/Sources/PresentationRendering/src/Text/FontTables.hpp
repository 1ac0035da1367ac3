#pragma once
// Raw font tables: copying one out of a face and reading its big-endian fields.
#include <hb.h>

#include <Platform/BigEndian.hpp>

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
inline constexpr auto& uint16At = Platform::BigEndian::u16;
inline constexpr auto& int16At = Platform::BigEndian::i16;

}  // namespace Orvessa::PresentationRendering::FontTables
