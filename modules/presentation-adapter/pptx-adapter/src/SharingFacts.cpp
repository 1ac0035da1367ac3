#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SharingFacts.hpp>

#include "SlideList.hpp"

#include <Platform/Text.hpp>

#include <algorithm>

namespace PPTXAdapter {

namespace {

// Classic and threaded comment parts alike, whatever the letter case of the type's ending.
bool isCommentsType(std::string_view type) {
    constexpr std::string_view suffix = "/comments";
    if (type.size() < suffix.size()) return false;
    return Platform::equalsIgnoringASCIICase(type.substr(type.size() - suffix.size()), suffix);
}

}  // namespace

// A slide whose relationship dangles is left out, not an error: the facts only inform the sharing
// review, and one broken slide must not hide what the others carry.
std::vector<SlideSharingFacts> sharingFacts(const PresentationDocument& document) {
    std::vector<SlideSharingFacts> facts;
    for (const auto& slide : slideList(document)) {
        if (!slide.path) continue;
        const auto slideRels = document.relationshipsIfPresent(*slide.path);
        if (!slideRels) continue;
        const bool hasNotes = slideRels->first("/notesSlide") != nullptr;
        const bool hasComments = std::ranges::any_of(slideRels->relationships, [](const auto& candidate) {
            return !candidate.isExternal && isCommentsType(candidate.type);
        });
        if (hasNotes || hasComments) facts.push_back({slide.number, hasNotes, hasComments});
    }
    return facts;
}

}  // namespace PPTXAdapter
