#pragma once
// The places of one occurrence-index key as rows: where (part, object or part
// name, list level, paragraph), what is there (the run's text or the kind of
// run properties) and how often, then one line for the occurrences the index
// did not keep. Every text but the labels comes from the file.
#include <optional>
#include <string>
#include <vector>

#include <Tavolin/OccurrenceIndex.hpp>

namespace Tavolin {

struct PlaceRow {
    /// "Slide 3 · Title 1 · Level 2 · Paragraph 2"; the run index is never shown.
    std::string detail;
    /// The run's text when it has some, else the site's label.
    std::string preview;
    /// "×2" from two occurrences on; empty for a place seen once.
    std::string countText;

    bool operator==(const PlaceRow&) const = default;
};

struct PlacesList {
    std::vector<PlaceRow> rows;
    /// "%lld more not shown" with the occurrences left out; absent when none were.
    std::optional<std::string> moreLine;

    bool operator==(const PlacesList&) const = default;
};

std::string detailLine(const PlaceDescriptor& place);
PlaceRow placeRow(const OccurrencePlace& place);

/// The list for a key; empty when the index does not hold it.
PlacesList placesList(const OccurrenceIndex& index, const std::string& key);

/// "%lld more not shown", the number in the user's locale.
std::string moreNotShown(std::int64_t count);

}  // namespace Tavolin
