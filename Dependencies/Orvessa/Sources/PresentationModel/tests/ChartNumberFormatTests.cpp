/*
 * Checks which chart number formats are recognised and what text a value takes in them.
 */
#include <Orvessa/PresentationModel/ChartGeometry.hpp>

#include <gtest/gtest.h>

#include "ChartNumberFormat.hpp"

namespace {

using namespace Orvessa::PresentationModel;

// Spelling counts to the letter: "general" is refused, and so is one decimal place more than the
// longest format accepted here.
TEST(ChartNumberFormat, SupportedFormats) {
    for (const char* format : {"General", "0", "0%", "#,##0", "0.0#", "#,##0.##%", "0.000000000000"}) {
        EXPECT_TRUE(ChartGeometry::supportsNumberFormat(format)) << format;
    }
    for (const char* format :
         {"general", "0.0000000000000", "0.0E+00", "$#,##0", "#,##0;-#,##0", "0.", "#,#0", "", "%", "0.0%%"}) {
        EXPECT_FALSE(ChartGeometry::supportsNumberFormat(format)) << format;
    }
}

TEST(ChartNumberFormat, FormattedTexts) {
    struct Case {
        double value;
        std::optional<std::string> format;
        const char* text;
    };
    const Case cases[] = {
        {0.25, "0%", "25%"},
        {1234.5, "#,##0.0#", "1,234.5"},
        {1234567.891, "#,##0.0#", "1,234,567.89"},
        {3, "0.0#", "3.0"},
        {-0.4, "0", "0"},
        {-1234.6, "#,##0", "-1,235"},
        {0.1234, "0.00%", "12.34%"},
        {1234, "General", "1.23e+03"},
        {1234, "general", "1.23e+03"},
        {1234, std::nullopt, "1.23e+03"},
        {2.5, std::nullopt, "2.5"},
        {2, "0.##", "2"},
        {2.5, "0.##", "2.5"},
        {2, "0.00", "2.00"},
        {999.7, "#,##0", "1,000"},
        {-12, "0.0#", "-12.0"},
        {-1e300 * 1e10, "0", "-inf"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.format.value_or("(none)") + " " + std::to_string(test.value));
        EXPECT_EQ(ChartGeometry::formatted(test.value, test.format), test.text);
    }
}

}  // namespace
