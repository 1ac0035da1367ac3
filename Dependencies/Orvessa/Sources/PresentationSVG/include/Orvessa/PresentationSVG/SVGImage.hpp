#pragma once
// An SVG picture read as layout path nodes, for drawing in place of a raster
// picture. Only a static subset is read: the root's size, viewBox and
// preserveAspectRatio, the containers g and a, the seven basic shapes, the
// presentation properties given as attributes or inline style, and transforms.
// Everything else is skipped and reported once as a notice. Document type and
// entity declarations are refused and nothing outside the bytes is fetched;
// every parse is bounded by its options.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutNode.hpp>
#include <Orvessa/PresentationSVG/SVGImageError.hpp>

namespace Orvessa::PresentationSVG {

/// The limits of one parse; each must be positive.
struct SVGParseOptions {
    /// Largest accepted input, in bytes.
    std::int64_t maxBytes;
    /// Most start tags in the document, skipped ones included.
    std::int64_t maxElements;
    /// Most elements open at once.
    std::int64_t maxDepth;
    /// Most path commands in the whole picture, and the budget of dash pieces.
    std::int64_t maxCommands;

    bool operator==(const SVGParseOptions&) const = default;
};

struct SVGImage {
    /// The root element's width and height.
    PresentationModel::LayoutSize size{};
    /// One node per drawn shape, in document order, each a single path in the
    /// root's viewport coordinates mapped by its transform onto `size`.
    std::vector<PresentationModel::LayoutNode> nodes{};
    /// What was dropped or approximated (Japanese sentences), each once, in order of first occurrence.
    std::vector<std::string> notices{};
    /// Something visible is not reproduced: a stored raster picture is better.
    bool requiresRasterFallback = false;

    bool operator==(const SVGImage&) const = default;

    /// A cheap test on at most the first 8192 bytes: whether they hold an svg
    /// start tag (a namespace prefix allowed), in UTF-8 or UTF-16.
    static bool isSVG(std::span<const std::uint8_t> bytes);

    /// Reads a whole picture. Throws SVGImageError and nothing else of its own.
    static SVGImage parse(std::span<const std::uint8_t> bytes, const SVGParseOptions& options);
};

}  // namespace Orvessa::PresentationSVG
