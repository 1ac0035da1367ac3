#pragma once
// The presentation's slide list, walked once for every read that goes slide by slide. The walk
// only resolves; what a slide without a part means (an error, or a slide to leave out) is each
// caller's rule, so each caller states it where it uses the list.
#include <OOXMLCore/RelationshipSet.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PPTXAdapter {

class PresentationDocument;

struct SlideListEntry {
    std::int64_t number = 0;  // position in the list, from 1, hidden slides included
    std::string id;           // the relationship id as written
    // The resolved target of the internal relationship with that id; none when there is no such
    // relationship or it has no target. Whether the part is in the package is not tested here.
    std::optional<std::string> path;
};

// The slide list from those ids and the presentation part's relationships, for callers that have
// read them already.
std::vector<SlideListEntry> slideList(std::vector<std::string> ids, const OOXMLCore::RelationshipSet& presentationRels);
// The same, reading the presentation part and its relationships (failures mapped). The ids are
// taken before the relationships are read, so a malformed presentation part is reported before a
// missing relationships part.
std::vector<SlideListEntry> slideList(const PresentationDocument& document);

}  // namespace PPTXAdapter
