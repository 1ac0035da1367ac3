#include "SlideList.hpp"

#include <PPTXAdapter/PresentationDocument.hpp>

#include <string_view>
#include <unordered_map>

namespace PPTXAdapter {

// The relationships are indexed once: a long list would otherwise search them once per slide.
std::vector<SlideListEntry> slideList(std::vector<std::string> ids,
                                      const OOXMLCore::RelationshipSet& presentationRels) {
    std::unordered_map<std::string_view, const OOXMLCore::Relationship*> byID;
    for (const auto& relationship : presentationRels.relationships) byID.try_emplace(relationship.id, &relationship);
    std::vector<SlideListEntry> slides;
    slides.reserve(ids.size());
    std::int64_t number = 0;
    for (std::string& id : ids) {
        const auto found = byID.find(id);
        auto path = found != byID.end() ? presentationRels.resolveTarget(*found->second) : std::nullopt;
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
