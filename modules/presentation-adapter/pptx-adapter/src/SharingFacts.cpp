#include <PPTXAdapter/PresentationDocument.hpp>
#include <PPTXAdapter/SlideSharingFacts.hpp>

#include <algorithm>
#include <cctype>

namespace PPTXAdapter {

namespace {

// Classic and threaded comment parts alike, whatever the letter case of the type's ending.
bool isCommentsType(std::string_view type) {
    constexpr std::string_view suffix = "/comments";
    if (type.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), type.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char wanted, char actual) {
                          return wanted == static_cast<char>(std::tolower(static_cast<unsigned char>(actual)));
                      });
}

}  // namespace

std::vector<SlideSharingFacts> PresentationDocument::sharingFacts() const {
    const auto slideIDs = relationshipIDs(readPart(presentationPartPath_), presentationPartPath_, "sldId");
    const auto rels = relationships(presentationPartPath_);

    std::vector<SlideSharingFacts> facts;
    std::int64_t number = 0;
    for (const std::string& id : slideIDs) {
        ++number;
        const auto* relationship = rels[id];
        const auto path = relationship ? rels.resolveTarget(*relationship) : std::nullopt;
        if (!path) continue;
        const auto slideRels = relationshipsIfPresent(*path);
        if (!slideRels) continue;
        const bool hasNotes = slideRels->first("/notesSlide") != nullptr;
        const bool hasComments = std::ranges::any_of(slideRels->relationships, [](const auto& candidate) {
            return !candidate.isExternal && isCommentsType(candidate.type);
        });
        if (hasNotes || hasComments) facts.push_back({number, hasNotes, hasComments});
    }
    return facts;
}

}  // namespace PPTXAdapter
