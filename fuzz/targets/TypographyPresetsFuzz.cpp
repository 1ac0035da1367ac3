// The user setting "typographyPresets": the saved bulk typography mappings. The app's
// sheet that keeps them is not built yet; this walks the stored form with the decoders
// of the three stored value types (role, script, destination) and the language tag,
// and checks that what decodes encodes and decodes the same.
#include <Platform/JSON.hpp>
#include <PresentationModel/RepairRule.hpp>
#include <Themes/ThemeJSON.hpp>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.hpp"

namespace {

using namespace PresentationModel;
using Themes::LanguageTag;

struct Cell {
    TypographyRole role;
    TypographyScript script;
    bool operator==(const Cell&) const = default;
};

struct Draft {
    std::vector<std::pair<Cell, FontDestination>> fonts;
    std::vector<std::pair<Cell, LanguageTag>> languages;
    std::optional<FontDestination> source;
    bool operator==(const Draft&) const = default;
};

using Presets = std::map<std::string, Draft>;

template <class Value>
Value decodeValue(const JSONValue& json) {
    if constexpr (std::is_same_v<Value, LanguageTag>)
        return Themes::decodeJSON<LanguageTag>(json);
    else
        return decodeJSON<Value>(json);
}

template <class Value>
std::vector<std::pair<Cell, Value>> decodeCells(const JSONValue& array) {
    // A flat array alternating cell and value, like every map with structured keys.
    if (!array.is_array() || array.size() % 2 != 0)
        throw Platform::JSON::DecodingError("expected an array alternating cells and values");
    std::vector<std::pair<Cell, Value>> pairs;
    for (std::size_t i = 0; i < array.size(); i += 2) {
        const Cell cell{decodeJSON<TypographyRole>(Platform::JSON::member(array[i], "role")),
                        decodeJSON<TypographyScript>(Platform::JSON::member(array[i], "script"))};
        pairs.emplace_back(cell, decodeValue<Value>(array[i + 1]));
    }
    return pairs;
}

template <class Value>
JSONValue encodeCells(const std::vector<std::pair<Cell, Value>>& pairs) {
    JSONValue array = JSONValue::array();
    for (const auto& [cell, value] : pairs) {
        array.push_back({{"role", encodeJSON(cell.role)}, {"script", encodeJSON(cell.script)}});
        if constexpr (std::is_same_v<Value, LanguageTag>)
            array.push_back(Themes::encodeJSON(value));
        else
            array.push_back(encodeJSON(value));
    }
    return array;
}

Presets decodePresets(const JSONValue& json) {
    if (!json.is_object()) throw Platform::JSON::DecodingError("expected an object of saved mappings");
    Presets presets;
    for (const auto& [name, draft] : json.items()) {
        const JSONValue* source = Platform::JSON::optionalMember(draft, "source");
        presets[name] = {decodeCells<FontDestination>(Platform::JSON::member(draft, "fonts")),
                         decodeCells<LanguageTag>(Platform::JSON::member(draft, "languages")),
                         source ? std::optional(decodeJSON<FontDestination>(*source)) : std::nullopt};
    }
    return presets;
}

JSONValue encodePresets(const Presets& presets) {
    JSONValue json = JSONValue::object();
    for (const auto& [name, draft] : presets) {
        JSONValue& entry =
            json[name] = {{"fonts", encodeCells(draft.fonts)}, {"languages", encodeCells(draft.languages)}};
        if (draft.source) entry["source"] = encodeJSON(*draft.source);
    }
    return json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Presets presets;
    try {
        presets = decodePresets(Platform::JSON::parse(Fuzz::text(data, size)));
    } catch (const Platform::JSON::DecodingError&) {
        return 0;
    }
    if (decodePresets(Platform::JSON::parse(encodePresets(presets).dump())) != presets) std::abort();
    return 0;
}
