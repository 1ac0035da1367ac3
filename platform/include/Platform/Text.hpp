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

/// Finder-like order: numbers compare by value, case and accents matter only
/// when nothing else differs. Negative, zero or positive.
int localizedStandardCompare(std::string_view a, std::string_view b);

/// True when `needle` occurs in `haystack` ignoring case and accents
/// (the search fields' rule). An empty needle matches everything.
bool localizedStandardContains(std::string_view haystack, std::string_view needle);

/// True when the text holds nothing but Unicode white space and line breaks
/// (U+3000 and U+00A0 included), or nothing at all. Invalid UTF-8 is not white space.
bool isBlank(std::string_view utf8);

/// True for a code point that XML 1.0 allows in a document.
bool isXMLChar(char32_t codePoint);

/// Byte offset of the first code point XML 1.0 forbids, if any (invalid UTF-8
/// counts as forbidden).
std::optional<std::size_t> firstNonXMLChar(std::string_view utf8);

}  // namespace Platform
