#include "Orvessa/PresentationRendering/TextLayout.hpp"

namespace Orvessa::PresentationRendering::TextLayout {

ResolvedNodes resolve(const PresentationModel::LayoutSlide& slide, TextLayoutPolicy /*policy*/) {
    return {slide.nodes, {}};
}

}  // namespace Orvessa::PresentationRendering::TextLayout
