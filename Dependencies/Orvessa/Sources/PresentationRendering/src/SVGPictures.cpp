#include "SVGPictures.hpp"

namespace Orvessa::PresentationRendering {
namespace {

class NoSVGReader final : public SVGPictureReader {
public:
    bool isSVG(std::span<const std::uint8_t>) const override { return false; }
    SVGPicture parse(std::span<const std::uint8_t>, const SVGReadLimits&) const override {
        throw SVGPictureError("SVGのXMLが不正、またはSVGのルート要素がありません。");
    }
};

}  // namespace

const SVGPictureReader& linkedSVGReader() {
    static const NoSVGReader reader;
    return reader;
}

}  // namespace Orvessa::PresentationRendering
