// Fonts, text styles and list styles: equality and JSON forms.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/TextListStyle.hpp>

#include "../ValueCoding.hpp"

namespace SlideCore {
namespace {

using Testing::decodingFailure;
using Testing::json;
using Testing::roundTrip;

const Font yuGothic{
    .family = CanonicalText("Calibri"),
    .size = 18,
    .eastAsianFamily = CanonicalText("游ゴシック"),
    .complexScriptFamily = std::nullopt,
    .supplementalFamilies = {{"Jpan", "游ゴシック"}, {"Hang", "맑은 고딕"}},
};

TEST(Font, EmptyValuesWriteOnlyTheirRequiredKeys) {
    EXPECT_EQ(encodeJSON(Font{}), json(R"({"supplementalFamilies":{}})"));
    EXPECT_EQ(encodeJSON(TextStyle{}), json(R"({"font":{"supplementalFamilies":{}}})"));
    EXPECT_EQ(decodeJSON<Font>(json(R"({"supplementalFamilies":{}})")), Font{});
    EXPECT_EQ(decodingFailure<Font>(json(R"({"family":"Arial"})")), R"(missing member "supplementalFamilies")");
    EXPECT_EQ(decodingFailure<TextStyle>(json(R"({"bold":true})")), R"(missing member "font")");
}

TEST(Font, RoundTripsAndComparesMapsWhateverTheirOrder) {
    const TextStyle style{
        .font = yuGothic,
        .bold = true,
        .italic = false,
        .underline = std::nullopt,
        .color = Color::theme("tx1"),
        .language = CanonicalText("ja-JP"),
    };
    EXPECT_EQ(roundTrip(yuGothic), yuGothic);
    EXPECT_EQ(roundTrip(style), style);
    EXPECT_EQ(decodeJSON<Font>(json(R"({"supplementalFamilies":{"Hang":"맑은 고딕","Jpan":"游ゴシック"},
                                        "family":"Calibri","size":18,"eastAsianFamily":"游ゴシック"})")),
              yuGothic);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE((Font{.size = nan}), (Font{.size = nan}));
    EXPECT_EQ((Font{.size = 0.0}), (Font{.size = -0.0}));
    EXPECT_EQ((Font{.family = CanonicalText("Caf\u00E9")}), (Font{.family = CanonicalText("Cafe\u0301")}));
}

TEST(TextStyle, NullReadsAsAbsent) {
    EXPECT_EQ(decodeJSON<TextStyle>(json(R"({"font":{"supplementalFamilies":{}},"bold":null})")), TextStyle{});
    EXPECT_EQ(decodingFailure<TextStyle>(json(R"({"font":{"supplementalFamilies":{}},"bold":"yes"})")),
              "expected a boolean, found string");
    EXPECT_EQ(decodingFailure<Font>(json(R"({"supplementalFamilies":{"Jpan":1}})")), "expected a string, found number");
}

TEST(TextListStyle, LevelsAreKeyedByDecimalNumbers) {
    const TextStyleLevel bulleted{.paragraph = {.bullet = Bullet::character("•")}, .text = {.bold = true}};
    const TextListStyle style{
        .defaultStyle = TextStyleLevel{},
        .levels = {{0, bulleted}, {10, TextStyleLevel{}}},
    };
    const JSONValue written = encodeJSON(style);
    EXPECT_EQ(written["levels"].size(), 2u);
    EXPECT_TRUE(written["levels"].contains("0"));
    EXPECT_TRUE(written["levels"].contains("10"));
    EXPECT_EQ(roundTrip(style), style);
    EXPECT_EQ(encodeJSON(TextListStyle{}), json(R"({"levels":{}})"));

    struct Case {
        const char* input;
        std::string failure;
    };
    const Case cases[] = {
        {R"({"levels":{"-1":{"paragraph":{},"text":{"font":{"supplementalFamilies":{}}}}}})", "decoded"},
        {R"({"levels":{"one":{"paragraph":{},"text":{"font":{"supplementalFamilies":{}}}}}})",
         R"(the level key "one" is not a decimal integer)"},
        {R"({"levels":{"0x1":{"paragraph":{},"text":{"font":{"supplementalFamilies":{}}}}}})",
         R"(the level key "0x1" is not a decimal integer)"},
        {R"({"levels":{"":{"paragraph":{},"text":{"font":{"supplementalFamilies":{}}}}}})",
         R"(the level key "" is not a decimal integer)"},
        {R"({"levels":{"1":{"paragraph":{}}}})", R"(missing member "text")"},
        {R"({"defaultStyle":null})", R"(missing member "levels")"},
        {R"({"levels":[]})", "expected an object of levels, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(decodingFailure<TextListStyle>(json(c.input)), c.failure);
    }
}

}  // namespace
}  // namespace SlideCore
