#include "SlideCore/TextStyle.hpp"

namespace SlideCore {

JSONValue encodeJSON(const TextStyle& style) {
    JSONValue json{{"font", encodeJSON(style.font)}};
    encodeOptionalMember(json, "bold", style.bold);
    encodeOptionalMember(json, "italic", style.italic);
    encodeOptionalMember(json, "underline", style.underline);
    encodeOptionalMember(json, "color", style.color);
    encodeOptionalMember(json, "language", style.language);
    return json;
}

template <>
TextStyle decodeJSON<TextStyle>(const JSONValue& json) {
    return TextStyle{
        .font = decodeMember<Font>(json, "font"),
        .bold = decodeOptionalMember<bool>(json, "bold"),
        .italic = decodeOptionalMember<bool>(json, "italic"),
        .underline = decodeOptionalMember<bool>(json, "underline"),
        .color = decodeOptionalMember<Color>(json, "color"),
        .language = decodeOptionalMember<CanonicalText>(json, "language"),
    };
}

}  // namespace SlideCore
