#include "ImageSurface.hpp"

#include <cstddef>
#include <memory>

#include <Platform/Memory.hpp>

namespace Orvessa::PresentationRendering {
namespace {

// Smaller surfaces stay with Cairo's own allocation: large pages would grow them.
constexpr std::size_t smallestOwnMemory = std::size_t{2} << 20;

const cairo_user_data_key_t memoryKey{};

void releaseMemory(void* memory) {
    delete static_cast<Platform::LargePageBuffer*>(memory);
}

}  // namespace

CairoSurface newImageSurface(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    const std::size_t bytes = stride > 0 && height > 0 ? std::size_t(stride) * std::size_t(height) : 0;
    if (bytes < smallestOwnMemory) return CairoSurface(cairo_image_surface_create(format, width, height));
    auto memory = std::make_unique<Platform::LargePageBuffer>(bytes);
    if (memory->data() == nullptr) return CairoSurface(cairo_image_surface_create(format, width, height));
    CairoSurface surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(memory->data()), format,
                                                             width, height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return surface;
    // The surface frees its memory when its last reference goes, wherever that is.
    if (cairo_surface_set_user_data(surface.get(), &memoryKey, memory.get(), releaseMemory) != CAIRO_STATUS_SUCCESS)
        return CairoSurface(cairo_image_surface_create(format, width, height));
    memory.release();
    return surface;
}

}  // namespace Orvessa::PresentationRendering
