#include "SlideList.hpp"

#include <PPTXAdapter/PresentationDocument.hpp>

namespace PPTXAdapter {

// The relationships are indexed once: a long list would otherwise search them once per slide.
std::vector<SlideListEntry> slideList(std::vector<std::string> ids,
                                      const OOXMLCore::RelationshipSet& presentationRels) {
    const OOXMLCore::RelationshipsByID byID(presentationRels);
    std::vector<SlideListEntry> slides;
    slides.reserve(ids.size());
    std::int64_t number = 0;
    for (std::string& id : ids) {
        const OOXMLCore::Relationship* relationship = byID[id];
        auto path = relationship ? presentationRels.resolveTarget(*relationship) : std::nullopt;
        slides.push_back({++number, std::move(id), std::move(path)});
    }
    return slides;
}

std::vector<SlideListEntry> slideList(const PresentationDocument& document) {
    const std::string& presentationPath = document.presentationPartPath();
    auto ids = document.presentationListIDs("sldId");
    return slideList(std::move(ids), document.relationships(presentationPath));
}

}  // namespace PPTXAdapter
