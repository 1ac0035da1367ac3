/*
 * Answers through ICU which locales it has data for, which one is the default, and what one locale
 * is called in the language of another. Both arguments of a name lookup go through the same
 * parsing, so either may be a language tag or an ICU identifier. The names come from a per-thread
 * ICU object, rebuilt when the display locale differs from the one before.
 */
#include "Platform/Locales.hpp"

#include <algorithm>
#include <memory>

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/udisplaycontext.h>
#include <unicode/unistr.h>

namespace Platform {
namespace {

// A language tag ("ja-JP", "x-none") when it is one, else an ICU identifier.
icu::Locale localeOf(std::string_view identifier) {
    const std::string text(identifier);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = icu::Locale::forLanguageTag(text, status);
    if (U_SUCCESS(status) && !tagged.isBogus()) return tagged;
    // Text refused as a tag may mix both forms: "zh-Hant_TW" becomes "zh_Hant_TW" here.
    std::string underscored = text;
    std::replace(underscored.begin(), underscored.end(), '-', '_');
    return icu::Locale::createFromName(underscored.c_str());
}

// The names of one display locale, kept per thread for the next call: a chooser asks for hundreds in a row.
const icu::LocaleDisplayNames* displayNames(std::string_view displayLocale) {
    thread_local std::string cachedLocale;
    thread_local std::unique_ptr<icu::LocaleDisplayNames> cached;
    if (!cached || cachedLocale != displayLocale) {
        // Without a substitute, ICU gives a bogus name instead of the bare code, which the lookup
        // turns into nullopt.
        UDisplayContext contexts[] = {UDISPCTX_NO_SUBSTITUTE};
        cached.reset(icu::LocaleDisplayNames::createInstance(localeOf(displayLocale), contexts, 1));
        cachedLocale = std::string(displayLocale);
    }
    // Still owned by the cache: a later call on this thread with another display locale destroys
    // it.
    return cached.get();
}

}  // namespace

std::vector<std::string> availableLocaleIdentifiers() {
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    std::vector<std::string> identifiers;
    identifiers.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) identifiers.emplace_back(locales[i].getName());
    return identifiers;
}

std::string defaultLocaleIdentifier() {
    return icu::Locale::getDefault().getName();
}

std::optional<std::string> localeDisplayName(std::string_view identifier, std::string_view displayLocale) {
    const icu::Locale locale = localeOf(identifier);
    // "und-US" has a region but no language, so it gets no name.
    if (locale.isBogus() || std::string_view(locale.getLanguage()).empty()) return std::nullopt;
    const icu::LocaleDisplayNames* names = displayNames(displayLocale);
    if (!names) return std::nullopt;
    icu::UnicodeString name;
    names->localeDisplayName(locale, name);
    if (name.isBogus() || name.isEmpty()) return std::nullopt;
    std::string utf8;
    name.toUTF8String(utf8);
    return utf8;
}

}  // namespace Platform
