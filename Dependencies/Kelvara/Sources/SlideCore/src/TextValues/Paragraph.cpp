#include "SlideCore/Paragraph.hpp"

namespace SlideCore {

Paragraph Paragraph::withText(CanonicalText text, ParagraphStyle style, TextStyle textStyle) {
    return Paragraph{
        .runs = {TextRun{.text = std::move(text), .style = std::move(textStyle)}},
        .style = std::move(style),
    };
}

std::string Paragraph::plainText() const {
    std::string text;
    for (const TextRun& run : runs) text += run.text.str();
    return text;
}

JSONValue encodeJSON(const Paragraph& paragraph) {
    return JSONValue{
        {"runs", encodeJSON(paragraph.runs)},
        {"style", encodeJSON(paragraph.style)},
        {"defaultTextStyle", encodeJSON(paragraph.defaultTextStyle)},
        {"endTextStyle", encodeJSON(paragraph.endTextStyle)},
    };
}

template <>
Paragraph decodeJSON<Paragraph>(const JSONValue& json) {
    return Paragraph{
        .runs = decodeMember<std::vector<TextRun>>(json, "runs"),
        .style = decodeMember<ParagraphStyle>(json, "style"),
        .defaultTextStyle = decodeMember<TextStyle>(json, "defaultTextStyle"),
        .endTextStyle = decodeMember<TextStyle>(json, "endTextStyle"),
    };
}

}  // namespace SlideCore
