/*
 * Builds a paragraph from a single styled run, joins runs back into plain text, and maps the
 * paragraph to and from a JSON record.
 */
#include "SlideCore/Paragraph.hpp"

namespace SlideCore {

using Platform::Field;

Paragraph Paragraph::withText(CanonicalText text, ParagraphStyle style, TextStyle textStyle) {
    // The text style goes to the run; defaultTextStyle and endTextStyle are left to their own
    // initialisers.
    return Paragraph{
        .runs = {TextRun{.text = std::move(text), .style = std::move(textStyle)}},
        .style = std::move(style),
    };
}

std::string Paragraph::plainText() const {
    std::string text;
    // Runs join with nothing between them, so "ab" and "c" give "abc"; a run's field is not
    // evaluated, only its text is read.
    for (const TextRun& run : runs) text += run.text.str();
    return text;
}

constexpr auto recordFields(std::type_identity<Paragraph>) {
    return std::tuple{Field{"runs", &Paragraph::runs}, Field{"style", &Paragraph::style},
                      Field{"defaultTextStyle", &Paragraph::defaultTextStyle},
                      Field{"endTextStyle", &Paragraph::endTextStyle}};
}

JSONValue encodeJSON(const Paragraph& paragraph) {
    return FieldCoding::encodeRecord(paragraph);
}

template <>
Paragraph decodeJSON<Paragraph>(const JSONValue& json) {
    return FieldCoding::decodeRecord<Paragraph>(json);
}

}  // namespace SlideCore
