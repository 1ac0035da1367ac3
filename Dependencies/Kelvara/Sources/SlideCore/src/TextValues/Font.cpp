#include "SlideCore/Font.hpp"

namespace SlideCore {

JSONValue encodeJSON(const Font& font) {
    JSONValue families = JSONValue::object();
    for (const auto& [script, typeface] : font.supplementalFamilies) families[script.str()] = encodeJSON(typeface);
    JSONValue json = JSONValue::object();
    encodeOptionalMember(json, "family", font.family);
    encodeOptionalMember(json, "size", font.size);
    encodeOptionalMember(json, "eastAsianFamily", font.eastAsianFamily);
    encodeOptionalMember(json, "complexScriptFamily", font.complexScriptFamily);
    json["supplementalFamilies"] = std::move(families);
    return json;
}

template <>
Font decodeJSON<Font>(const JSONValue& json) {
    const JSONValue& families = Platform::JSON::member(json, "supplementalFamilies");
    if (!families.is_object()) {
        throw DecodingError(std::string("expected an object of typefaces, found ") + families.type_name());
    }
    Font font{
        .family = decodeOptionalMember<CanonicalText>(json, "family"),
        .size = decodeOptionalMember<double>(json, "size"),
        .eastAsianFamily = decodeOptionalMember<CanonicalText>(json, "eastAsianFamily"),
        .complexScriptFamily = decodeOptionalMember<CanonicalText>(json, "complexScriptFamily"),
    };
    for (const auto& [script, typeface] : families.items()) {
        font.supplementalFamilies.insert_or_assign(CanonicalText(script), decodeJSON<CanonicalText>(typeface));
    }
    return font;
}

}  // namespace SlideCore
