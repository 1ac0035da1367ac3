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

// A forward-only walk over JSON text that only finds where values start and
// end; every step reports failure instead of guessing.
class JSONScanner {
public:
    explicit JSONScanner(std::string_view text) : text_(text) {}

    std::size_t position() const { return position_; }

    bool consume(char expected) {
        skipSpace();
        if (position_ >= text_.size() || text_[position_] != expected) return false;
        ++position_;
        return true;
    }

    bool atEnd() {
        skipSpace();
        return position_ == text_.size();
    }

    /// A string without escapes; its content.
    std::optional<std::string_view> plainString() {
        if (!consume('"')) return std::nullopt;
        const std::size_t end = text_.find_first_of("\\\"", position_);
        if (end == std::string_view::npos || text_[end] != '"') return std::nullopt;
        const std::string_view content = text_.substr(position_, end - position_);
        position_ = end + 1;
        return content;
    }

    /// Where the next value lies, once stepped over.
    std::optional<PresetDefinitionsIndex::Span> valueSpan() {
        skipSpace();
        const std::size_t start = position_;
        if (!skipValue()) return std::nullopt;
        return PresetDefinitionsIndex::Span{start, position_ - start};
    }

    /// Steps over one value of any kind, nested ones counted rather than recursed into.
    bool skipValue() {
        skipSpace();
        std::size_t depth = 0;
        do {
            if (position_ >= text_.size()) return false;
            const char c = text_[position_];
            if (c == '"') {
                if (!skipString()) return false;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++position_;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return false;
                --depth;
                ++position_;
            } else if (depth > 0 && (c == ',' || c == ':' || isSpace(c))) {
                ++position_;
            } else {
                const std::size_t end = text_.find_first_of(",:{}[]\" \t\r\n", position_);
                if (end == position_) return false;
                position_ = end == std::string_view::npos ? text_.size() : end;
            }
        } while (depth > 0);
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSpace() {
        while (position_ < text_.size() && isSpace(text_[position_])) ++position_;
    }

    bool skipString() {
        ++position_;
        while (true) {
            const std::size_t stop = text_.find_first_of("\\\"", position_);
            if (stop == std::string_view::npos) return false;
            if (text_[stop] == '"') {
                position_ = stop + 1;
                return true;
            }
            position_ = stop + 2;  // the escaped character, whatever it is
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// The members of an object, each handed to `visit(name, scanner)`, which
// reads the value; false as soon as anything is out of shape.
template <class Visit>
bool scanObject(JSONScanner& scanner, Visit visit) {
    if (!scanner.consume('{')) return false;
    if (scanner.consume('}')) return true;
    do {
        const std::optional<std::string_view> name = scanner.plainString();
        if (!name || !scanner.consume(':') || !visit(*name, scanner)) return false;
    } while (scanner.consume(','));
    return scanner.consume('}');
}

}  // namespace

std::optional<PresetDefinitionsIndex> PresetDefinitionsIndex::scan(std::string_view text) {
    PresetDefinitionsIndex index;
    bool sawEdition = false;
    bool sawShapes = false;
    JSONScanner scanner(text);
    const bool scanned = scanObject(scanner, [&](std::string_view name, JSONScanner& value) {
        if (name == "sourceSHA256") {
            const std::optional<std::string_view> digest = value.plainString();
            if (!digest) return false;
            index.sourceSHA256 = *digest;
            sawEdition = true;
            return true;
        }
        if (name != "shapes") return value.skipValue();
        sawShapes = true;
        index.spans.clear();
        return scanObject(value, [&](std::string_view preset, JSONScanner& definition) {
            const std::optional<Span> span = definition.valueSpan();
            if (span) index.spans.insert_or_assign(std::string(preset), *span);
            return span.has_value();
        });
    });
    if (!scanned || !scanner.atEnd() || !sawEdition || !sawShapes) return std::nullopt;
    return index;
}

Definition decodePresetDefinition(std::string_view text) {
    return decodeDefinition(PresentationModel::parseJSON(text));
}

PresetDefinitionsFile PresetDefinitionsFile::decode(std::string_view text) {
    const JSONValue json = PresentationModel::parseJSON(text);
    requireObject(json);
    return PresetDefinitionsFile{.sourceSHA256 = required(json, "sourceSHA256", decodeString),
                                 .shapes = required(json, "shapes", decodeShapes)};
}

}  // namespace Orvessa::PresentationLayout
