// Finder-like ordering and the search fields' matching, through ICU's collator.
// Kept apart from the rest of the text calls: the collator lives in ICU's i18n
// library, which a program that never orders or searches names need not load.
#include "Platform/Text.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include "ICUText.hpp"

namespace Platform {
namespace {

using ICUText::throwOnFailure;
using ICUText::toUnicode;

std::unique_ptr<icu::RuleBasedCollator> makeCollator(UColAttributeValue strength, bool numeric) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getEnglish(), status));
    throwOnFailure(status, "Collator::createInstance");
    collator->setAttribute(UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, status);
    collator->setAttribute(UCOL_STRENGTH, strength, status);
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    throwOnFailure(status, "Collator::setAttribute");
    auto* ruleBased = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (ruleBased == nullptr) throw std::runtime_error("the collator is not rule based");
    collator.release();
    return std::unique_ptr<icu::RuleBasedCollator>(ruleBased);
}

// Secondary strength compares letters first, then accents, and never case:
// texts that differ only in case compare equal, and a stable sort keeps them in
// the order it was given. Comparing is const, so one collator serves every thread.
const icu::Collator& sortingCollator() {
    static const std::unique_ptr<icu::RuleBasedCollator> collator = makeCollator(UCOL_SECONDARY, true);
    return *collator;
}

// StringSearch changes its collator's state, so each thread keeps its own; it
// does not support numeric collation.
icu::RuleBasedCollator& searchCollator() {
    thread_local std::unique_ptr<icu::RuleBasedCollator> collator = makeCollator(UCOL_PRIMARY, false);
    return *collator;
}

}  // namespace

int localizedStandardCompare(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        sortingCollator().compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    throwOnFailure(status, "Collator::compareUTF8");
    return static_cast<int>(result);
}

bool localizedStandardContains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    if (isASCII(haystack) && isASCII(needle)) {
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                           [](char x, char y) { return asciiLower(x) == asciiLower(y); }) != haystack.end();
    }
    if (haystack.empty()) return false;
    const icu::UnicodeString pattern = toUnicode(needle);
    const icu::UnicodeString text = toUnicode(haystack);
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch search(pattern, text, &searchCollator(), nullptr, status);
    throwOnFailure(status, "StringSearch");
    const int32_t found = search.first(status);
    throwOnFailure(status, "StringSearch::first");
    return found != USEARCH_DONE;
}

}  // namespace Platform
