#pragma once
// Where in a presentation each font, direct font, direct colour and language
// occurs: the first places per key in presentation order, each with how often
// the key occurs there, and how many occurrences the limit leaves out.
//
// Keys: "font:" + resolved name, "unresolved", "direct-font:" + named font,
// "direct-color:" + RRGGBB, "lang:" + tag; the same strings identify the rows
// of the font usage list and the audit summary.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <PresentationModel/PresentationInventory.hpp>
#include <Tavolin/CanonicalKey.hpp>

namespace Tavolin {

struct PlaceDescriptor {
    PresentationModel::RunPropertySite site{};
    PresentationModel::PresentationLocation location;
    std::optional<PresentationModel::ObjectContext> object;
    std::optional<PresentationModel::CanonicalText> previewText;

    bool operator==(const PlaceDescriptor&) const = default;
};

struct OccurrencePlace {
    PlaceDescriptor place;
    /// At least 1.
    std::int64_t count = 1;

    bool operator==(const OccurrencePlace&) const = default;
};

struct OccurrencePlaces {
    /// The first places in presentation order, at most the build's limit.
    std::vector<OccurrencePlace> shown;
    /// Occurrences at the places left out (a sum of counts, not of places).
    std::int64_t remainingOccurrences = 0;

    bool operator==(const OccurrencePlaces&) const = default;
};

class OccurrenceIndex {
public:
    using Entries = std::unordered_map<std::string, OccurrencePlaces, CanonicalKeyHash, CanonicalKeyEqual>;

    /// Keeps at most `limit` places per key.
    static OccurrenceIndex build(const PresentationModel::PresentationInventory& inventory, std::size_t limit);

    /// The places of a key; null when the presentation has no occurrence of it.
    const OccurrencePlaces* places(const std::string& key) const;

    Entries entries;
};

}  // namespace Tavolin

template <>
struct std::hash<Tavolin::PlaceDescriptor> {
    std::size_t operator()(const Tavolin::PlaceDescriptor& place) const;
};
