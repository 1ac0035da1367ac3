/*
 * Converts text between UTF-8, UTF-16 and scalars, and answers questions about it from ICU's data:
 * where characters and lines end, which language shaping should see, which class a scalar falls
 * in. Conversions pass through scalars, so ill-formed input turns into U+FFFD instead of failing.
 * Segmentation borrows a break iterator cached per thread and wraps it in IteratorUse for one
 * call, so two uses of the same iterator must not overlap on a thread. Its positions count UTF-16
 * code units, and the views from characters() point into the caller's text.
 */
#include "UnicodeText.hpp"

#include <unicode/brkiter.h>
#include <unicode/ubrk.h>
#include <unicode/uloc.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <map>
#include <memory>
#include <set>

namespace Orvessa::PresentationRendering::UnicodeText {

std::u32string scalars(std::string_view utf8) {
    std::u32string result;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 scalar = 0;
        // The macro itself moves i past whatever it reads, ill-formed bytes included, which is why
        // the loop header has no step.
        U8_NEXT_OR_FFFD(bytes, i, length, scalar);
        result.push_back(static_cast<char32_t>(scalar));
    }
    return result;
}

std::u32string scalars(std::u16string_view utf16) {
    std::u32string result;
    auto length = static_cast<std::int32_t>(utf16.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 scalar = 0;
        // A valid surrogate pair moves i by two and gives one scalar; an unpaired surrogate gives
        // U+FFFD.
        U16_NEXT_OR_FFFD(utf16.data(), i, length, scalar);
        result.push_back(static_cast<char32_t>(scalar));
    }
    return result;
}

void appendUTF8(std::string& utf8, char32_t scalar) {
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool failed = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(scalar), failed);
    // Surrogates and values above 0x10FFFF cannot be encoded. The recursion ends after one step,
    // because U+FFFD itself always encodes.
    if (failed) return appendUTF8(utf8, U'\uFFFD');
    utf8.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

std::u16string utf16(std::string_view utf8) {
    std::u16string result;
    for (char32_t scalar : scalars(utf8)) {
        // Scalars above 0xFFFF need a surrogate pair: U+1F600 becomes D83D DE00. The narrowing
        // cast in the other branch loses nothing.
        if (scalar > 0xFFFF) {
            result.push_back(static_cast<char16_t>(U16_LEAD(scalar)));
            result.push_back(static_cast<char16_t>(U16_TRAIL(scalar)));
        } else {
            result.push_back(static_cast<char16_t>(scalar));
        }
    }
    return result;
}

std::string utf8(std::u16string_view utf16) {
    std::string result;
    for (char32_t scalar : scalars(utf16)) appendUTF8(result, scalar);
    return result;
}

namespace {

// Break iterators are made once per thread: making one costs far more than using it.
icu::BreakIterator* characterIterator() {
    // Must be declared before the iterator, whose initialiser writes to it. Both are set up once
    // per thread, so a failure is remembered and later calls return null without trying again.
    thread_local UErrorCode status = U_ZERO_ERROR;
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? iterator.get() : nullptr;
}

// Line breaking rules differ by language alone, so iterators are kept per
// language subtag, a few at a time: a text naming many languages cannot make
// the cache grow without end.
icu::BreakIterator* lineIterator(const std::optional<std::string>& language) {
    constexpr std::size_t kept = 8;
    thread_local std::map<std::string, std::unique_ptr<icu::BreakIterator>> iterators;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = language ? icu::Locale::forLanguageTag(*language, status) : icu::Locale::getRoot();
    // Only the language is kept, so "ja" and "ja-JP" share one iterator; a tag that ICU cannot
    // parse falls back to the root rules.
    std::string subtag = U_SUCCESS(status) && !tagged.isBogus() ? tagged.getLanguage() : "";
    auto found = iterators.find(subtag);
    if (found == iterators.end()) {
        // Emptying the cache destroys its iterators, so a pointer returned earlier on this thread
        // must not be used after a call with another language.
        if (iterators.size() >= kept) iterators.clear();
        // A failure left over from parsing the tag would make ICU refuse to create the iterator.
        status = U_ZERO_ERROR;
        icu::Locale locale = subtag.empty() ? icu::Locale::getRoot() : icu::Locale(subtag.c_str());
        std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createLineInstance(locale, status));
        // A failed creation is stored as null, so the language is not tried again while its entry
        // stays in the cache.
        if (U_FAILURE(status)) iterator.reset();
        found = iterators.emplace(subtag, std::move(iterator)).first;
    }
    return found->second.get();
}

// One use of a shared iterator over a text; afterwards the iterator lets go of
// the text, so it never refers to a string that is gone.
class IteratorUse {
public:
    IteratorUse(icu::BreakIterator* iterator, std::u16string_view text)
        : iterator_(iterator), string_(false, text.data(), static_cast<std::int32_t>(text.size())) {
        if (iterator_) iterator_->setText(string_);
    }
    ~IteratorUse() {
        // Static, because the iterator goes on referring to this string until its next use.
        static const icu::UnicodeString none;
        if (iterator_) iterator_->setText(none);
    }
    // The iterator refers to this object's own string_, so a copy would detach the shared iterator
    // while the other was still using it.
    IteratorUse(const IteratorUse&) = delete;
    IteratorUse& operator=(const IteratorUse&) = delete;

    explicit operator bool() const { return iterator_ != nullptr; }
    icu::BreakIterator* operator->() const { return iterator_; }

private:
    icu::BreakIterator* iterator_;
    icu::UnicodeString string_;
};

}  // namespace

