#include "Platform/Dates.hpp"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <dlfcn.h>
#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/unistr.h>

#include "ICUText.hpp"

// ICU's C calls carry its version in their names (ucal_open is ucal_open_72); its
// headers' macros give the name, which these turn into text for dlsym.
#define TAVOLIN_ICU_CALL_NAME(call) TAVOLIN_ICU_CALL_TEXT(call)
#define TAVOLIN_ICU_CALL_TEXT(call) #call

namespace Platform {
namespace {

// ICU's calendar and date format calls, from its i18n library, loaded on the first
// question about dates: a preview of a slide without date fields asks none, and a
// library loaded at start costs every run its relocations and pages.
struct Calendars {
    decltype(&ucal_open) openCalendar = nullptr;
    decltype(&ucal_close) closeCalendar = nullptr;
    decltype(&ucal_getType) type = nullptr;
    decltype(&ucal_getTimeZoneID) zoneID = nullptr;
    decltype(&ucal_getHostTimeZone) hostZoneID = nullptr;
    decltype(&udat_open) openFormat = nullptr;
    decltype(&udat_close) closeFormat = nullptr;
    decltype(&udat_setCalendar) setCalendar = nullptr;
    decltype(&udat_formatForFields) format = nullptr;
};

std::optional<Calendars> loadCalendars() {
    // Never closed: the calls stay bound until the process ends.
    void* handle = dlopen(TAVOLIN_ICU_I18N_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    Calendars calls;
    const auto bind = [handle](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
        return call != nullptr;
    };
    const bool bound = bind(calls.openCalendar, TAVOLIN_ICU_CALL_NAME(ucal_open)) &&
                       bind(calls.closeCalendar, TAVOLIN_ICU_CALL_NAME(ucal_close)) &&
                       bind(calls.type, TAVOLIN_ICU_CALL_NAME(ucal_getType)) &&
                       bind(calls.zoneID, TAVOLIN_ICU_CALL_NAME(ucal_getTimeZoneID)) &&
                       bind(calls.hostZoneID, TAVOLIN_ICU_CALL_NAME(ucal_getHostTimeZone)) &&
                       bind(calls.openFormat, TAVOLIN_ICU_CALL_NAME(udat_open)) &&
                       bind(calls.closeFormat, TAVOLIN_ICU_CALL_NAME(udat_close)) &&
                       bind(calls.setCalendar, TAVOLIN_ICU_CALL_NAME(udat_setCalendar)) &&
                       bind(calls.format, TAVOLIN_ICU_CALL_NAME(udat_formatForFields));
    if (!bound) {
        dlclose(handle);
        return std::nullopt;
    }
    return calls;
}

const std::optional<Calendars>& loadedCalendars() {
    static const std::optional<Calendars> loaded = loadCalendars();
    return loaded;
}

// Each question below answers as for an unknown locale or zone when the library
// cannot be loaded, so a date field falls back to its stored text.
bool calendarsAvailable() {
    return loadedCalendars().has_value();
}

// Only once calendarsAvailable() said yes.
const Calendars& calendars() {
    return *loadedCalendars();
}

struct CalendarCloser {
    void operator()(UCalendar* calendar) const { calendars().closeCalendar(calendar); }
};
using CalendarHandle = std::unique_ptr<UCalendar, CalendarCloser>;

struct FormatCloser {
    void operator()(UDateFormat* format) const { calendars().closeFormat(format); }
};
using FormatHandle = std::unique_ptr<UDateFormat, FormatCloser>;

// The text an ICU call writes into a buffer it is given, asked again with a larger
// buffer when the first is too small; absent when the call fails.
template <class Call>
std::optional<std::string> writtenText(Call call) {
    std::vector<UChar> buffer(64);
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = call(buffer.data(), static_cast<std::int32_t>(buffer.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length >= 0) {
        buffer.resize(static_cast<std::size_t>(length) + 1);
        status = U_ZERO_ERROR;
        length = call(buffer.data(), static_cast<std::int32_t>(buffer.size()), &status);
    }
    if (U_FAILURE(status) || length < 0) return std::nullopt;
    std::string utf8;
    return icu::UnicodeString(buffer.data(), length).toUTF8String(utf8);
}

// ICU answers an identifier it does not know with a zone of this id.
constexpr std::string_view unknownZoneID = "Etc/Unknown";

// A calendar in the zone `identifier` names: ICU gives the unknown zone for any
// identifier it does not know.
CalendarHandle gregorianCalendar(std::string_view timeZoneIdentifier, const std::string& localeIdentifier) {
    icu::UnicodeString zone = ICUText::toUnicode(timeZoneIdentifier);
    const UChar* zoneText = zone.getTerminatedBuffer();
    if (zoneText == nullptr) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    CalendarHandle calendar(
        calendars().openCalendar(zoneText, zone.length(), localeIdentifier.c_str(), UCAL_GREGORIAN, &status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace

std::string calendarType(std::string_view localeIdentifier) {
    if (!calendarsAvailable()) return {};
    const std::string locale(localeIdentifier);
    UErrorCode status = U_ZERO_ERROR;
    // No zone given: the calendar is in the default one, which has no bearing on its type.
    const CalendarHandle calendar(calendars().openCalendar(nullptr, 0, locale.c_str(), UCAL_DEFAULT, &status));
    if (U_FAILURE(status) || !calendar) return {};
    const char* type = calendars().type(calendar.get(), &status);
    if (U_FAILURE(status) || type == nullptr) return {};
    return type;
}

bool isKnownTimeZone(std::string_view identifier) {
    if (!calendarsAvailable()) return false;
    const CalendarHandle calendar = gregorianCalendar(identifier, "");
    if (!calendar) return false;
    const std::optional<std::string> id = writtenText([&](UChar* buffer, std::int32_t capacity, UErrorCode* status) {
        return calendars().zoneID(calendar.get(), buffer, capacity, status);
    });
    return id && *id != unknownZoneID;
}

std::string currentTimeZoneIdentifier() {
    if (!calendarsAvailable()) return std::string(unknownZoneID);
    return writtenText([](UChar* buffer, std::int32_t capacity, UErrorCode* status) {
               return calendars().hostZoneID(buffer, capacity, status);
           })
        .value_or(std::string(unknownZoneID));
}

std::optional<std::string> formatGregorianDate(double secondsSince1970, std::string_view localeIdentifier,
                                               std::string_view timeZoneIdentifier,
                                               std::optional<std::string_view> pattern) {
    if (!std::isfinite(secondsSince1970) || !calendarsAvailable()) return std::nullopt;
    const std::string locale(localeIdentifier);
    UErrorCode status = U_ZERO_ERROR;
    FormatHandle format;
    if (pattern) {
        const icu::UnicodeString patternText = ICUText::toUnicode(*pattern);
        format.reset(calendars().openFormat(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), nullptr, -1,
                                            patternText.getBuffer(), patternText.length(), &status));
    } else {
        format.reset(calendars().openFormat(UDAT_SHORT, UDAT_SHORT, locale.c_str(), nullptr, -1, nullptr, -1, &status));
    }
    if (U_FAILURE(status) || !format) return std::nullopt;

    const CalendarHandle calendar = gregorianCalendar(timeZoneIdentifier, locale);
    if (!calendar) return std::nullopt;
    calendars().setCalendar(format.get(), calendar.get());

    return writtenText([&](UChar* buffer, std::int32_t capacity, UErrorCode* written) {
        return calendars().format(format.get(), secondsSince1970 * 1000, buffer, capacity, nullptr, written);
    });
}

}  // namespace Platform
