#include "Platform/Text.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/bytestream.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "ICUText.hpp"
#include "Platform/UTF8.hpp"

namespace Platform {
namespace {

using ICUText::throwOnFailure;
using ICUText::toUnicode;

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t offset = 0;
    while (offset < length) {
        if (bytes[offset] < 0x80) {
            ++offset;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string toUTF8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// A UText over valid UTF-8 whose native indexes are byte offsets.
struct UTF8Text {
    explicit UTF8Text(std::string_view utf8) {
        UErrorCode status = U_ZERO_ERROR;
        text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        throwOnFailure(status, "utext_openUTF8");
    }
    ~UTF8Text() { utext_close(text); }
    UTF8Text(const UTF8Text&) = delete;
    UTF8Text& operator=(const UTF8Text&) = delete;
    UText* text = nullptr;
};

// Break iterators are not thread-safe; each thread keeps its own.
icu::BreakIterator& characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        throwOnFailure(status, "createCharacterInstance");
        return created;
    }();
    return *iterator;
}

}  // namespace

char asciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), asciiLower);
    return result;
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isBlank(char32_t c) noexcept {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trimmingBlanks(std::string_view utf8) noexcept {
    // Leading blanks: decode forward until a code point that is no blank.
    std::size_t start = 0;
    while (start < utf8.size()) {
        const UTF8::Decoded decoded = UTF8::decodeScalar(utf8, start);
        if (!decoded.valid || !isBlank(decoded.scalar)) break;
        start += decoded.length;
    }
    // Trailing blanks: step back over continuation bytes to the start of the
    // last code point.
    std::size_t end = utf8.size();
    while (end > start) {
        std::size_t lead = end - 1;
        while (lead > start && (static_cast<unsigned char>(utf8[lead]) & 0xC0) == 0x80) --lead;
        const UTF8::Decoded decoded = UTF8::decodeScalar(utf8, lead);
        if (!decoded.valid || lead + decoded.length != end || !isBlank(decoded.scalar)) break;
        end = lead;
    }
    return utf8.substr(start, end - start);
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escape[12];
                    std::snprintf(escape, sizeof escape, "\\u{%x}",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string repairUTF8(std::string_view bytes) {
    if (isValidUTF8(bytes)) return std::string(bytes);
    return toUTF8(toUnicode(bytes));  // fromUTF8 substitutes U+FFFD
}

std::string toNFC(std::string_view utf8) {
    if (isASCII(utf8)) return std::string(utf8);
    const std::string valid = repairUTF8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    throwOnFailure(status, "getNFCInstance");
    std::string result;
    icu::StringByteSink<std::string> sink(&result, static_cast<int32_t>(valid.size()));
    nfc->normalizeUTF8(0, icu::StringPiece(valid.data(), static_cast<int32_t>(valid.size())), sink, nullptr, status);
    throwOnFailure(status, "normalizeUTF8");
    return result;
}

namespace {

bool isASCIIByte(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

// Whether the character at `index` is ASCII and followed by ASCII or nothing. An ASCII
// character never combines with the one before it, and one followed so combines with nothing
// after it either: it stands in the NFC form as it is, and what comes before it normalises
// as it would alone.
bool standsAlone(std::string_view text, std::size_t index) {
    return isASCIIByte(text[index]) && (index + 1 == text.size() || isASCIIByte(text[index + 1]));
}

// The first index below `common` where the bytes differ, else `common`. Part names share
// long prefixes ("ppt/slides/_rels/"), so eight bytes are compared at a time.
std::size_t firstDifference(std::string_view a, std::string_view b, std::size_t common) {
    std::size_t index = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; index + 8 <= common; index += 8) {
            std::uint64_t x = 0, y = 0;
            std::memcpy(&x, a.data() + index, 8);
            std::memcpy(&y, b.data() + index, 8);
            // The lowest differing bit lies in the first differing byte.
            if (x != y) return index + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
        }
    }
    while (index < common && a[index] == b[index]) ++index;
    return index;
}

// The order of the NFC forms of `a` and `b` when the bytes alone decide it; none when only
// normalising both can. UTF-8 byte order is code-point order, and package names nearly
// always are ASCII: maps keyed by them compare them thousands of times per package, and most
// comparisons end at the first difference, so only the bytes up to it are looked at.
std::optional<int> bytewiseOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    const std::size_t index = firstDifference(a, b, common);
    if (index == common) {
        // Equal bytes, or the one a prefix of the other: what the longer adds must not combine with it.
        if (a.size() == b.size()) return 0;
        const std::string_view& longer = a.size() > b.size() ? a : b;
        if (!isASCIIByte(longer[common])) return std::nullopt;
        return a.size() < b.size() ? -1 : 1;
    }
    if (!standsAlone(a, index) || !standsAlone(b, index)) return std::nullopt;
    return static_cast<unsigned char>(a[index]) < static_cast<unsigned char>(b[index]) ? -1 : 1;
}

}  // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (const std::optional<int> order = bytewiseOrder(a, b)) return *order == 0;
    return toNFC(a) == toNFC(b);
}