std::vector<std::u16string_view> characters(std::u16string_view text) {
    std::vector<std::u16string_view> result;
    if (text.empty()) return result;
    IteratorUse iterator(characterIterator(), text);
    if (!iterator) {
        // Without ICU's data every code unit stands alone; text stays whole.
        for (std::size_t i = 0; i < text.size(); ++i) result.push_back(text.substr(i, 1));
        return result;
    }
    // Each end becomes the next start, so the slices cover the text without gaps: "e", U+0301, "x"
    // has boundaries 0, 2 and 3, giving slices of two units and one.
    std::int32_t start = iterator->first();
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        result.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    return result;
}

std::size_t characterStart(std::u16string_view text, std::size_t position) {
    if (position >= text.size()) return text.size();
    IteratorUse iterator(characterIterator(), text);
    if (!iterator) return position;
    auto offset = static_cast<std::int32_t>(position);
    // Tested first because preceding() looks strictly before the offset: in "ab", position 1 would
    // otherwise give 0.
    if (iterator->isBoundary(offset)) return position;
    std::int32_t start = iterator->preceding(offset);
    return start == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(start);
}

std::size_t characterEnd(std::u16string_view text, std::size_t position) {
    if (position >= text.size()) return text.size();
    IteratorUse iterator(characterIterator(), text);
    // One code unit counts as one character here, as in characters() without an iterator.
    if (!iterator) return position + 1;
    // following() looks strictly after the offset, so a position already on a boundary still gives
    // the end of its own character.
    std::int32_t end = iterator->following(static_cast<std::int32_t>(position));
    return end == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(end);
}

std::string lineBreakRules(const std::optional<std::string>& language) {
    icu::BreakIterator* iterator = lineIterator(language);
    if (!iterator) return "";
    UErrorCode status = U_ZERO_ERROR;
    // The actual locale is the one the rule data came from, so languages without rules of their
    // own report the same name.
    icu::Locale rules = iterator->getLocale(ULOC_ACTUAL_LOCALE, status);
    return U_SUCCESS(status) ? rules.getName() : "";
}

std::vector<LineBreak> lineBreaks(std::u16string_view text, const std::optional<std::string>& language) {
    std::vector<LineBreak> result;
    auto length = static_cast<std::int32_t>(text.size());
    if (length == 0) return result;
    IteratorUse iterator(lineIterator(language), text);
    if (!iterator) return result;
    // Starting after 0 leaves out the text's start, and the length test leaves out its end, even
    // when a line separator stands there.
    for (std::int32_t end = iterator->following(0); end != icu::BreakIterator::DONE && end < length;
         end = iterator->next()) {
        // The rule status belongs to the boundary just returned, so it must be read before next()
        // moves on.
        result.push_back({static_cast<std::size_t>(end), iterator->getRuleStatus() >= UBRK_LINE_HARD});
    }
    return result;
}

std::optional<std::string> shapingLanguage(const std::string& tag) {
    // Built once, on first use. The views stay valid because they point at ICU's own static
    // strings, in a list that ends with a null pointer.
    static const std::set<std::string_view> known = [] {
        std::set<std::string_view> languages;
        for (const char* const* language = uloc_getISOLanguages(); *language; ++language) languages.insert(*language);
        return languages;
    }();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || !known.contains(locale.getLanguage())) return std::nullopt;
    std::string language = locale.getLanguage();
    // Any other language drops its script and region: "sr-Latn-RS" becomes "sr".
    if (language != "zh") return language;
    std::string region = locale.getCountry();
    std::string script = locale.getScript();
    // The region is tried before the script: "zh-Hant-HK" gives "zh-HK", "zh-Hant" stays as it is,
    // and "zh-US" gives plain "zh".
    for (const char* chinese : {"CN", "SG", "TW", "HK", "MO"}) {
        if (region == chinese) return language + "-" + region;
    }
    if (script == "Hant" || script == "Hans") return language + "-" + script;
    return language;
}

bool isLetterOrMark(char32_t scalar) {
    auto mask = U_GET_GC_MASK(static_cast<UChar32>(scalar));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool isLetterMarkOrNumber(char32_t scalar) {
    return isLetterOrMark(scalar) || (U_GET_GC_MASK(static_cast<UChar32>(scalar)) & U_GC_N_MASK) != 0;
}

bool hasEmojiPresentation(char32_t scalar) {
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_EMOJI_PRESENTATION);
}

bool isCoverageExempt(char32_t scalar) {
    auto category = u_charType(static_cast<UChar32>(scalar));
    // Variation selectors are listed by range because Unicode classes them as nonspacing marks,
    // which the category tests do not catch.
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR || (scalar >= 0xFE00 && scalar <= 0xFE0F) ||
           (scalar >= 0xE0100 && scalar <= 0xE01EF);
}

bool isNewline(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

bool isWhitespaceOrNewline(char32_t scalar) {
    // Tab is a control character to Unicode, not a space separator, so it needs its own test.
    return scalar == U'\t' || isNewline(scalar) || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

bool isLineBreak(std::u16string_view character) {
    if (character.empty()) return false;
    // A character can hold several scalars: CR LF is one character of two, and both must be
    // newlines.
    for (char32_t scalar : scalars(character)) {
        if (!isNewline(scalar)) return false;
    }
    return true;
}

}  // namespace Orvessa::PresentationRendering::UnicodeText
