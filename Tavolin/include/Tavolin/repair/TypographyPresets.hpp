#pragma once
// The saved mappings of the bulk typography sheet, as stored in the user
// setting "typographyPresets": one JSON object whose members are the mappings,
// named exactly as typed, each a TypographyDraft in its encoded form.
//
// A stored value is read member by member, so one unreadable mapping hides
// no other: it is kept as it was stored and written back by every save. A
// stored value that is not a JSON object at all is kept whole, for the store
// to set aside before it writes a new one.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/JSON.hpp>
#include <Tavolin/repair/TypographyDraft.hpp>

namespace Tavolin {

struct TypographyPresets {
    /// The readable mappings by name, in plain byte order of the names.
    std::map<std::string, TypographyDraft> mappings;
    /// Members that did not decode, by name, as they were stored.
    std::map<std::string, Platform::JSON::Value> unreadable;
    /// The whole stored text when it is not a JSON object.
    std::optional<std::string> unreadableValue;

    /// Empty text (nothing stored) is an empty collection; anything else that
    /// is not a JSON object ends up whole in unreadableValue. Never throws.
    static TypographyPresets decode(std::string_view stored);

    /// The JSON text of the readable and the unreadable members (a saved
    /// mapping replaces an unreadable one of its name); unreadableValue is not
    /// part of it. Absent when the text cannot be written (a name that is not
    /// UTF-8).
    std::optional<std::string> encode() const;

    /// Stores `draft` under `name`, replacing whatever the name held.
    void save(const std::string& name, const TypographyDraft& draft);

    /// The names of the unreadable members, in byte order.
    std::vector<std::string> unreadableNames() const;

    bool operator==(const TypographyPresets&) const = default;
};

}  // namespace Tavolin
