// Dates through ICU. Expected texts are those of the installed ICU's CLDR data.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <Platform/Dates.hpp>

namespace Platform {
namespace {

TEST(Dates, CalendarOfALocale) {
    EXPECT_EQ(calendarType("ja_JP"), "gregorian");
    EXPECT_EQ(calendarType("en_US"), "gregorian");
    EXPECT_EQ(calendarType("ja_JP@calendar=japanese"), "japanese");
    EXPECT_EQ(calendarType("th_TH"), "buddhist");
}

TEST(Dates, KnownAndUnknownTimeZones) {
    for (const char* known : {"UTC", "Asia/Tokyo", "GMT+09:00", "America/New_York"}) {
        EXPECT_TRUE(isKnownTimeZone(known)) << known;
    }
    for (const char* unknown : {"", "Mars/Base", "Etc/Unknown", "Asia/Tokyo "}) {
        EXPECT_FALSE(isKnownTimeZone(unknown)) << '"' << unknown << '"';
    }
}

TEST(Dates, TheSystemTimeZoneFollowsTheHost) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(currentTimeZoneIdentifier(), "Asia/Tokyo");
    if (saved) {
        setenv("TZ", previous.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
}

TEST(Dates, FormatsInTheLocaleAndZone) {
    EXPECT_EQ(formatGregorianDate(0, "ja_JP", "UTC", "MM/dd/yyyy"), "01/01/1970");
    EXPECT_EQ(formatGregorianDate(0, "ja_JP", "Asia/Tokyo", "HH:mm"), "09:00");
    EXPECT_EQ(formatGregorianDate(0, "en_US", "UTC", "EEEE, MMMM dd, yyyy"), "Thursday, January 01, 1970");
    EXPECT_EQ(formatGregorianDate(0, "ja_JP", "UTC", std::nullopt), "1970/01/01 0:00");
    // A locale asking for another calendar is still written in the Gregorian one.
    EXPECT_EQ(formatGregorianDate(0, "ja_JP@calendar=japanese", "UTC", "yyyy"), "1970");
}

TEST(Dates, NonFiniteMomentsAreNotFormatted) {
    EXPECT_EQ(formatGregorianDate(std::numeric_limits<double>::infinity(), "ja_JP", "UTC", "yyyy"), std::nullopt);
    EXPECT_EQ(formatGregorianDate(std::nan(""), "ja_JP", "UTC", "yyyy"), std::nullopt);
}

}  // namespace
}  // namespace Platform
