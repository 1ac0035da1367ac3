// GIF through giflib's record interface, which reads no further than asked:
// the records before the first picture (its transparency comes from the
// graphic control block before it) and that picture's rows. Later frames of an
// animation are never read, so their count and size cost nothing.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "ImageDecoders.hpp"
#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {
namespace {

struct GIFInput {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<GIFInput*>(gif->UserData);
    const std::size_t available = input->bytes.size() - input->offset;
    const std::size_t taken = std::min(static_cast<std::size_t>(std::max(count, 0)), available);
    std::copy_n(input->bytes.data() + input->offset, taken, out);
    input->offset += taken;
    return static_cast<int>(taken);
}

struct GIFClose {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

using GIFFile = std::unique_ptr<GifFileType, GIFClose>;

/// Reads the extension blocks up to the first picture; the transparent index
/// of the last graphic control block among them, if any.
std::optional<std::optional<int>> readUpToFirstImage(GifFileType* gif) {
    std::optional<int> transparent;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return std::nullopt;
        if (record == IMAGE_DESC_RECORD_TYPE) return transparent;
        if (record != EXTENSION_RECORD_TYPE) return std::nullopt;  // the trailer: no picture at all
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return std::nullopt;
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                transparent = control.TransparentColor == NO_TRANSPARENT_COLOR
                                  ? std::nullopt
                                  : std::optional<int>(control.TransparentColor);
            }
        }
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return std::nullopt;
        }
    }
}

/// The stored row each row of an interlaced picture is, top first: the rows of
/// every eighth line come first, then the fourth, then the second, then the rest.
std::vector<std::uint32_t> interlacedRows(std::uint32_t height) {
    std::vector<std::uint32_t> storedIndexOf(height);
    std::uint32_t stored = 0;
    constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes) {
        for (std::uint32_t y = start; y < height; y += step) storedIndexOf[y] = stored++;
    }
    return storedIndexOf;
}

}  // namespace

bool hasGIFSignature(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 4> prefix{'G', 'I', 'F', '8'};
    return bytes.size() >= 6 && std::equal(prefix.begin(), prefix.end(), bytes.begin()) &&
           (bytes[4] == '7' || bytes[4] == '9') && bytes[5] == 'a';
}

std::optional<RasterImage> decodeGIF(std::span<const std::uint8_t> bytes, int maxSize) {
    if (!hasGIFSignature(bytes)) return std::nullopt;
    GIFInput input{bytes};
    int error = 0;
    const GIFFile gif(DGifOpen(&input, readBytes, &error));
    if (!gif) return std::nullopt;
    const auto transparent = readUpToFirstImage(gif.get());
    if (!transparent || DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;

    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || !PixelDownscaler::accepts(frame.Width, frame.Height)) return std::nullopt;
    const ColorMapObject* colors = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colors == nullptr || colors->Colors == nullptr) return std::nullopt;
    // The picture is the logical screen, widened where the first frame reaches past it.
    const auto frameWidth = static_cast<std::uint32_t>(frame.Width);
    const auto frameHeight = static_cast<std::uint32_t>(frame.Height);
    const auto left = static_cast<std::uint32_t>(frame.Left);
    const auto top = static_cast<std::uint32_t>(frame.Top);
    const std::uint64_t width = std::max<std::uint64_t>(std::max(gif->SWidth, 0), std::uint64_t{left} + frameWidth);
    const std::uint64_t height = std::max<std::uint64_t>(std::max(gif->SHeight, 0), std::uint64_t{top} + frameHeight);
    if (!PixelDownscaler::accepts(width, height)) return std::nullopt;

    std::vector<GifPixelType> indices(std::size_t{frameWidth} * frameHeight);
    for (std::uint32_t row = 0; row < frameHeight; ++row) {
        if (DGifGetLine(gif.get(), indices.data() + std::size_t{row} * frameWidth, frame.Width) == GIF_ERROR) {
            return std::nullopt;
        }
    }
    const std::vector<std::uint32_t> storedIndexOf =
        frame.Interlace ? interlacedRows(frameHeight) : std::vector<std::uint32_t>{};

    PixelDownscaler downscaler(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), maxSize,
                               ExifOrientation::upright);
    if (!downscaler.isReady()) return std::nullopt;
    // Outside the first frame the picture is transparent, as it is under its transparent index.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::fill(rgba.begin(), rgba.end(), 0);
        if (y >= top && y - top < frameHeight) {
            const std::uint32_t frameRow = y - top;
            const std::uint32_t stored = frame.Interlace ? storedIndexOf[frameRow] : frameRow;
            const GifPixelType* line = indices.data() + std::size_t{stored} * frameWidth;
            for (std::uint32_t x = 0; x < frameWidth; ++x) {
                const int index = line[x];
                if (index == transparent->value_or(-1)) continue;
                std::uint8_t* out = rgba.data() + (std::size_t{left} + x) * 4;
                // Indices past the colour table's end are black.
                if (index < colors->ColorCount) {
                    out[0] = colors->Colors[index].Red;
                    out[1] = colors->Colors[index].Green;
                    out[2] = colors->Colors[index].Blue;
                }
                out[3] = 255;
            }
        }
        downscaler.addRow(rgba.data());
    }
    return downscaler.finish();
}

}  // namespace Orvessa::PresentationRendering
