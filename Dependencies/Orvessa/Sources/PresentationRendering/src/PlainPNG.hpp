#pragma once
// The commonest PNG of all, 8-bit RGB or RGBA without interlacing, read without
// libpng. A photograph over a whole slide is stored this way, and its decode holds up
// the drawing: libpng undoes each row's filter a byte at a time through code for every
// kind of PNG, and hands each row over through its transformations. An RGB picture
// kept at its stored size has its pixel data inflated whole at once, several times
// faster than zlib's row at a time, into the end of the image's own memory; any other,
// and any data that inflation does not find sound, is read a row at a time through
// zlib. The pixels, and which damaged files give none, are libpng's; every other PNG
// is still read by libpng. (Inflating at once is laxer than zlib with a few malformed
// codes, but data damaged that way fails its checksum and is read again through zlib.)
#include <cstddef>
#include <optional>
#include <vector>

#include <Orvessa/PresentationRendering/RasterImage.hpp>

#include "PNGChunks.hpp"
#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {

class PlainPNG {
public:
    /// The picture these chunks make, when they begin with a header of 8 bits a sample,
    /// RGB or RGBA, not interlaced, and hold one run of IDAT chunks, neither a transparent
    /// colour nor an Exif block, and no chunk libpng would refuse for its type alone.
    /// None for any other PNG, which libpng reads.
    static std::optional<PlainPNG> of(std::vector<PNGChunk> chunks);

    /// The picture libpng gives, its longer side at most `maxSize`; none, as from libpng,
    /// for an invalid header, a critical chunk whose CRC is wrong, a row with an unknown
    /// filter, or pixel data damaged or cut short.
    std::optional<RasterImage> decode(int maxSize) const;

private:
    struct Header {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint8_t bitDepth = 0;
        std::uint8_t colourType = 0;
        std::uint8_t compression = 0;
        std::uint8_t filterMethod = 0;
        std::uint8_t interlace = 0;
    };

    PlainPNG(std::vector<PNGChunk> chunks, Header header, std::size_t firstData, std::size_t dataCount);

    /// Decodes an RGB picture kept at its stored size with its pixel data inflated whole into
    /// the end of the image's own memory; whether the picture decoded, or none when it is
    /// left to the row-by-row read.
    std::optional<bool> decodeInPlace(PixelDownscaler& downscaler, std::size_t rowBytes) const;

    std::vector<PNGChunk> chunks_;
    Header header_;
    std::size_t firstData_;  // the IDAT chunks, which follow one another
    std::size_t dataCount_;
};

}  // namespace Orvessa::PresentationRendering
