#pragma once
// How a PDF shadow is measured: the part of the slide whose shadow can land
// on the page, and the scale of its alpha mask.
#include <optional>

#include <Orvessa/PresentationModel/LayoutShadow.hpp>
#include <Orvessa/PresentationRendering/RenderRect.hpp>

namespace Orvessa::PresentationRendering {

inline constexpr double maxPDFShadowPixels = 4096;
inline constexpr double maxPDFShadowScale = 2;

struct PDFShadowMask {
    /// The slide moved against the offset and grown by three blurs a side, in slide points.
    RenderRect measured;
    /// Mask pixels per point.
    double scale = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

/// Pixels for `length` points at `scale`: at least 1, at most maxPDFShadowPixels.
int pdfShadowPixels(double length, double scale);

/// The measuring area, or the message of the step that failed: the offset or
/// blur (not finite, negative blur), the area (empty or not finite) or the scale.
struct PDFShadowMeasure {
    std::optional<PDFShadowMask> mask;
    const char* failure = nullptr;
};
PDFShadowMeasure measurePDFShadow(const PresentationModel::LayoutShadow& shadow, const RenderRect& slideBounds);

}  // namespace Orvessa::PresentationRendering
