/*
 * Converts a stored JSON object of named typography drafts to a `TypographyPresets` and back.
 * Decoding sorts each member into `mappings` or `unreadable`, and encoding writes both, so one
 * member that fails to decode costs neither the others nor its own raw value.
 */
#include <Tavolin/repair/TypographyPresets.hpp>

namespace JSON = Platform::JSON;

namespace Tavolin {

TypographyPresets TypographyPresets::decode(std::string_view stored) {
    TypographyPresets presets;
    if (stored.empty()) return presets;
    JSON::Value json;
    try {
        json = JSON::parse(stored);
    } catch (const JSON::DecodingError&) {
    }
    // Text that fails to parse leaves `json` default-constructed and is kept whole here, as is
    // valid JSON of another type, such as `[1]`.
    if (!json.is_object()) {
        presets.unreadableValue = std::string(stored);
        return presets;
    }
    for (auto& [name, member] : json.items()) {
        try {
            presets.mappings.emplace(name, PresentationModel::decodeJSON<TypographyDraft>(member));
        } catch (const JSON::DecodingError&) {
            presets.unreadable.emplace(name, std::move(member));
        } catch (const JSON::Value::exception&) {
            presets.unreadable.emplace(name, std::move(member));
        }
    }
    return presets;
}

std::optional<std::string> TypographyPresets::encode() const {
    JSON::Value json = JSON::Value::object();
    for (const auto& [name, member] : unreadable) json[name] = member;
    // Written second, so the decoded draft wins if a name is in both maps.
    for (const auto& [name, draft] : mappings) json[name] = encodeJSON(draft);
    try {
        return json.dump();
    } catch (const JSON::Value::exception&) {
        return std::nullopt;
    }
}

void TypographyPresets::save(const std::string& name, const TypographyDraft& draft) {
    unreadable.erase(name);
    mappings.insert_or_assign(name, draft);
}

std::vector<std::string> TypographyPresets::unreadableNames() const {
    std::vector<std::string> names;
    for (const auto& entry : unreadable) names.push_back(entry.first);
    return names;
}

}  // namespace Tavolin
