/*
 * Feeds XML snippets and number texts to the readers of strokes, image crops and finite numbers
 * and compares values, warnings and errors. They treat bad input differently: a stroke falls back
 * to defaults and may leave warnings on its reader, while a bad crop edge or number fails with an
 * error that names the part. A missing node or text gives no value in all three.
 */
#include <gtest/gtest.h>

#include "ReaderFixture.hpp"
#include "ValueReading.hpp"

namespace SlidePPTX {
namespace {

using namespace Testing;

struct StrokeCase {
    std::string snippet;
    std::optional<Stroke> expected;
    std::vector<std::string> warnings;
};

Stroke stroke(Color color, double width, Stroke::Dash dash = Stroke::Dash::solid, Arrowhead start = Arrowhead::none,
              Arrowhead end = Arrowhead::none) {
    return Stroke{std::move(color), width, dash, start, end};
}

TEST(StrokeReading, LinesReadWithTheirDefaultsAndReportWhatTheyKeep) {
    const Color tx1 = Color::theme("tx1");
    // Widths are in EMU, so 25400 reads as 2 points; a missing or unreadable width becomes 1, but
    // 0 stays 0. Unknown dash and arrowhead names, with case counting, fall back without a
    // warning. Unsupported children warn in document order, and the line's extra attributes come
    // last, in one warning. noFill means no stroke, even after a solid fill.
    const StrokeCase cases[] = {
        {"<a:ln/>", stroke(tx1, 1), {}},
        {R"(<a:ln w="0"/>)", stroke(tx1, 0), {}},
        {R"(<a:ln w="wide"/>)", stroke(tx1, 1), {}},
        {R"(<a:ln w="inf"/>)", stroke(tx1, 1), {}},
        {R"(<a:ln w="25400"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="sysDot"/>)"
         R"(<a:headEnd type="stealth"/><a:tailEnd type="arrow"/></a:ln>)",
         stroke(Color::rgb("FF0000"), 2, Stroke::Dash::sysDot, Arrowhead::stealth, Arrowhead::arrow),
         {}},
        {R"(<a:ln><a:solidFill/><a:prstDash val="Dash"/><a:headEnd type="wedge"/><a:tailEnd/></a:ln>)",
         stroke(tx1, 1),
         {}},
        {R"(<a:ln cap="rnd" cmpd="dbl"><a:round/><a:custDash/><a:extLst/></a:ln>)",
         stroke(tx1, 1),
         {"round: 未対応の要素を原本に保持します", "custDash: 未対応の要素を原本に保持します",
          "extLst: 未対応の要素を原本に保持します", "ln: 線の追加属性を原本で保持します"}},
        {R"(<a:lnL><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:noFill/></a:lnL>)", std::nullopt, {}},
    };
    for (const StrokeCase& testCase : cases) {
        SCOPED_TRACE(testCase.snippet);
        // Warnings gather on the reader, so a shared one would carry them into the next case.
        const PPTXReader reader = deckReader();
        EXPECT_EQ(readStroke(reader, xml(testCase.snippet), slidePart), testCase.expected);
        EXPECT_EQ(warningTexts(reader), testCase.warnings);
    }
    EXPECT_EQ(readStroke(deckReader(), nullptr, slidePart), std::nullopt);
}

TEST(StrokeReading, StrictLinesReadLikeTransitional) {
    const PPTXReader reader = deckReader(true);
    const Node line = xml(R"(<a:ln w="6350"><a:solidFill><a:schemeClr val="accent3"/></a:solidFill>)"
                          R"(<a:prstDash val="lgDashDot"/></a:ln>)",
                          true);
    EXPECT_EQ(readStroke(reader, line, slidePart), stroke(Color::theme("accent3"), 0.5, Stroke::Dash::lgDashDot));
    EXPECT_EQ(warningTexts(reader), noWarnings());
}

TEST(CropReading, EdgesArePercentagesWithoutARangeAndABadEdgeFails) {
    const PPTXReader reader = deckReader();
    // The crop's fields run top, left, bottom, right. A percent sign gives 10% as 0.1, and a bare
    // number counts thousandths of a percent, so -5000 is -0.05. Values below 0 or above 1 are
    // kept.
    EXPECT_EQ(readImageCrop(xml(R"(<a:srcRect l="10%" r="-5000"/>)"), slidePart),
              (ImageCrop{std::nullopt, 0.1, std::nullopt, -0.05}));
    EXPECT_EQ(readImageCrop(xml(R"(<a:srcRect t="150%" b="0"/>)"), slidePart),
              (ImageCrop{1.5, std::nullopt, 0, std::nullopt}));
    // An element without edges is a crop with nothing set; no element is no crop.
    EXPECT_EQ(readImageCrop(xml("<a:srcRect/>"), slidePart), ImageCrop{});
    EXPECT_EQ(readImageCrop(nullptr, slidePart), std::nullopt);
    for (const char* edge : {"t=\"top\"", "l=\"inf\"", "b=\"%\"", "r=\"1e999%\"", "t=\"\""}) {
        SCOPED_TRACE(edge);
        EXPECT_EQ(slideErrorOf([&] { readImageCrop(xml(std::string("<a:srcRect ") + edge + "/>"), slidePart); }),
                  SlideError::corruptedPackage("不正な画像crop: ppt/slides/slide1.xml"));
    }
}

TEST(FiniteNumbers, OnlyFiniteDecimalTextReads) {
    const PPTXReader reader = deckReader();
    EXPECT_EQ(finiteNumber(std::nullopt, slidePart, "x"), std::nullopt);
    EXPECT_EQ(finiteNumber("-12.5e2", slidePart, "x"), -1250);
    EXPECT_EQ(finiteNumber("+7", slidePart, "x"), 7);
    // 1e309 is beyond the range of a double. The whole text must be a decimal number, so spaces,
    // hexadecimal and a comma are refused too.
    for (const char* text : {"inf", "NaN", "1e309", "-1e309", " 1", "1 ", "", "0x1A", "1,5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(slideErrorOf([&] { finiteNumber(text, "ppt/comments/comment1.xml", "x"); }),
                  SlideError::corruptedPackage("不正な数値 x: ppt/comments/comment1.xml"));
    }
}

}  // namespace
}  // namespace SlidePPTX
