#pragma once
// Reading the big-endian fields of raw font tables.
#include <Platform/BigEndian.hpp>

namespace Orvessa::PresentationRendering::FontTables {

/// Big-endian fields; the caller checks that offset + 2 lies within the bytes.
inline constexpr auto& uint16At = Platform::BigEndian::u16;
inline constexpr auto& int16At = Platform::BigEndian::i16;

}  // namespace Orvessa::PresentationRendering::FontTables