int canonicalCompare(std::string_view a, std::string_view b) {
    if (const std::optional<int> order = bytewiseOrder(a, b)) return *order;
    const int order = toNFC(a).compare(toNFC(b));
    return (order > 0) - (order < 0);
}

std::size_t canonicalHash(std::string_view text) {
    if (isASCII(text)) return std::hash<std::string_view>{}(text);
    return std::hash<std::string>{}(toNFC(text));
}

std::size_t graphemeCount(std::string_view utf8) {
    if (isASCII(utf8)) {
        std::size_t count = utf8.size();
        for (std::size_t i = 1; i < utf8.size(); ++i) {
            if (utf8[i - 1] == '\r' && utf8[i] == '\n') --count;  // CR LF is one cluster
        }
        return count;
    }
    const std::string valid = repairUTF8(utf8);
    UTF8Text text(valid);
    icu::BreakIterator& breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    breaks.setText(text.text, status);
    throwOnFailure(status, "BreakIterator::setText");
    std::size_t count = 0;
    breaks.first();
    while (breaks.next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t count) {
    const std::string valid = repairUTF8(utf8);
    if (count == 0) return {};
    UTF8Text text(valid);
    icu::BreakIterator& breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    breaks.setText(text.text, status);
    throwOnFailure(status, "BreakIterator::setText");
    breaks.first();
    int32_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = breaks.next();
        if (next == icu::BreakIterator::DONE) return valid;
        end = next;
    }
    return valid.substr(0, static_cast<std::size_t>(end));
}

std::string caseFold(std::string_view utf8) {
    if (isASCII(utf8)) return asciiLowercased(utf8);
    icu::UnicodeString text = toUnicode(utf8);
    text.foldCase(U_FOLD_CASE_DEFAULT);
    return toUTF8(text);
}

std::string lowercased(std::string_view utf8) {
    if (isASCII(utf8)) return asciiLowercased(utf8);
    icu::UnicodeString text = toUnicode(utf8);
    text.toLower(icu::Locale::getRoot());
    return toUTF8(text);
}

bool caseInsensitiveContains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    return caseFold(haystack).find(caseFold(needle)) != std::string::npos;
}

bool isXMLChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::optional<std::size_t> firstNonXMLChar(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int64_t>(utf8.size());
    std::int64_t offset = 0;
    while (offset < length) {
        const std::int64_t start = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0 || !isXMLChar(static_cast<char32_t>(c))) return static_cast<std::size_t>(start);
    }
    return std::nullopt;
}

bool isWhiteSpaceOnly(std::string_view utf8) {
    while (!utf8.empty()) {
        // One code point takes at most four bytes.
        const auto length = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), 4));
        std::int32_t offset = 0;
        UChar32 codePoint = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(utf8.data()), offset, length, codePoint);
        if (codePoint < 0 || !u_isUWhiteSpace(codePoint)) return false;
        utf8.remove_prefix(static_cast<std::size_t>(offset));
    }
    return true;
}

}  // namespace Platform
