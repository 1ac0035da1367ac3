#pragma once
// The locales ICU knows and their names for people, from the CLDR data of the
// installed ICU. Identifiers are ICU's ("en_US", "zh_Hant_TW"); a text given
// to look up may also use "-" separators ("ja-JP").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Every locale ICU has data for, as identifiers ("en", "en_US", "zh_Hant_TW"), in ICU's order.
std::vector<std::string> availableLocaleIdentifiers();

/// The identifier of the process's default locale (from LANG and LC_* at start-up).
std::string defaultLocaleIdentifier();

/// What `displayLocale` calls the locale `identifier` ("Japanese (Japan)" for
/// "ja-JP" in "en_US"); absent when its data has no name for the locale's
/// language, rather than a made-up one.
std::optional<std::string> localeDisplayName(std::string_view identifier, std::string_view displayLocale);

}  // namespace Platform
