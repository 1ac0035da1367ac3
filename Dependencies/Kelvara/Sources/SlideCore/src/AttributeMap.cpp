/*
 * Holds attributes as one flat vector sorted by key, with no key twice. Both ways of building the
 * map here sort first, so that equal keys become neighbours, and differ in what they do with a
 * repeat. The edits touch a single entry and keep the order, so no later sort is needed.
 */
#include "SlideCore/AttributeMap.hpp"

#include <stdexcept>

namespace SlideCore {
namespace {

bool keyLess(const AttributeMap::Entry& a, const AttributeMap::Entry& b) {
    return a.first < b.first;
}

bool sameKey(const AttributeMap::Entry& a, const AttributeMap::Entry& b) {
    return a.first == b.first;
}

}  // namespace

AttributeMap::AttributeMap(std::initializer_list<Entry> entries) : entries_(entries) {
    // A stable sort keeps the entries of one key in the order given, so unique keeps the first.
    std::stable_sort(entries_.begin(), entries_.end(), keyLess);
    // std::unique compares neighbours only, so it relies on the sort above: {b=1, a=2, b=3} sorts
    // to a=2, b=1, b=3 and ends as a=2, b=1.
    entries_.erase(std::unique(entries_.begin(), entries_.end(), sameKey), entries_.end());
}

// Refuses a repeated key with nullopt instead of choosing a value. A plain sort is enough, since
// the order among equal keys does not matter when they are rejected.
std::optional<AttributeMap> AttributeMap::ofDistinctKeys(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), keyLess);
    if (std::adjacent_find(entries.begin(), entries.end(), sameKey) != entries.end()) return std::nullopt;
    AttributeMap map;
    map.entries_ = std::move(entries);
    return map;
}

const std::string& AttributeMap::at(std::string_view key) const {
    const const_iterator found = find(key);
    if (found == end()) throw std::out_of_range("AttributeMap::at: no such key");
    return found->second;
}

void AttributeMap::insert_or_assign(std::string key, std::string value) {
    // The lower bound is both where an existing key would be and where a new one must go to keep
    // the order: "b" put into {a, c} lands at index 1.
    const auto position = entries_.begin() + (lowerBound(key) - begin());
    if (position != entries_.end() && position->first == key) {
        position->second = std::move(value);
    } else {
        entries_.emplace(position, std::move(key), std::move(value));
    }
}

AttributeMap::size_type AttributeMap::erase(std::string_view key) {
    const const_iterator found = find(key);
    if (found == end()) return 0;
    entries_.erase(found);
    return 1;
}

}  // namespace SlideCore
