// TIFF through libtiff's RGBA reader, which turns every common layout (RGB,
// RGBA, grey, palette, YCbCr, CMYK; strips or tiles; any of its codecs) into
// one kind of pixel. Only the first page is read. libtiff reads only our span
// (through client procedures and as its mapping), reports to handlers of this decode alone, and
// refuses any single allocation over a cap.
#include <dlfcn.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "ImageDecoders.hpp"
#include "PixelDownscaler.hpp"

namespace Orvessa::PresentationRendering {
namespace {

/// The largest block libtiff may reserve at once (a strip, a tile, a table):
/// whole-picture buffers stay below it, and a field claiming more stops the decode.
constexpr tmsize_t maxSingleAllocation = 256 * 1024 * 1024;

struct TIFFInput {
    std::span<const std::uint8_t> bytes;
    toff_t offset = 0;
};

tmsize_t readBytes(thandle_t handle, void* out, tmsize_t count) {
    auto* input = static_cast<TIFFInput*>(handle);
    if (count <= 0 || input->offset >= input->bytes.size()) return 0;
    const auto taken = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), input->bytes.size() - input->offset);
    std::copy_n(input->bytes.data() + input->offset, taken, static_cast<std::uint8_t*>(out));
    input->offset += taken;
    return static_cast<tmsize_t>(taken);
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<TIFFInput*>(handle);
    const auto size = static_cast<toff_t>(input->bytes.size());
    toff_t base = 0;
    if (whence == SEEK_CUR) base = input->offset;
    if (whence == SEEK_END) base = size;
    // Offsets are unsigned; a move back arrives as a wrapped sum.
    input->offset = base + offset;
    return input->offset;
}

int closeNothing(thandle_t) {
    return 0;
}

toff_t sizeOf(thandle_t handle) {
    return static_cast<TIFFInput*>(handle)->bytes.size();
}

// The bytes are already in memory, so they are offered as libtiff's read-only
// file mapping: it then reads strips and tiles in place, within the mapping's
// size. (Its other road, through readBytes, fails on uncompressed tiles.)
int mapBytes(thandle_t handle, void** base, toff_t* size) {
    const auto* input = static_cast<TIFFInput*>(handle);
    // libtiff takes the mapping as writable memory but only reads it, as it reads files mapped read-only.
    *base = const_cast<std::uint8_t*>(input->bytes.data());
    *size = input->bytes.size();
    return 1;
}

void unmapNothing(thandle_t, void*, toff_t) {}

int ignoreMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;  // handled: nothing reaches libtiff's global handlers (standard error)
}

// The TIFF library's calls made here, the library loaded on the first TIFF
// picture. TIFF pictures are rare in decks, and the library with the codecs it
// brings (WebP, LERC, JBIG, Zstandard, LZMA, libdeflate) would otherwise be
// loaded and relocated at every start of the preview program, a run that draws
// one slide.
struct TIFFLibrary {
    decltype(&TIFFOpenOptionsAlloc) openOptionsAlloc = nullptr;
    decltype(&TIFFOpenOptionsFree) openOptionsFree = nullptr;
    decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) setMaxSingleMemAlloc = nullptr;
    decltype(&TIFFOpenOptionsSetErrorHandlerExtR) setErrorHandler = nullptr;
    decltype(&TIFFOpenOptionsSetWarningHandlerExtR) setWarningHandler = nullptr;
    decltype(&TIFFClientOpenExt) clientOpen = nullptr;
    decltype(&TIFFClose) close = nullptr;
    decltype(&TIFFGetField) getField = nullptr;
    decltype(&TIFFRGBAImageOK) imageOK = nullptr;
    decltype(&TIFFRGBAImageBegin) imageBegin = nullptr;
    decltype(&TIFFRGBAImageGet) imageGet = nullptr;
    decltype(&TIFFRGBAImageEnd) imageEnd = nullptr;

    /// None when the library cannot be loaded: TIFF pictures then cannot be decoded.
    static const TIFFLibrary* shared() {
        static const std::optional<TIFFLibrary> library = load();
        return library ? &*library : nullptr;
    }

