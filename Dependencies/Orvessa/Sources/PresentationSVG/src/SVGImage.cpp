#include "Orvessa/PresentationSVG/SVGImage.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include <Platform/BigEndian.hpp>
#include <Platform/LittleEndian.hpp>
#include <Platform/UTF8.hpp>
#include <Platform/XML.hpp>

#include "SVGReader.hpp"
#include "SVGText.hpp"

namespace Orvessa::PresentationSVG {
namespace {

constexpr std::size_t sniffedBytes = 8192;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

enum class Encoding { utf8, utf16LittleEndian, utf16BigEndian };

/// The encoding told by the first bytes: a byte-order mark, else "<" as UTF-16 in either order.
Encoding encodingOf(std::span<const std::uint8_t> bytes) {
    const auto startsWith = [&](std::uint8_t first, std::uint8_t second) {
        return bytes.size() >= 2 && bytes[0] == first && bytes[1] == second;
    };
    if (startsWith(0xFF, 0xFE)) return Encoding::utf16LittleEndian;
    if (startsWith(0xFE, 0xFF)) return Encoding::utf16BigEndian;
    if (bytes.size() >= 4 && startsWith(0x3C, 0x00)) return Encoding::utf16LittleEndian;
    if (bytes.size() >= 4 && startsWith(0x00, 0x3C)) return Encoding::utf16BigEndian;
    return Encoding::utf8;
}

/// UTF-8 from UTF-16 code units; none for an odd byte count or an unpaired surrogate.
std::optional<std::string> fromUTF16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto unit = [&](std::size_t index) -> char32_t {
        return bigEndian ? Platform::BigEndian::u16(bytes, 2 * index) : Platform::LittleEndian::u16(bytes, 2 * index);
    };
    std::string text;
    text.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t scalar = unit(i);
        if (scalar >= 0xDC00 && scalar <= 0xDFFF) return std::nullopt;
        if (scalar >= 0xD800 && scalar <= 0xDBFF) {
            if (i + 1 == units) return std::nullopt;
            const char32_t low = unit(++i);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            scalar = 0x10000 + ((scalar - 0xD800) << 10) + (low - 0xDC00);
        }
        Platform::UTF8::appendScalar(text, scalar);
    }
    return text;
}

/// The bytes as UTF-8 text. UTF-16 is never repaired; UTF-8 is repaired only
/// when `lossyUTF8` is set. A byte-order mark may remain at the start.
std::optional<std::string> decodedSource(std::span<const std::uint8_t> bytes, bool lossyUTF8) {
    const Encoding encoding = encodingOf(bytes);
    if (encoding != Encoding::utf8) return fromUTF16(bytes, encoding == Encoding::utf16BigEndian);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (Platform::UTF8::isValid(text)) return std::string(text);
    if (!lossyUTF8) return std::nullopt;
    std::string repaired;
    Platform::UTF8::appendReplacingInvalid(repaired, text);
    return repaired;
}

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameByte(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

/// "svg" at `at`, followed by white space, ">" or "/".
bool isSVGNameAt(std::string_view text, std::size_t at) {
    if (text.substr(at, 3) != "svg" || at + 3 >= text.size()) return false;
    const char32_t next = Platform::UTF8::decodeScalar(text, at + 3).scalar;
    return next == U'>' || next == U'/' || next == U'\f' || isWhiteSpaceOrLineBreak(next);
}

/// An svg start tag after the "<" at `at`: "svg" itself, or a prefix and a colon before it.
bool isSVGTagAt(std::string_view text, std::size_t at) {
    if (isSVGNameAt(text, at)) return true;
    if (at >= text.size() || !isNameStart(text[at])) return false;
    std::size_t end = at + 1;
    while (end < text.size() && isNameByte(text[end])) ++end;
    return end < text.size() && text[end] == ':' && isSVGNameAt(text, end + 1);
}

/// Whether the text holds "<!DOCTYPE" or "<!ENTITY" in any letter case
/// (the dotless i upper-cases to I as well).
bool hasDeclaration(std::string_view text) {
    for (std::size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2)) {
        for (const std::string_view word : {std::string_view("DOCTYPE"), std::string_view("ENTITY")}) {
            std::size_t offset = at + 2;
            bool matches = true;
            for (const char letter : word) {
                if (offset >= text.size()) {
                    matches = false;
                    break;
                }
                const Platform::UTF8::Decoded decoded = Platform::UTF8::decodeScalar(text, offset);
                const char32_t upper = decoded.scalar == U'\u0131'                          ? U'I'
                                       : (decoded.scalar >= U'a' && decoded.scalar <= U'z') ? decoded.scalar - 32
                                                                                            : decoded.scalar;
                if (upper != char32_t(letter)) {
                    matches = false;
                    break;
                }
                offset += decoded.length;
            }
            if (matches) return true;
        }
    }
    return false;
}

