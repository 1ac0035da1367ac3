#pragma once
// The attributes of one element: text values by text key, kept sorted by key
// in one contiguous block. Elements carry a handful of attributes at most, so
// one allocation per element and a short search over adjacent entries cost far
// less than a tree node per entry. It offers the part of std::map's interface
// the engine uses, with the same meaning, and iterates in key order, so markup
// written from it is the same.
//
// Unlike std::map, inserting or erasing an entry moves the others: it
// invalidates every iterator and reference into the map.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SlideCore {

class AttributeMap {
public:
    using Entry = std::pair<std::string, std::string>;
    using value_type = Entry;
    using size_type = std::size_t;
    /// Entries are read-only in place: changing a key would break the order.
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = const_iterator;

    AttributeMap() = default;
    /// As for std::map, the first entry given for a key wins.
    AttributeMap(std::initializer_list<Entry> entries);

    /// The entries given in any order, sorted once; none when two share a key.
    static std::optional<AttributeMap> ofDistinctKeys(std::vector<Entry> entries);

    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    size_type size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }

    /// The entry of the key, or end().
    const_iterator find(std::string_view key) const noexcept {
        const const_iterator found = lowerBound(key);
        return found != end() && found->first == key ? found : end();
    }
    bool contains(std::string_view key) const noexcept { return find(key) != end(); }
    /// The value of the key. Throws std::out_of_range when there is none.
    const std::string& at(std::string_view key) const;

    /// Stores the value under the key, replacing any value it had.
    void insert_or_assign(std::string key, std::string value);
    /// Removes the key's entry, if any; returns the number of entries removed.
    size_type erase(std::string_view key);

    bool operator==(const AttributeMap&) const = default;

private:
    const_iterator lowerBound(std::string_view key) const noexcept {
        return std::lower_bound(begin(), end(), key,
                                [](const Entry& entry, std::string_view sought) { return entry.first < sought; });
    }

    std::vector<Entry> entries_;
};

}  // namespace SlideCore
