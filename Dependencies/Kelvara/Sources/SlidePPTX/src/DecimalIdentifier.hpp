#pragma once
// Identifiers a package writes as decimal numbers (the cNvPr id of a shape,
// the id of a p:sldId): the text is the identity, but it must read as an
// unsigned 32-bit number.
#include <cstdint>
#include <optional>
#include <string>

#include <Platform/Numbers.hpp>

namespace SlidePPTX {

/// A decimal number from 0 to 4294967295, with an optional "+"; no value otherwise.
inline std::optional<std::uint32_t> unsigned32(const std::optional<std::string>& text) {
    if (!text || text->starts_with('-')) return std::nullopt;
    const std::optional<std::uint64_t> value = Platform::parseUInt64(*text);
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

}  // namespace SlidePPTX
