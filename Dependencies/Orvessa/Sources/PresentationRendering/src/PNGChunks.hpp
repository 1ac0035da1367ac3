#pragma once
// The chunks of a PNG file, as views of its bytes: what both PNG readers walk
// before they read a pixel.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Orvessa::PresentationRendering {

struct PNGChunk {
    std::string_view type;  // four bytes, inside the file's bytes
    std::span<const std::uint8_t> data;
    std::uint32_t storedCRC = 0;

    /// A chunk a reader must understand to show the picture: its type's first letter is a capital.
    bool isCritical() const;
    /// Whether the stored CRC is that of the type and data.
    bool hasRightCRC() const;
};

/// The chunks after the eight-byte signature, in order, up to and with IEND or to the
/// end of the bytes; none when a chunk's declared length runs past them. The views are
/// valid while the bytes are.
std::optional<std::vector<PNGChunk>> pngChunks(std::span<const std::uint8_t> bytes);

}  // namespace Orvessa::PresentationRendering
