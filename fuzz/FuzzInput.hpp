#pragma once
// The fuzzer's input seen as bytes or as text, for the targets' one entry point.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Fuzz {

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
