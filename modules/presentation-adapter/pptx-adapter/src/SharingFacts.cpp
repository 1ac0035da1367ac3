#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SharingFacts.hpp>

#include "SlideList.hpp"

#include <Platform/Text.hpp>

#include <algorithm>
#include <map>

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
    std::map<std::string, std::pair<bool, bool>> known;  // per part: notes, comments; a slide listed again is read once
    for (const auto& slide : slideList(document)) {
        if (!slide.path) continue;
        const auto [entry, isNew] = known.try_emplace(*slide.path);
        if (isNew) {
            if (const auto& slideRels = document.relationshipsIfPresent(*slide.path)) {
                entry->second.first = slideRels->first("/notesSlide") != nullptr;
                entry->second.second = std::ranges::any_of(slideRels->relationships, [](const auto& candidate) {
                    return !candidate.isExternal && isCommentsType(candidate.type);
                });
            }
        }
        const auto [hasNotes, hasComments] = entry->second;
        if (hasNotes || hasComments) facts.push_back({slide.number, hasNotes, hasComments});
    }
    return facts;
}

}  // namespace PPTXAdapter
