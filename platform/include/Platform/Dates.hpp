#pragma once
// Moments written for people in a locale, a calendar and a time zone, through
// ICU and the CLDR data of the installed ICU.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// The calendar a locale identifier asks for, as ICU resolves it: "gregorian"
/// for "ja_JP", "japanese" for "ja_JP@calendar=japanese", "buddhist" for
/// "th_TH". Empty when ICU cannot make a calendar for it.
std::string calendarType(std::string_view localeIdentifier);

/// True when ICU knows the time-zone identifier ("Asia/Tokyo", "UTC",
/// "GMT+09:00"); ICU answers "Etc/Unknown" for any other text.
bool isKnownTimeZone(std::string_view identifier);

/// The identifier of the system's time zone as ICU detects it from the host
/// (the TZ variable, then /etc/localtime): "Asia/Tokyo", "UTC". "Etc/Unknown"
/// when the host names none ICU knows.
std::string currentTimeZoneIdentifier();

/// A moment, in seconds since 1970-01-01T00:00:00Z, written in the Gregorian
/// calendar with the locale's names and in the given time zone, either with a
/// Unicode date pattern ("MM/dd/yyyy") or, when `pattern` is absent, with the
/// locale's short date style followed by its short time style. Absent when
/// ICU refuses any of it (a non-finite moment, a malformed pattern).
std::optional<std::string> formatGregorianDate(double secondsSince1970, std::string_view localeIdentifier,
                                               std::string_view timeZoneIdentifier,
                                               std::optional<std::string_view> pattern);

}  // namespace Platform
