#pragma once
// The Unicode services of text preparation, over ICU: conversions between
// UTF-8, UTF-16 and scalars, the character classes the text engine tests, and
// iteration over characters (extended grapheme clusters).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvessa::PresentationRendering::UnicodeText {

/// The scalars of UTF-8 text; an ill-formed sequence reads as U+FFFD.
std::u32string scalars(std::string_view utf8);
std::u32string scalars(std::u16string_view utf16);
void appendUTF8(std::string& utf8, char32_t scalar);
std::u16string utf16(std::string_view utf8);
std::string utf8(std::u16string_view utf16);

/// The text cut into characters (extended grapheme clusters), in order.
std::vector<std::u16string_view> characters(std::u16string_view text);

/// The start of the character holding the code unit at `position`, and the
/// end of that character (where the next starts); `position` < the text's length.
std::size_t characterStart(std::u16string_view text, std::size_t position);
std::size_t characterEnd(std::u16string_view text, std::size_t position);

struct LineBreak {
    /// Where a line may end, counted from the text's start.
    std::size_t position;
    /// The line must end here (after a line separator).
    bool mandatory;
};
/// Where lines may end inside the text (its end is not listed), by ICU's rules
/// for `language` (a BCP 47 tag; the root rules without one). Languages have
/// rules of their own: Japanese lets small kana and the prolonged sound mark
/// start a line, as Office's standard rules for Japanese do, where the root
/// rules keep them from it.
std::vector<LineBreak> lineBreaks(std::u16string_view text, const std::optional<std::string>& language = {});
/// The name of the line breaking rules that `language` gets: languages with
/// one name break lines alike.
std::string lineBreakRules(const std::optional<std::string>& language);

/// The part of a BCP 47 tag that shaping needs: its ISO 639 language ("sr"),
/// Chinese with the region or script that decides its glyph forms ("zh-TW",
/// "zh-Hant"); absent when the tag names no language ICU knows. Shaping
/// engines keep every language they are given, so only these few ever reach them.
std::optional<std::string> shapingLanguage(const std::string& tag);

bool isLetterMarkOrNumber(char32_t scalar);
bool isLetterOrMark(char32_t scalar);
bool hasEmojiPresentation(char32_t scalar);
/// Control and format characters and variation selectors, which need no glyph of their own.
bool isCoverageExempt(char32_t scalar);
/// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isNewline(char32_t scalar);
/// The space separators, tab and the newlines.
bool isWhitespaceOrNewline(char32_t scalar);
/// A character all of whose scalars are newlines.
bool isLineBreak(std::u16string_view character);

}  // namespace Orvessa::PresentationRendering::UnicodeText
