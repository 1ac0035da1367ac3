#include "PresetDefinitionsCoding.hpp"

#include <string>
#include <vector>

#include <Orvessa/PresentationModel/LayoutJSON.hpp>

namespace Orvessa::PresentationLayout {

namespace {

using PresentationModel::JSONDecodingError;
using PresentationModel::JSONValue;
using Kind = JSONDecodingError::Kind;
using Definition = DrawingPresetDefinitions::Definition;
using Path = DrawingPresetDefinitions::Definition::Path;

[[noreturn]] void throwTypeMismatch(std::string_view expected, const JSONValue& json) {
    if (json.is_null()) throw JSONDecodingError(Kind::valueNotFound, "Expected a value but found null instead.");
    throw JSONDecodingError(Kind::typeMismatch, "Expected " + std::string(expected) + " but found " +
                                                    std::string(json.type_name()) + " instead.");
}

// Runs `decode` on a member or element and names it in any error.
template <class Location, class Decode>
auto within(Location location, Decode decode) {
    try {
        return decode();
    } catch (const JSONDecodingError& error) {
        throw error.within(location);
    }
}

const JSONValue& requireObject(const JSONValue& json) {
    if (!json.is_object()) throwTypeMismatch("an object", json);
    return json;
}

// A required member's value, or nullptr for an optional member that is missing or null.
const JSONValue* member(const JSONValue& object, std::string_view key, bool required) {
    const auto found = object.find(key);
    if (found != object.end() && !found->is_null()) return &*found;
    if (!required) return nullptr;
    if (found == object.end()) {
        throw JSONDecodingError(Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\".");
    }
    throwTypeMismatch("a value", *found);
}

std::string decodeString(const JSONValue& json) {
    if (!json.is_string()) throwTypeMismatch("a string", json);
    return json.get<std::string>();
}

template <class Element, class DecodeElement>
std::vector<Element> decodeArray(const JSONValue& json, DecodeElement decodeElement) {
    if (!json.is_array()) throwTypeMismatch("an array", json);
    std::vector<Element> result;
    result.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        result.push_back(within(i, [&] { return decodeElement(json[i]); }));
    }
    return result;
}

std::vector<std::string> decodeStrings(const JSONValue& json) {
    return decodeArray<std::string>(json, decodeString);
}

std::vector<std::vector<std::string>> decodeStringLists(const JSONValue& json) {
    return decodeArray<std::vector<std::string>>(json, decodeStrings);
}

// Reads a member with `decode`: a required one must be there and not null.
template <class Decode>
auto required(const JSONValue& object, std::string_view key, Decode decode) {
    return within(key, [&] { return decode(*member(object, key, true)); });
}

template <class Decode>
auto optional(const JSONValue& object, std::string_view key, Decode decode) {
    using Value = decltype(decode(object));
    const JSONValue* value = member(object, key, false);
    return value ? std::optional<Value>(within(key, [&] { return decode(*value); })) : std::nullopt;
}

Path decodePath(const JSONValue& json) {
    requireObject(json);
    const auto number = [](const JSONValue& value) {
        if (!value.is_number()) throwTypeMismatch("a number", value);
        return value.get<double>();
    };
    const auto boolean = [](const JSONValue& value) {
        if (!value.is_boolean()) throwTypeMismatch("a boolean", value);
        return value.get<bool>();
    };
    return Path{.width = optional(json, "width", number),
                .height = optional(json, "height", number),
                .fillMode = optional(json, "fillMode", decodeString),
                .stroke = required(json, "stroke", boolean),
                .commands = required(json, "commands", decodeStringLists)};
}

Definition decodeDefinition(const JSONValue& json) {
    requireObject(json);
    return Definition{
        .adjustments = required(json, "adjustments", decodeStringLists),
        .guides = required(json, "guides", decodeStringLists),
        .rect = optional(json, "rect", decodeStrings),
        .paths = required(json, "paths", [](const JSONValue& paths) { return decodeArray<Path>(paths, decodePath); })};
}

DrawingPresetDefinitions::Shapes decodeShapes(const JSONValue& json) {
    requireObject(json);
    DrawingPresetDefinitions::Shapes shapes;
    for (const auto& [name, definition] : json.items()) {
        shapes.emplace(name, within(name, [&definition = definition] { return decodeDefinition(definition); }));
    }
    return shapes;
}

}  // namespace

PresetDefinitionsFile PresetDefinitionsFile::decode(std::string_view text) {
    const JSONValue json = PresentationModel::parseJSON(text);
    requireObject(json);
    return PresetDefinitionsFile{.sourceSHA256 = required(json, "sourceSHA256", decodeString),
                                 .shapes = required(json, "shapes", decodeShapes)};
}

}  // namespace Orvessa::PresentationLayout
