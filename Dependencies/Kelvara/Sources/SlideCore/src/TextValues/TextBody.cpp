/*
 * Splits plain text into one paragraph per line, joins paragraphs back with line feeds, and maps
 * the body to and from JSON.
 */
#include "SlideCore/TextBody.hpp"

namespace SlideCore {

using Platform::Field;

TextBody TextBody::fromPlainText(std::string_view text, const TextStyle& style, std::optional<TextAlignment> alignment,
                                 std::optional<Insets> insets, std::optional<VerticalAlignment> verticalAlignment) {
    TextBody body{.insets = insets, .verticalAlignment = verticalAlignment};
    const ParagraphStyle paragraphStyle{.alignment = alignment};
    // n line feeds give n + 1 lines; only the line feed separates.
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineFeed = text.find('\n', lineStart);
        // On the last line lineFeed is npos; the length is then at least as large as what is left,
        // and substr stops at the end.
        const std::string_view line = text.substr(lineStart, lineFeed - lineStart);
        // Each paragraph gets its own copy of both styles.
        body.paragraphs.push_back(Paragraph::withText(CanonicalText(line), paragraphStyle, style));
        if (lineFeed == std::string_view::npos) break;
        // May equal text.size() after a closing line feed, which substr accepts as an empty line:
        // "a\n" gives "a" and "", and empty text gives one empty paragraph.
        lineStart = lineFeed + 1;
    }
    return body;
}

std::string TextBody::plainText() const {
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // The line feed goes before every paragraph but the first, so none trails.
        if (i > 0) text += '\n';
        text += paragraphs[i].plainText();
    }
    return text;
}

constexpr auto recordFields(std::type_identity<TextBody>) {
    return std::tuple{Field{"paragraphs", &TextBody::paragraphs}, Field{"insets", &TextBody::insets},
                      Field{"verticalAlignment", &TextBody::verticalAlignment}, Field{"wrap", &TextBody::wrap},
                      Field{"listStyle", &TextBody::listStyle}};
}

JSONValue encodeJSON(const TextBody& body) {
    return FieldCoding::encodeRecord(body);
}

template <>
TextBody decodeJSON<TextBody>(const JSONValue& json) {
    return FieldCoding::decodeRecord<TextBody>(json);
}

}  // namespace SlideCore