private:
    static std::optional<TIFFLibrary> load() {
        // Never closed: the calls stay bound until the process ends.
        void* handle = dlopen(TAVOLIN_TIFF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return std::nullopt;
        TIFFLibrary library;
        const auto bind = [handle](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
            return call != nullptr;
        };
        const bool bound = bind(library.openOptionsAlloc, "TIFFOpenOptionsAlloc") &&
                           bind(library.openOptionsFree, "TIFFOpenOptionsFree") &&
                           bind(library.setMaxSingleMemAlloc, "TIFFOpenOptionsSetMaxSingleMemAlloc") &&
                           bind(library.setErrorHandler, "TIFFOpenOptionsSetErrorHandlerExtR") &&
                           bind(library.setWarningHandler, "TIFFOpenOptionsSetWarningHandlerExtR") &&
                           bind(library.clientOpen, "TIFFClientOpenExt") && bind(library.close, "TIFFClose") &&
                           bind(library.getField, "TIFFGetField") && bind(library.imageOK, "TIFFRGBAImageOK") &&
                           bind(library.imageBegin, "TIFFRGBAImageBegin") &&
                           bind(library.imageGet, "TIFFRGBAImageGet") && bind(library.imageEnd, "TIFFRGBAImageEnd");
        if (!bound) {
            dlclose(handle);
            return std::nullopt;
        }
        return library;
    }
};

struct TIFFRelease {
    const TIFFLibrary* library;
    void operator()(TIFF* tiff) const { library->close(tiff); }
    void operator()(TIFFOpenOptions* options) const { library->openOptionsFree(options); }
};

struct RGBAReader {
    const TIFFLibrary& library;
    TIFFRGBAImage image{};
    bool begun = false;
    ~RGBAReader() {
        if (begun) library.imageEnd(&image);
    }
};

ExifOrientation orientationOf(const TIFFRGBAImage& image) {
    const auto value = image.orientation;
    return value >= 1 && value <= 8 ? static_cast<ExifOrientation>(value) : ExifOrientation::upright;
}

/// The reader's pixels are packed A, B, G, R from the high byte, with alpha
/// multiplied in; the downscaler takes straight RGBA.
TAVOLIN_PIXEL_LOOP void unpackRow(const std::uint32_t* in, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
        const std::uint32_t pixel = in[x];
        const std::uint32_t alpha = TIFFGetA(pixel);
        const auto straight = [alpha](std::uint32_t channel) {
            if (alpha == 0) return std::uint8_t{0};
            return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
        };
        out[0] = straight(TIFFGetR(pixel));
        out[1] = straight(TIFFGetG(pixel));
        out[2] = straight(TIFFGetB(pixel));
        out[3] = static_cast<std::uint8_t>(alpha);
    }
}

}  // namespace

bool hasTIFFSignature(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    const bool little = bytes[0] == 'I' && bytes[1] == 'I' && bytes[3] == 0;
    const bool big = bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0;
    const std::uint8_t version = little ? bytes[2] : big ? bytes[3] : 0;
    return version == 42 || version == 43;  // classic or BigTIFF
}

std::optional<RasterImage> decodeTIFF(std::span<const std::uint8_t> bytes, int maxSize) {
    if (!hasTIFFSignature(bytes)) return std::nullopt;
    const TIFFLibrary* library = TIFFLibrary::shared();
    if (!library) return std::nullopt;
    const std::unique_ptr<TIFFOpenOptions, TIFFRelease> options(library->openOptionsAlloc(), TIFFRelease{library});
    if (!options) return std::nullopt;
    library->setMaxSingleMemAlloc(options.get(), maxSingleAllocation);
    library->setErrorHandler(options.get(), ignoreMessage, nullptr);
    library->setWarningHandler(options.get(), ignoreMessage, nullptr);
    TIFFInput input{bytes};
    const std::unique_ptr<TIFF, TIFFRelease> tiff(
        library->clientOpen("picture", "r", &input, readBytes, refuseWrite, seekTo, closeNothing, sizeOf, mapBytes,
                            unmapNothing, options.get()),
        TIFFRelease{library});
    if (!tiff) return std::nullopt;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (library->getField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        library->getField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1 || !PixelDownscaler::accepts(width, height)) {
        return std::nullopt;
    }
    char message[1024] = "";
    if (library->imageOK(tiff.get(), message) != 1) return std::nullopt;
    RGBAReader reader{*library};
    if (library->imageBegin(&reader.image, tiff.get(), 1, message) != 1) return std::nullopt;
    reader.begun = true;
    // Asking for the stored orientation keeps rows and columns as stored; the
    // downscaler turns them upright, the four turned orientations included,
    // which the reader itself would only flip.
    reader.image.req_orientation = reader.image.orientation;

    // Not cleared first: the reader writes every pixel of a picture it reads whole.
    const auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t{width} * height);
    if (library->imageGet(&reader.image, pixels.get(), width, height) != 1) return std::nullopt;

    PixelDownscaler downscaler(width, height, maxSize, orientationOf(reader.image));
    if (!downscaler.isReady()) return std::nullopt;
    std::vector<std::uint8_t> row(std::size_t{width} * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        unpackRow(pixels.get() + std::size_t{y} * width, width, row.data());
        downscaler.addRow(row.data());
    }
    return downscaler.finish();
}

}  // namespace Orvessa::PresentationRendering
