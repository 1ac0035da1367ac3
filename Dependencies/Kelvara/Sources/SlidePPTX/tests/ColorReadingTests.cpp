/*
 * Checks how readColor turns the children of a colour container into an optional Color, and which
 * warnings it leaves on the reader along the way. Most cases are rows of a table holding a
 * snippet, the expected colour and the exact warning texts, each run against its own reader. The
 * remaining tests look at where a warning is placed, at the Strict namespaces and at a missing
 * container.
 */
#include <gtest/gtest.h>

#include "ColorReading.hpp"
#include "ReaderFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace Testing;

// Needed where a ColorTransform is written out by hand: the transform helper takes its value as
// text and so cannot express a transform without a val.
const std::string drawingNS(NS::a);

// The namespace is part of what is compared, so a transform read from Strict or foreign markup
// needs its own ns argument to match.
ColorTransform transform(const char* name, const char* value, std::string_view ns = NS::a) {
    return ColorTransform{name, CanonicalText(value), CanonicalText(ns)};
}

struct ColorCase {
    std::string snippet;
    std::optional<Color> expected;
    // The complete list in order, compared exactly. Repeats of one warning share an entry with a
    // count, as in "x2" for two unreadable scrgbClr elements.
    std::vector<std::string> warnings;
};

// An srgbClr without val yields no base and the search moves on, while sysClr and prstClr without
// val still yield one with an empty name. Numbers come as percentages or as thousandths of a
// percent: "50%" gives 0.5 and 25000 gives 0.25. Hue counts 60000ths of a degree, so 5400000 gives
// 90.
TEST(ColorReading, TheFirstChildThatYieldsABaseWinsAndEachBaseKeepsItsForm) {
    const ColorCase cases[] = {
        {R"(<a:solidFill><a:srgbClr/><a:schemeClr val="accent1"/><a:srgbClr val="FF0000"/></a:solidFill>)",
         Color::theme("accent1"),
         {"srgbClr: 未対応の要素を原本に保持します"}},
        {R"(<a:solidFill><p:srgbClr val="00FF00"/><a:blipFill/><a:srgbClr val="ff0000"/></a:solidFill>)",
         Color::rgb("ff0000"),
         {"blipFill: 未解決の色を原本で保持します"}},
        {R"(<a:solidFill><a:schemeClr val="bg1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)",
         Color::value({ColorBase::scheme("bg1"), {transform("lumMod", "75000")}}),
         {"schemeClr: 未対応の色変換を順番付きで保持します [PNT-002]"}},
        {R"(<a:solidFill><a:srgbClr val="123456"><a:alpha val="50%"/><a:alphaOff val="-1"/></a:srgbClr></a:solidFill>)",
         Color::value({ColorBase::sRGB("123456"), {transform("alpha", "50%"), transform("alphaOff", "-1")}}),
         {}},
        {R"(<a:gs><a:sysClr val="windowText" lastClr="000000"/></a:gs>)",
         Color::value({ColorBase::system("windowText", CanonicalText("000000"))}),
         {"sysClr: この基本色の実効値計算は未対応です [PNT-001]"}},
        {R"(<a:gs><a:sysClr/></a:gs>)",
         Color::value({ColorBase::system("")}),
         {"sysClr: この基本色の実効値計算は未対応です [PNT-001]"}},
        {R"(<a:gs><a:prstClr/></a:gs>)",
         Color::value({ColorBase::preset("")}),
         {"prstClr: この基本色の実効値計算は未対応です [PNT-001]"}},
        {R"(<a:gs><a:scrgbClr r="50%" g="25000" b="0"/></a:gs>)",
         Color::value({ColorBase::scRGB(0.5, 0.25, 0)}),
         {"scrgbClr: この基本色の実効値計算は未対応です [PNT-001]"}},
        {R"(<a:gs><a:hslClr hue="5400000" sat="100%" lum="50000"/></a:gs>)",
         Color::value({ColorBase::hsl(90, 1, 0.5)}),
         {"hslClr: この基本色の実効値計算は未対応です [PNT-001]"}},
        // Bad numbers, "inf" and "nan" included, make the base unreadable.
        {R"(<a:gs><a:scrgbClr r="red" g="0" b="0"/><a:scrgbClr r="inf" g="0" b="0"/></a:gs>)",
         std::nullopt,
         {"scrgbClr: 未対応の要素を原本に保持します x2"}},
        {R"(<a:gs><a:hslClr hue="nan" sat="1" lum="1"/><a:hslClr hue="0" sat="100%"/></a:gs>)",
         std::nullopt,
         {"hslClr: 未対応の要素を原本に保持します x2"}},
        {R"(<a:solidFill/>)", std::nullopt, {}},
    };
    for (const ColorCase& testCase : cases) {
        SCOPED_TRACE(testCase.snippet);
        // Warnings collect on the reader, so one shared between rows would carry earlier texts
        // into later comparisons.
        const PPTXReader reader = deckReader();
        EXPECT_EQ(readColor(reader, xml(testCase.snippet), slidePart), testCase.expected);
        EXPECT_EQ(warningTexts(reader), testCase.warnings);
    }
}

TEST(ColorReading, TransformsKeepEveryNamespaceAndOnlyDrawingAlphaGoesUnreported) {
    const PPTXReader reader = deckReader();
    const auto color = readColor(reader,
                                 xml(R"(<a:solidFill xmlns:x="urn:x"><a:schemeClr val="accent2"><a:alpha val="1"/>)"
                                     R"(<x:alpha val="2"/><a:tint/><a:shade val="3"/></a:schemeClr></a:solidFill>)"),
                                 slidePart);
    // Source order is kept across namespaces, and tint without val holds nullopt rather than an
    // empty text.
    const ColorValue expected{ColorBase::scheme("accent2"),
                              {transform("alpha", "1"), transform("alpha", "2", "urn:x"),
                               ColorTransform{"tint", std::nullopt, drawingNS}, transform("shade", "3")}};
    EXPECT_EQ(color, Color::value(expected));
    // Reported once for the colour, however many transforms are not evaluated.
    EXPECT_EQ(warningTexts(reader),
              std::vector<std::string>{"schemeClr: 未対応の色変換を順番付きで保持します [PNT-002]"});
    ASSERT_EQ(reader.warnings->result().size(), 1u);
    EXPECT_EQ(reader.warnings->result()[0].part, CanonicalText(slidePart));
    // readColor is handed only a part path, so its warning names the part and no slide.
    EXPECT_FALSE(reader.warnings->result()[0].slideID);
}

TEST(ColorReading, StrictDrawingMLReadsLikeTransitional) {
    const PPTXReader reader = deckReader(true);
    const auto color = readColor(
        reader,
        xml(R"(<a:solidFill><a:schemeClr val="tx2"><a:alphaMod val="40000"/></a:schemeClr></a:solidFill>)", true),
        slidePart);
    // The transform keeps the Strict namespace it was read with instead of being mapped to the
    // transitional one, and alphaMod there still counts as a drawing alpha, so nothing is
    // reported.
    EXPECT_EQ(color, Color::value({ColorBase::scheme("tx2"), {transform("alphaMod", "40000", NS::strictA)}}));
    EXPECT_EQ(warningTexts(reader), noWarnings());
}

// A null node is a valid argument and gives the same result as the empty solidFill in the table,
// so callers can pass on an absent child unchecked.
TEST(ColorReading, NoContainerGivesNoColour) {
    EXPECT_EQ(readColor(deckReader(), nullptr, slidePart), std::nullopt);
}

}  // namespace
}  // namespace SlidePPTX
