#include <Tavolin/OccurrenceIndex.hpp>

#include <Platform/Hashing.hpp>

#include <PresentationModel/Enumeration.hpp>

namespace Tavolin {

namespace {

using namespace PresentationModel;

// The first `limit` places met for one key, in first-seen order and merged by full equality,
// and the number of occurrences at every later place. A place first met once `limit` places are
// kept can never be shown, so only its occurrences are counted: memory stays at `limit` places
// per key however large the deck.
class Tally {
public:
    void add(const PlaceDescriptor& place, std::size_t limit) {
        if (const auto slot = slots_.find(place); slot != slots_.end()) {
            ++places_[slot->second].count;
        } else if (places_.size() < limit) {
            slots_.emplace(place, places_.size());
            places_.push_back({place, 1});
        } else {
            ++remainingOccurrences_;
        }
    }

    OccurrencePlaces finish() const { return {places_, remainingOccurrences_}; }

private:
    std::vector<OccurrencePlace> places_;
    std::unordered_map<PlaceDescriptor, std::size_t> slots_;
    std::int64_t remainingOccurrences_ = 0;
};

class Builder {
public:
    explicit Builder(std::size_t limit) : limit_(limit) {}

    // The key is built in one reused buffer, so a lookup of a known key allocates nothing.
    void add(std::string_view prefix, std::string_view name, const PlaceDescriptor& place) {
        key_.assign(prefix);
        key_.append(name);
        auto found = tallies_.find(key_);
        if (found == tallies_.end()) found = tallies_.emplace(key_, Tally{}).first;
        found->second.add(place, limit_);
    }

    OccurrenceIndex finish() const {
        OccurrenceIndex index;
        for (const auto& [key, tally] : tallies_) index.entries.emplace(key, tally.finish());
        return index;
    }

private:
    std::size_t limit_;
    std::string key_;
    std::unordered_map<std::string, Tally, CanonicalKeyHash, CanonicalKeyEqual> tallies_;
};

template <class Occurrence>
PlaceDescriptor placeOf(const Occurrence& occurrence) {
    return {occurrence.site, occurrence.location, occurrence.object, occurrence.previewText};
}

}  // namespace

OccurrenceIndex OccurrenceIndex::build(const PresentationInventory& inventory, std::size_t limit) {
    Builder builder(limit);
    for (const auto& font : inventory.fonts) {
        const PlaceDescriptor place = placeOf(font);
        if (font.resolvedFont)
            builder.add("font:", font.resolvedFont->rawValue, place);
        else
            builder.add("unresolved", "", place);
        if (const auto* named = font.reference.namedValue()) builder.add("direct-font:", named->rawValue, place);
    }
    for (const auto& color : inventory.colors) {
        if (const auto* rgb = color.color.rgbValue()) builder.add("direct-color:", rgb->hexString(), placeOf(color));
    }
    for (const auto& language : inventory.languages) builder.add("lang:", language.tag.rawValue, placeOf(language));
    return builder.finish();
}

const OccurrencePlaces* OccurrenceIndex::places(const std::string& key) const {
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

}  // namespace Tavolin

std::size_t std::hash<Tavolin::PlaceDescriptor>::operator()(const Tavolin::PlaceDescriptor& place) const {
    std::size_t seed = 0;
    Platform::hashCombine(seed, std::string_view(PresentationModel::toString(place.site)));
    Platform::hashCombine(seed, place.location);
    Platform::hashMix(seed, place.object.has_value());
    if (place.object) Platform::hashCombine(seed, *place.object);
    Platform::hashMix(seed, place.previewText.has_value());
    if (place.previewText) Platform::hashCombine(seed, *place.previewText);
    return seed;
}
