#include <Tavolin/OccurrenceIndex.hpp>

#include <Platform/Hashing.hpp>

#include <PresentationModel/Enumeration.hpp>

namespace Tavolin {

namespace {

using namespace PresentationModel;

// Every place met for one key, in first-seen order, merged by full equality.
class Tally {
public:
    void add(const PlaceDescriptor& place) {
        auto [slot, inserted] = slots_.try_emplace(place, places_.size());
        if (inserted)
            places_.push_back({place, 1});
        else
            ++places_[slot->second].count;
    }

    OccurrencePlaces finish(std::size_t limit) const {
        OccurrencePlaces result;
        for (std::size_t index = 0; index < places_.size(); ++index) {
            if (index < limit)
                result.shown.push_back(places_[index]);
            else
                result.remainingOccurrences += places_[index].count;
        }
        return result;
    }

private:
    std::vector<OccurrencePlace> places_;
    std::unordered_map<PlaceDescriptor, std::size_t> slots_;
};

class Builder {
public:
    void add(const std::string& key, const PlaceDescriptor& place) {
        auto found = tallies_.find(key);
        if (found == tallies_.end()) found = tallies_.emplace(key, Tally{}).first;
        found->second.add(place);
    }

    OccurrenceIndex finish(std::size_t limit) const {
        OccurrenceIndex index;
        for (const auto& [key, tally] : tallies_) index.entries.emplace(key, tally.finish(limit));
        return index;
    }

private:
    std::unordered_map<std::string, Tally, CanonicalKeyHash, CanonicalKeyEqual> tallies_;
};

template <class Occurrence>
PlaceDescriptor placeOf(const Occurrence& occurrence) {
    return {occurrence.site, occurrence.location, occurrence.object, occurrence.previewText};
}

}  // namespace

OccurrenceIndex OccurrenceIndex::build(const PresentationInventory& inventory, std::size_t limit) {
    Builder builder;
    for (const auto& font : inventory.fonts) {
        const PlaceDescriptor place = placeOf(font);
        builder.add(font.resolvedFont ? "font:" + font.resolvedFont->rawValue : std::string("unresolved"), place);
        if (const auto* named = font.reference.namedValue()) builder.add("direct-font:" + named->rawValue, place);
    }
    for (const auto& color : inventory.colors) {
        if (const auto* rgb = color.color.rgbValue()) builder.add("direct-color:" + rgb->hexString(), placeOf(color));
    }
    for (const auto& language : inventory.languages) builder.add("lang:" + language.tag.rawValue, placeOf(language));
    return builder.finish(limit);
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
