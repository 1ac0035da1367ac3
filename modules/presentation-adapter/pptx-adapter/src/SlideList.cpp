#include "SlideList.hpp"

#include <PPTXAdapter/PresentationDocument.hpp>

namespace PPTXAdapter {

std::vector<std::string> slideIDs(std::span<const std::uint8_t> presentation, const std::string& presentationPath) {
    return PresentationDocument::relationshipIDs(presentation, presentationPath, "sldId");
}

std::vector<SlideListEntry> slideList(std::vector<std::string> ids,
                                      const OOXMLCore::RelationshipSet& presentationRels) {
    std::vector<SlideListEntry> slides;
    std::int64_t number = 0;
    for (std::string& id : ids) {
        const auto* relationship = presentationRels[id];
        auto path = relationship ? presentationRels.resolveTarget(*relationship) : std::nullopt;
        slides.push_back({++number, std::move(id), std::move(path)});
    }
    return slides;
}

std::vector<SlideListEntry> slideList(const PresentationDocument& document) {
    const std::string& presentationPath = document.presentationPartPath();
    auto ids = slideIDs(document.readPart(presentationPath), presentationPath);
    return slideList(std::move(ids), document.relationships(presentationPath));
}

}  // namespace PPTXAdapter
