#include "ImageSurface.hpp"

#include <cstddef>
#include <memory>

#include <Platform/Memory.hpp>
#include <Platform/ScratchRegion.hpp>

namespace Orvessa::PresentationRendering {
namespace {

// Smaller surfaces stay with Cairo's own allocation: large pages would grow them.
constexpr std::size_t smallestOwnMemory = std::size_t{2} << 20;

const cairo_user_data_key_t memoryKey{};

void releaseMemory(void* memory) {
    delete static_cast<Platform::LargePageBuffer*>(memory);
}

/// One image's memory in a reservation of its own, whose pages are mapped as they are written.
struct SparseMemory {
    static constexpr std::size_t alignment = 64;
    explicit SparseMemory(std::size_t size)
        : region(size + alignment), bytes(size), data(region.allocate(size, alignment)) {}
    ~SparseMemory() { region.deallocate(data, bytes, alignment); }
    SparseMemory(const SparseMemory&) = delete;
    SparseMemory& operator=(const SparseMemory&) = delete;

    Platform::ScratchRegion region;
    std::size_t bytes;
    void* data;
};

void releaseSparseMemory(void* memory) {
    delete static_cast<SparseMemory*>(memory);
}

std::size_t imageBytes(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    return stride > 0 && height > 0 ? std::size_t(stride) * std::size_t(height) : 0;
}

}  // namespace

CairoSurface newImageSurface(cairo_format_t format, int width, int height) {
    const int stride = cairo_format_stride_for_width(format, width);
    const std::size_t bytes = imageBytes(format, width, height);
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

CairoSurface newSparseImageSurface(cairo_format_t format, int width, int height) {
    const std::size_t bytes = imageBytes(format, width, height);
    if (bytes == 0) return CairoSurface(cairo_image_surface_create(format, width, height));
    auto memory = std::make_unique<SparseMemory>(bytes);
    // Fresh pages read as zeros, so the surface starts cleared as Cairo's own do; memory the
    // reservation could not give would come from the heap, uncleared.
    if (memory->region.used() == 0) return CairoSurface(cairo_image_surface_create(format, width, height));
    CairoSurface surface(cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory->data), format, width,
                                                             height, cairo_format_stride_for_width(format, width)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return surface;
    if (cairo_surface_set_user_data(surface.get(), &memoryKey, memory.get(), releaseSparseMemory) !=
        CAIRO_STATUS_SUCCESS)
        return CairoSurface(cairo_image_surface_create(format, width, height));
    memory.release();
    return surface;
}

}  // namespace Orvessa::PresentationRendering
