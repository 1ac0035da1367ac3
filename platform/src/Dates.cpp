#include "Platform/Dates.hpp"

#include <cmath>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace Platform {
namespace {

icu::Locale makeLocale(std::string_view identifier) {
    return icu::Locale(std::string(identifier).c_str());
}

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

// ICU answers an identifier it does not know with a zone of this id.
const icu::UnicodeString unknownZoneID = icu::UnicodeString(u"Etc/Unknown");

}  // namespace

std::string calendarType(std::string_view localeIdentifier) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(makeLocale(localeIdentifier), status));
    if (U_FAILURE(status) || !calendar) return {};
    return calendar->getType();
}

bool isKnownTimeZone(std::string_view identifier) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicode(identifier)));
    icu::UnicodeString id;
    return zone && zone->getID(id) != unknownZoneID;
}

std::string currentTimeZoneIdentifier() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id = unknownZoneID;
    if (zone) zone->getID(id);
    std::string text;
    return id.toUTF8String(text);
}

std::optional<std::string> formatGregorianDate(double secondsSince1970, std::string_view localeIdentifier,
                                               std::string_view timeZoneIdentifier,
                                               std::optional<std::string_view> pattern) {
    if (!std::isfinite(secondsSince1970)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = makeLocale(localeIdentifier);
    std::unique_ptr<icu::DateFormat> formatter;
    if (pattern) {
        formatter = std::make_unique<icu::SimpleDateFormat>(unicode(*pattern), locale, status);
    } else {
        formatter.reset(
            icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, locale));
    }
    if (U_FAILURE(status) || !formatter) return std::nullopt;

    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(unicode(timeZoneIdentifier)),
                                                             locale, status);
    if (U_FAILURE(status)) return std::nullopt;
    formatter->adoptCalendar(calendar.release());

    icu::UnicodeString text;
    formatter->format(secondsSince1970 * 1000, text, nullptr, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string utf8;
    return text.toUTF8String(utf8);
}

}  // namespace Platform
