/*
 * Checks how effects and style references are read from DrawingML snippets. The tests hand a
 * reader over a small deck the parsed properties and an optional style element, then compare the
 * result with a whole expected value, so a field that should stay unset is checked too. Warnings
 * gather in the reader during a read, so their texts are compared afterwards, and the loop that
 * checks them makes a new reader for each pass.
 */
#include <gtest/gtest.h>

#include "EffectReading.hpp"
#include "ReaderFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace Testing;

// Marks the border between a result and none: an effectRef alone gives a result whose direct list
// is nullopt, while a style holding just lnRef, or null for both elements, gives no result.
TEST(EffectReading, AStyleReferenceAloneGivesEffectsWithoutADirectList) {
    const PPTXReader reader = deckReader();
    const Node style =
        xml(R"(<p:style><a:lnRef idx="1"/><a:effectRef idx="2"><a:schemeClr val="accent1"/></a:effectRef>)"
            R"(</p:style>)");
    EXPECT_EQ(readEffects(reader, xml("<p:spPr/>"), style, slidePart),
              (ElementEffects{std::nullopt, StyleReference{2, Color::theme("accent1")}}));
    EXPECT_EQ(readEffects(reader, xml("<p:spPr/>"), xml("<p:style><a:lnRef idx=\"1\"/></p:style>"), slidePart),
              std::nullopt);
    EXPECT_EQ(readEffects(reader, nullptr, nullptr, slidePart), std::nullopt);
}

TEST(EffectReading, TheListKeepsItsOrderWithShadowsReadAndOtherEffectsKeptAsXML) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "Strict" : "transitional");
        const PPTXReader reader = deckReader(strict);
        const Node properties =
            xml(R"(<p:spPr><a:effectLst><a:glow rad="1"/><a:outerShdw blurRad="50800" dist="12700" dir="5400000")"
                R"( sx="90%" sy="wide" kx="-600000" algn="bl" rotWithShape="0"><a:prstClr val="black"/>)"
                R"(</a:outerShdw></a:effectLst></p:spPr>)",
                strict);
        // Lengths are in EMU, 12700 to the point, so blurRad 50800 becomes 4 and dist 12700
        // becomes 1. Angles are 60000ths of a degree, so dir 5400000 becomes 90 and kx -600000
        // becomes -10. The text "wide" in sy is no number: nothing is set for it here, and no
        // warning is expected.
        OuterShadow shadow;
        shadow.blurRadius = 4;
        shadow.distance = 1;
        shadow.direction = 90;
        shadow.scaleX = 0.9;
        shadow.skewX = -10;
        shadow.alignment = CanonicalText("bl");
        shadow.rotateWithShape = false;
        shadow.color = Color::value({ColorBase::preset("black")});
        const auto glow = properties->child("effectLst")->child("glow");
        EXPECT_EQ(readEffects(reader, properties, nullptr, slidePart),
                  (ElementEffects{
                      std::vector{VisualEffect::unsupported("glow", glow->xml()), VisualEffect::outerShadow(shadow)},
                      std::nullopt}));
        EXPECT_EQ(warningTexts(reader),
                  (std::vector<std::string>{"glow: この効果の解釈・合成は未対応です [PNT-009]",
                                            "prstClr: この基本色の実効値計算は未対応です [PNT-001]"}));
    }
}

// An empty effectLst must give a present but empty vector, not nullopt, so that "no effects" stays
// distinct from "nothing said". An effectDag becomes an unsupported entry holding its XML, even
// with no effectLst beside it.
TEST(EffectReading, AnEmptyListIsKeptAndAnEffectGraphIsKeptAfterTheList) {
    const PPTXReader reader = deckReader();
    EXPECT_EQ(readEffects(reader, xml("<p:spPr><a:effectLst/></p:spPr>"), nullptr, slidePart),
              (ElementEffects{std::vector<VisualEffect>{}, std::nullopt}));
    EXPECT_EQ(warningTexts(reader), noWarnings());

    const Node properties = xml(R"(<p:spPr><a:effectDag><a:cont/></a:effectDag></p:spPr>)");
    EXPECT_EQ(
        readEffects(reader, properties, nullptr, slidePart),
        (ElementEffects{std::vector{VisualEffect::unsupported("effectDag", properties->child("effectDag")->xml())},
                        std::nullopt}));
    EXPECT_EQ(warningTexts(reader), std::vector<std::string>{"effectDag: 効果DAGは未対応です [PNT-009]"});
}

TEST(StyleReferenceReading, TheIndexIsASignedDecimalInteger) {
    const PPTXReader reader = deckReader();
    // A sign is allowed, but the whole text must be an integer that fits 64 bits;
    // 99999999999999999999 is above the limit of about 9.2e18. A bad or missing idx still gives a
    // reference, just without an index, whereas a null element gives none.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {R"(<a:effectRef idx="+3"/>)", 3},
        {R"(<a:effectRef idx="-1"/>)", -1},
        {R"(<a:effectRef idx=""/>)", std::nullopt},
        {R"(<a:effectRef idx="3a"/>)", std::nullopt},
        {R"(<a:effectRef idx="3.0"/>)", std::nullopt},
        {R"(<a:effectRef idx="99999999999999999999"/>)", std::nullopt},
        {R"(<a:effectRef/>)", std::nullopt},
    };
    for (const auto& [snippet, index] : cases) {
        SCOPED_TRACE(snippet);
        EXPECT_EQ(readStyleReference(reader, xml(snippet), slidePart), (StyleReference{index, std::nullopt}));
    }
    EXPECT_EQ(readStyleReference(reader, nullptr, slidePart), std::nullopt);
}

}  // namespace
}  // namespace SlidePPTX
