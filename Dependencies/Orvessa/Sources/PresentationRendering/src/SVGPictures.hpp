#pragma once
// What the renderer needs of an SVG reader: a cheap test whether picture
// bytes are SVG, and the picture as layout nodes. The renderer draws through
// this interface; linkedSVGReader() is the SVG module's reader, and tests may
// hand picture drawing a reader of their own.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutNode.hpp>

namespace Orvessa::PresentationRendering {

struct SVGPicture {
    /// The picture's own size, which the node's box is scaled from.
    PresentationModel::LayoutSize size{};
    std::vector<PresentationModel::LayoutNode> nodes{};
    /// What the reader dropped or approximated, each a Japanese sentence.
    std::vector<std::string> notices{};
    /// Something visible is not reproduced: a stored raster stand-in is better.
    bool requiresRasterFallback = false;
};

/// The bounds the renderer reads every SVG picture under.
struct SVGReadLimits {
    std::int64_t maxBytes = 4000000;
    /// Start tags in the whole document, skipped ones included.
    std::int64_t maxElements = 10000;
    std::int64_t maxDepth = 128;
    /// Path commands in the whole picture.
    std::int64_t maxCommands = 100000;
};

/// A picture the reader refuses; what() is the reader's own description.
class SVGPictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SVGPictureReader {
public:
    virtual ~SVGPictureReader() = default;
    virtual bool isSVG(std::span<const std::uint8_t> bytes) const = 0;
    /// Throws SVGPictureError.
    virtual SVGPicture parse(std::span<const std::uint8_t> bytes, const SVGReadLimits& limits) const = 0;
};

/// The SVG module's reader.
const SVGPictureReader& linkedSVGReader();

}  // namespace Orvessa::PresentationRendering
