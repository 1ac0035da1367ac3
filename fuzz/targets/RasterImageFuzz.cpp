// The renderer's picture decoding (PNG, JPEG, GIF, TIFF and our own BMP reader,
// EXIF and TIFF orientation, scaling down), with a small longest side so that
// scaling is reached too.
#include <Orvessa/PresentationRendering/RasterImage.hpp>

#include "FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orvessa::PresentationRendering::RasterImage;
    const auto bytes = Fuzz::bytes(data, size);
    (void)RasterImage::decode(bytes);
    (void)RasterImage::decode(bytes, 3);
    return 0;
}
