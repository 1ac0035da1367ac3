#include <SlidePPTX/WriterCore.hpp>

#include <utility>

#include <SlidePPTX/PPTXInventory.hpp>

namespace SlidePPTX {

using namespace SlideCore;

WriterCore::WriterCore(Presentation presentation_, PresentationFormat format_, WriteOptions options_)
    : presentation(std::move(presentation_)),
      format(format_),
      options(options_),
      output(presentation.storage ? &*presentation.storage : nullptr) {}

void WriterCore::warning(const std::string& part, const std::string& element, const std::string& message,
                         std::optional<FeatureID> feature, std::optional<std::string> slideID,
                         std::optional<std::string> elementID) {
    std::optional<CanonicalText> slide;
    if (slideID) {
        slide = CanonicalText(*slideID);
    } else {
        for (const auto& [id, path] : slidePaths) {
            if (path == CanonicalText(part)) {
                slide = id;
                break;
            }
        }
    }
    std::optional<CanonicalText> elementText;
    if (elementID) elementText = CanonicalText(*elementID);
    warnings.add(SlideWarning::Code::rewrittenContent, part, element, message, feature, slide, elementText);
}

const PackageGraph& WriterCore::inventory(const Preservation& storage) {
    if (!inventory_) inventory_ = PPTXInventory::build(storage);
    return *inventory_;
}

}  // namespace SlidePPTX
