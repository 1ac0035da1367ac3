#pragma once
// The text rectangle of a custom geometry's source XML: the `a:rect` child
// of an `a:custGeom` root (DrawingML, transitional or strict), read under the
// same limits as any raw package XML.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Orvessa::PresentationLayout {

struct CustomGeometryRect {
    /// The unprefixed attributes l, t, r and b, each absent when missing.
    std::array<std::optional<std::string>, 4> edges;
};

/// Absent when the root is no DrawingML custGeom or it has no rect child.
/// Malformed XML, a DOCTYPE or entity declaration, more than 1,000,000
/// elements or more than 128 levels throw GeometryProjectionError.
std::optional<CustomGeometryRect> customGeometryRect(std::string_view xml);

}  // namespace Orvessa::PresentationLayout
