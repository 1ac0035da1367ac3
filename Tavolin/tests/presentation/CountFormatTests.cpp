// Counts and byte counts as the pages write them.
#include <Tavolin/presentation/CountFormat.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Tavolin::formatByteCount;
using Tavolin::formatCount;

// Checks how byte counts and item counts are turned into text: the choice of unit, the rounding,
// the separators of the locale and the choice between singular and plural. The locale is passed to
// each call, so results do not depend on the machine's settings.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// The unit is chosen after rounding: 999,500 bytes round to 1000 KB and become 1 MB. Negative
// sizes mirror positive ones, and the smallest 64-bit value matters because its positive
// counterpart does not fit the type.
TEST(CountFormat, ByteCountsPickTheirUnitByTheRoundedSize) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Zero bytes"},  // zero in words, never a digit
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},  // kilobytes are whole
        {999'499, "999 KB"},
        {999'500, "1 MB"},  // 1000 KB is written in the next unit
        {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},  // no trailing zero
        {1'234'567'890, "1.23 GB"},
        {999'999'999'999, "1 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9.22 EB"},
        {-1500, "-2 KB"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(formatByteCount(bytes, english), text) << bytes;
}

TEST(CountFormat, NumbersFollowTheLocale) {
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatByteCount(1'500'000, german), "1,5 MB");
    EXPECT_EQ(formatCount(12'345, english), "12,345");
    EXPECT_EQ(formatCount(12'345, german), "12.345");
    EXPECT_EQ(formatCount(0, english), "0");
}

TEST(CountFormat, OneTakesTheSingularAndEveryOtherCountThePlural) {
    EXPECT_EQ(formatCount(1, "finding", "findings", english), "1 finding");
    EXPECT_EQ(formatCount(0, "finding", "findings", english), "0 findings");
    // The caller passes the whole phrase, so the verb can agree too.
    EXPECT_EQ(formatCount(12'345, "slide moves", "slides move", english), "12,345 slides move");
}

}  // namespace
