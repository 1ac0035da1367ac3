#include "SourceOutline.hpp"

#include <Platform/JSON.hpp>

namespace Orvessa::PresentationLayout {
namespace {

using PresentationModel::ArchivedPresentationSource;
using PresentationModel::ArchivedSourceElement;
using PresentationModel::ArchivedSourceSlide;

constexpr const char* pptxMediaType = "application/vnd.openxmlformats-officedocument.presentationml.presentation";
constexpr const char* pptmMediaType = "application/vnd.ms-powerpoint.presentation.macroEnabled.12";

// The same value with its objects' keys in sorted order, at every level.
Platform::JSON::Value sorted(const SlideCore::JSONValue& value) {
    if (value.is_object()) {
        Platform::JSON::Value object = Platform::JSON::Value::object();
        for (const auto& [key, member] : value.items()) object[key] = sorted(member);
        return object;
    }
    if (value.is_array()) {
        Platform::JSON::Value array = Platform::JSON::Value::array();
        for (const auto& member : value) array.push_back(sorted(member));
        return array;
    }
    return Platform::JSON::Value(value);
}

ArchivedSourceSlide sourceSlide(const SlideCore::Slide& slide) {
    ArchivedSourceSlide archived;
    archived.id = slide.id.str();
    archived.name = slide.name.str();
    if (slide.layoutPath) archived.layoutPart = slide.layoutPath->str();
    for (const SlideCore::Element& element : slide.elements) archived.elements.push_back(outlineOf(element));
    const std::string json = sortedSlideJSON(slide);
    archived.propertiesJSON = PresentationModel::SharedBytes(std::vector<std::uint8_t>(json.begin(), json.end()));
    return archived;
}

}  // namespace

ArchivedSourceElement outlineOf(const SlideCore::Element& element) {
    ArchivedSourceElement outline;
    outline.id = element.id.str();
    outline.name = element.name.str();
    outline.kind = std::string(Platform::toString(element.kind));
    outline.isTextBox = element.isTextBox;
    for (const SlideCore::Element& child : element.children) outline.children.push_back(outlineOf(child));
    return outline;
}

std::string sortedSlideJSON(const SlideCore::Slide& slide) {
    return sorted(SlideCore::encodeJSON(slide)).dump();
}

PresentationModel::PresentationArchive archiveOf(const SlideCore::Presentation& presentation,
                                                 PresentationModel::LayoutDocument layout, std::string fileName,
                                                 SlideCore::SharedBytes fileBytes) {
    ArchivedPresentationSource source;
    source.fileName = std::move(fileName);
    source.mediaType =
        presentation.sourceFormat() == SlideCore::PresentationFormat::pptm ? pptmMediaType : pptxMediaType;
    source.data = PresentationModel::SharedBytes(std::move(fileBytes));
    std::vector<ArchivedSourceSlide> slides;
    slides.reserve(presentation.slides.size());
    for (const SlideCore::Slide& slide : presentation.slides) slides.push_back(sourceSlide(slide));
    return PresentationModel::PresentationArchive(std::move(layout), std::move(source), std::move(slides));
}

}  // namespace Orvessa::PresentationLayout