std::string_view trimmedByteOrderMarks(std::string_view text) {
    while (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    while (text.ends_with(byteOrderMark)) text.remove_suffix(byteOrderMark.size());
    return text;
}

/// The XML declaration with every encoding pseudo-attribute naming UTF-8, since
/// the parser is handed the text re-encoded as UTF-8.
std::string withUTF8Declaration(std::string_view text) {
    const std::size_t declarationEnd = text.find("?>");
    if (!text.starts_with("<?xml") || declarationEnd == std::string_view::npos) return std::string(text);
    const std::string_view declaration = text.substr(0, declarationEnd + 2);
    std::string rewritten;
    std::size_t copied = 0;
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        std::size_t cursor = at + 8;
        while (cursor < declaration.size() && isSpace(declaration[cursor])) ++cursor;
        if (cursor >= declaration.size() || declaration[cursor] != '=') continue;
        ++cursor;
        while (cursor < declaration.size() && isSpace(declaration[cursor])) ++cursor;
        if (cursor >= declaration.size() || (declaration[cursor] != '"' && declaration[cursor] != '\'')) continue;
        const std::size_t close = declaration.find_first_of("\"'", cursor + 1);
        if (close == std::string_view::npos) continue;
        rewritten.append(declaration.substr(copied, at - copied));
        rewritten.append("encoding=\"UTF-8\"");
        copied = close + 1;
        at = close;
    }
    rewritten.append(declaration.substr(copied));
    rewritten.append(text.substr(declaration.size()));
    return rewritten;
}

/// The first bytes to sniff. A cut through a UTF-16 surrogate pair leaves its
/// first half out, so a valid document never fails to decode at the cut.
std::span<const std::uint8_t> sniffedPrefix(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= sniffedBytes) return bytes;
    std::span<const std::uint8_t> prefix = bytes.first(sniffedBytes);
    const Encoding encoding = encodingOf(prefix);
    if (encoding == Encoding::utf8) return prefix;
    const std::uint8_t highByte = encoding == Encoding::utf16BigEndian ? prefix[sniffedBytes - 2] : prefix.back();
    return highByte >= 0xD8 && highByte <= 0xDB ? prefix.first(sniffedBytes - 2) : prefix;
}

}  // namespace

bool SVGImage::isSVG(std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> text = decodedSource(sniffedPrefix(bytes), true);
    if (!text) return false;
    for (std::size_t at = text->find('<'); at != std::string::npos; at = text->find('<', at + 1)) {
        if (isSVGTagAt(*text, at + 1)) return true;
    }
    return false;
}

SVGImage SVGImage::parse(std::span<const std::uint8_t> bytes, const SVGParseOptions& options) {
    if (options.maxBytes <= 0 || options.maxElements <= 0 || options.maxDepth <= 0 || options.maxCommands <= 0 ||
        bytes.size() > static_cast<std::uint64_t>(options.maxBytes)) {
        throw SVGImageError::limitExceeded("入力サイズまたは上限設定");
    }
    const std::optional<std::string> source = decodedSource(bytes, false);
    if (!source) throw SVGImageError::invalidXML();
    if (hasDeclaration(*source)) throw SVGImageError::forbiddenDeclaration();
    SVGReader reader(options);
    const std::string text = withUTF8Declaration(trimmedByteOrderMarks(*source));
    Platform::XMLParseOptions xmlOptions;
    xmlOptions.processNamespaces = true;
    // The reader counts depth itself; the parser's own bound only has to lie beyond it.
    xmlOptions.maxDepth = static_cast<std::size_t>(
        std::min<std::int64_t>(options.maxDepth, std::numeric_limits<std::int32_t>::max()) + 1);
    try {
        Platform::parseXML(text, reader, xmlOptions);
    } catch (const Platform::XMLParseError&) {
        throw SVGImageError::invalidXML();
    }
    return std::move(reader).image();
}

}  // namespace Orvessa::PresentationSVG
