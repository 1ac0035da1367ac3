#include <Orvessa/PresentationLayout/LayoutEngine.hpp>

#include <Orvessa/PresentationModel/LayoutError.hpp>

namespace Orvessa::PresentationLayout {

// Placeholders until the slide builder lands: nothing can be laid out yet.
PresentationModel::LayoutDocument LayoutEngine::open(const std::filesystem::path&, const LayoutOptions&) {
    throw PresentationModel::LayoutError::unsupportedFormat();
}

PresentationModel::LayoutDocument LayoutEngine::build(const SlideCore::Presentation&, const std::string&,
                                                      const LayoutOptions&) {
    throw PresentationModel::LayoutError::unsupportedFormat();
}

}  // namespace Orvessa::PresentationLayout
