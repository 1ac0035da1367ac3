#pragma once
// Owning handles for Cairo objects, so every early return releases them.
#include <cairo.h>

#include <memory>

namespace Orvessa::PresentationRendering {

struct CairoDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using CairoContext = std::unique_ptr<cairo_t, CairoDestroy>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDestroy>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoDestroy>;

/// Saves the context's graphics state for the lifetime of the guard.
class CairoStateGuard {
public:
    explicit CairoStateGuard(cairo_t* context) : context_(context) { cairo_save(context_); }
    ~CairoStateGuard() { cairo_restore(context_); }
    CairoStateGuard(const CairoStateGuard&) = delete;
    CairoStateGuard& operator=(const CairoStateGuard&) = delete;

private:
    cairo_t* context_;
};

}  // namespace Orvessa::PresentationRendering
