#include "SlideCore/TextListStyle.hpp"

#include <Platform/Numbers.hpp>

namespace SlideCore {

using Platform::Field;

constexpr auto recordFields(std::type_identity<TextStyleLevel>) {
    return std::tuple{Field{"paragraph", &TextStyleLevel::paragraph}, Field{"text", &TextStyleLevel::text}};
}

JSONValue encodeJSON(const TextStyleLevel& level) {
    return FieldCoding::encodeRecord(level);
}

JSONValue encodeJSON(const TextListStyle& style) {
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "defaultStyle", style.defaultStyle);
    JSONValue levels = JSONValue::object();
    for (const auto& [level, properties] : style.levels) levels[std::to_string(level)] = encodeJSON(properties);
    json["levels"] = std::move(levels);
    return json;
}

template <>
TextStyleLevel decodeJSON<TextStyleLevel>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextStyleLevel>(json);
}

template <>
TextListStyle decodeJSON<TextListStyle>(const JSONValue& json) {
    const JSONValue& levels = Platform::JSON::member(json, "levels");
    if (!levels.is_object())
        throw DecodingError(std::string("expected an object of levels, found ") + levels.type_name());
    TextListStyle style{.defaultStyle = decodeOptionalMember<TextStyleLevel>(json, "defaultStyle")};
    for (const auto& [key, level] : levels.items()) {
        const std::optional<std::int64_t> number = Platform::parseInt64(key);
        if (!number) throw DecodingError("the level key \"" + key + "\" is not a decimal integer");
        style.levels.insert_or_assign(*number, decodeJSON<TextStyleLevel>(level));
    }
    return style;
}

}  // namespace SlideCore
