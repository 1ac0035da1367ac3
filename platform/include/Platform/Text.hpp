#pragma once
// UTF-8 text services: canonical equivalence, graphemes, case folding and the
// locale-aware comparisons the app shows lists in. Built on ICU.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// The NFC form of a UTF-8 text (ASCII passes through unchanged without ICU).
/// Invalid UTF-8 sequences become U+FFFD first.
std::string toNFC(std::string_view utf8);

/// True when both texts are equal under canonical equivalence.
bool canonicallyEqual(std::string_view a, std::string_view b);

/// Three-way code-point order of the NFC forms (negative, zero, positive).
int canonicalCompare(std::string_view a, std::string_view b);

/// A hash consistent with canonicallyEqual.
std::size_t canonicalHash(std::string_view text);

/// Decodes bytes as UTF-8, replacing every invalid sequence with U+FFFD.
std::string repairUTF8(std::string_view bytes);

/// Number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view utf8);

/// The first `count` user-perceived characters of a text.
std::string graphemePrefix(std::string_view utf8, std::size_t count);

/// Unicode default case folding.
std::string caseFold(std::string_view utf8);

/// The full Unicode lower-case mapping in the root locale ("İ" becomes "i"
/// followed by a combining dot above).
std::string lowercased(std::string_view utf8);

/// Finder-like order: numbers compare by value, case never matters (texts that
/// differ only in case are equal, so a stable sort keeps their order), accents
/// only when nothing else differs. Negative, zero or positive.
int localizedStandardCompare(std::string_view a, std::string_view b);

/// True when `needle` occurs in `haystack` ignoring case and accents
/// (the search fields' rule). An empty needle matches everything.
bool localizedStandardContains(std::string_view haystack, std::string_view needle);

/// True when the case-folded `needle` occurs in the case-folded `haystack`
/// (accents still count). An empty needle matches everything.
bool caseInsensitiveContains(std::string_view haystack, std::string_view needle);

/// True for the tab and the Unicode space separators (general category Zs:
/// U+0020, U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000). Line
/// breaks are not blanks.
bool isBlank(char32_t codePoint) noexcept;

/// The text without the blanks at either end (a view into `utf8`).
std::string_view trimmingBlanks(std::string_view utf8) noexcept;

/// Whether every byte is ASCII: the fast paths of text that needs no Unicode tables.
inline bool isASCII(std::string_view text) noexcept {
    // No early exit: the loop vectorises, and this runs for every name compared.
    unsigned char bits = 0;
    for (const char c : text) bits |= static_cast<unsigned char>(c);
    return bits < 0x80;
}

/// ASCII letters lower-cased; every other byte unchanged.
char asciiLower(char c) noexcept;
std::string asciiLowercased(std::string_view text);

/// Equal when lower-casing ASCII letters makes them equal; other bytes compare exactly.
bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) noexcept;

/// The text in double quotes with backslash escapes (\", \\, \n, \r, \t, \0,
/// \u{hex} for other control characters), so that a payload holding quotes or
/// line breaks stays readable and unambiguous in a message.
std::string quoted(std::string_view text);
/// True when the text holds nothing but Unicode white space and line breaks
/// (U+3000 and U+00A0 included), or nothing at all. Invalid UTF-8 is not white space.
bool isWhiteSpaceOnly(std::string_view utf8);

/// True for a code point that XML 1.0 allows in a document.
bool isXMLChar(char32_t codePoint);

/// Byte offset of the first code point XML 1.0 forbids, if any (invalid UTF-8
/// counts as forbidden).
std::optional<std::size_t> firstNonXMLChar(std::string_view utf8);

}  // namespace Platform
