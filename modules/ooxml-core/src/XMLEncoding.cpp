/*
 * Recognises XML stored as UTF-16 and rewrites it as UTF-8, so that later code can work on single
 * bytes. Both public functions depend on one look at the leading bytes, which yields the byte
 * order and the offset of the first character. Conversion then decodes unit by unit, throws
 * malformedXML at the first bad one, and finally corrects the encoding named in the XML
 * declaration. Input not recognised as UTF-16 comes back as an unchanged copy.
 */
#include <OOXMLCore/OOXMLError.hpp>
#include <OOXMLCore/XMLEncoding.hpp>
#include <Platform/BigEndian.hpp>
#include <Platform/LittleEndian.hpp>
#include <Platform/UTF8.hpp>

#include <optional>
#include <string_view>

namespace OOXMLCore::XMLEncoding {

namespace {

enum class ByteOrder { little, big };

struct Layout {
    ByteOrder order;
    std::size_t start;  // the first byte after the byte order mark
};

// Without a byte order mark, only text that opens with "<?" is recognised: 3C 00 3F 00 is
// little-endian, 00 3C 00 3F big-endian.
std::optional<Layout> layoutOf(std::span<const std::uint8_t> bytes) noexcept {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return Layout{ByteOrder::little, 2};
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return Layout{ByteOrder::big, 2};
    if (bytes.size() >= 4 && bytes[0] == '<' && bytes[1] == 0 && bytes[2] == '?' && bytes[3] == 0)
        return Layout{ByteOrder::little, 0};
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == '<' && bytes[2] == 0 && bytes[3] == '?')
        return Layout{ByteOrder::big, 0};
    return std::nullopt;
}

// Sets the value of the declaration's encoding pseudo-attribute to UTF-8, quote kept.
void relabelDeclaration(std::string& text) {
    if (!text.starts_with("<?xml")) return;
    const auto end = text.find("?>");
    if (end == std::string::npos) return;
    auto at = text.find("encoding", 5);
    if (at == std::string::npos || at > end) return;
    at += 8;
    while (at < end && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= end || text[at] != '=') return;
    ++at;
    while (at < end && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= end || (text[at] != '"' && text[at] != '\'')) return;
    const auto close = text.find(text[at], at + 1);
    // A quote found beyond "?>" belongs to later content, so the text is left as it is.
    if (close == std::string::npos || close > end) return;
    text.replace(at + 1, close - at - 1, "UTF-8");
}

}  // namespace

bool isUTF16(std::span<const std::uint8_t> bytes) noexcept {
    return layoutOf(bytes).has_value();
}

std::vector<std::uint8_t> utf8FromUTF16(std::span<const std::uint8_t> bytes, const std::string& part) {
    const auto layout = layoutOf(bytes);
    if (!layout) return {bytes.begin(), bytes.end()};
    auto invalidAt = [&](std::size_t offset) {
        return OOXMLError::malformedXML(part, "invalid UTF-16 at byte " + std::to_string(offset));
    };
    // Every unit takes two bytes, so an odd remainder means a cut unit. Past this check unitAt has
    // both bytes at each offset the loop visits.
    if ((bytes.size() - layout->start) % 2 != 0) throw invalidAt(bytes.size() - 1);
    auto unitAt = [&](std::size_t offset) -> char32_t {
        return layout->order == ByteOrder::little ? Platform::LittleEndian::u16(bytes, offset)
                                                  : Platform::BigEndian::u16(bytes, offset);
    };
    std::string text;
    text.reserve(bytes.size() - layout->start);
    for (std::size_t offset = layout->start; offset < bytes.size(); offset += 2) {
        char32_t unit = unitAt(offset);
        // A low surrogate is valid only as the second half of a pair, which the branch below
        // consumes.
        if (unit >= 0xDC00 && unit <= 0xDFFF) throw invalidAt(offset);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (offset + 2 >= bytes.size()) throw invalidAt(offset);
            const char32_t low = unitAt(offset + 2);
            if (low < 0xDC00 || low > 0xDFFF) throw invalidAt(offset);
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            offset += 2;
        }
        Platform::UTF8::appendScalar(text, unit);
    }
    relabelDeclaration(text);
    return {text.begin(), text.end()};
}

}  // namespace OOXMLCore::XMLEncoding
