/*
 * Checks how a fill is chosen from a properties element and read as none, solid, gradient, pattern
 * or picture. The snippets go through readFill, and the result is compared whole or unwrapped by
 * gradientOf and pictureOf. Three outcomes are kept apart: a usable fill, a fill that is kept with
 * a warning because something was left out, and a SlideError for content that is present but
 * malformed. Warnings gather in the reader, so tests that compare them inside a loop build a new
 * reader for each case.
 */
#include <gtest/gtest.h>

#include <Platform/Tasks.hpp>

#include "FillReading.hpp"
#include "ReaderFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace Testing;

// Unwraps the gradient or records a failure. EXPECT is used because gtest's fatal ASSERT macros
// need a function returning void; the static empty value then gives the caller something valid to
// refer to. On success the reference points into the argument, so a temporary fill may be used
// only within the same full expression.
const GradientFill& gradientOf(const std::optional<Fill>& fill) {
    static const GradientFill none;
    const auto* gradient = fill ? std::get_if<Fill::Gradient>(&fill->payload) : nullptr;
    EXPECT_NE(gradient, nullptr) << "not a gradient";
    return gradient ? gradient->gradient : none;
}

// Works like gradientOf, with the same lifetime rule: the reference is good only while the
// optional passed in is alive.
const PictureFill& pictureOf(const std::optional<Fill>& fill) {
    static const PictureFill none;
    const auto* picture = fill ? std::get_if<Fill::Picture>(&fill->payload) : nullptr;
    EXPECT_NE(picture, nullptr) << "not a picture fill";
    return picture ? picture->picture : none;
}

TEST(FillReading, AnExplicitNoFillWinsWhereverItStands) {
    const PPTXReader reader = deckReader();
    // In both snippets noFill comes last, after fills that could otherwise be taken, so a reader
    // that stopped at the first fill element would fail here. The second snippet also shows that
    // an empty gradFill or blipFill does not get in the way.
    for (const char* snippet : {
             R"(<p:spPr><a:solidFill><a:schemeClr val="accent1"/></a:solidFill><a:noFill/></p:spPr>)",
             R"(<p:spPr><a:gradFill/><a:blipFill/><a:noFill/></p:spPr>)",
         }) {
        SCOPED_TRACE(snippet);
        EXPECT_EQ(readFill(reader, xml(snippet), slidePart), Fill::none());
    }
    // Only DrawingML's noFill says so.
    EXPECT_EQ(
        readFill(reader, xml(R"(<p:spPr><p:noFill/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:spPr>)"),
                 slidePart),
        Fill::solid(Color::rgb("FF0000")));
    EXPECT_EQ(readFill(reader, nullptr, slidePart), std::nullopt);
    EXPECT_EQ(readFill(reader, xml(R"(<p:grpSpPr><a:grpFill/></p:grpSpPr>)"), slidePart), std::nullopt);
}

TEST(FillReading, ASolidFillWithoutAColourDoesNotEndTheSearch) {
    const PPTXReader reader = deckReader();
    // The empty solidFill stands first and has no colour to give, so the search must go on to
    // pattFill. The expected value also holds the XML of the pattFill element itself, not of the
    // whole spPr.
    const Node properties = xml(R"(<p:spPr><a:solidFill/><a:pattFill prst="pct5"><a:fgClr><a:srgbClr val="111111"/>)"
                                R"(</a:fgClr><a:bgClr><a:schemeClr val="bg1"/></a:bgClr></a:pattFill></p:spPr>)");
    const PatternFill expected{CanonicalText("pct5"), Color::rgb("111111"), Color::theme("bg1"),
                               properties->child("pattFill")->xml()};
    EXPECT_EQ(readFill(reader, properties, slidePart), Fill::pattern(expected));
}

TEST(FillReading, GradientReadsStopsInDocumentOrderAndItsAttributes) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "Strict" : "transitional");
        const PPTXReader reader = deckReader(strict);
        const Node properties = xml(
            R"(<p:spPr><a:gradFill flip="xy" rotWithShape="1"><a:gsLst>)"
            R"(<a:gs pos="100000"><a:schemeClr val="accent1"/></a:gs><a:gs pos="0"><a:srgbClr val="FFFFFF"/></a:gs>)"
            R"(<a:gs pos="100%"><a:srgbClr val="000000"/></a:gs></a:gsLst>)"
            R"(<a:lin ang="5400000" scaled="0"/><a:path path="circle"/></a:gradFill></p:spPr>)",
            strict);
        // Stops stay as written, neither sorted by position nor merged: 1, 0, 1. Position 100000
        // is in thousandths of a percent and "100%" is the percent form, and both become 1. The
        // angle 5400000 is in 60000ths of a degree, giving 90. Both a:lin and a:path are present,
        // and both are kept.
        const GradientFill expected{
            {{1, Color::theme("accent1")}, {0, Color::rgb("FFFFFF")}, {1, Color::rgb("000000")}},
            90,
            false,
            CanonicalText("circle"),
            CanonicalText("xy"),
            true,
            properties->child("gradFill")->xml()};
        EXPECT_EQ(readFill(reader, properties, slidePart), Fill::gradient(expected));
        EXPECT_EQ(warningTexts(reader), noWarnings());
    }
}

TEST(FillReading, AGradientStopOutsideTheUnitRangeOrWithoutAColourFailsTheRead) {
    struct StopCase {
        const char* stop;
        bool accepted;
    };
    // Both ends of the range are accepted, so 0% and 100% pass, while 100001 is 1.00001 and -1% is
    // -0.01. Infinity, a number too large for a double, a leading space and a missing pos are
    // refused. The last two cases have a good position but no usable colour: one has no colour
    // element, the other a colour without val.
    const StopCase cases[] = {
        {R"(<a:gs pos="100%"><a:srgbClr val="000000"/></a:gs>)", true},
        {R"(<a:gs pos="0%"><a:srgbClr val="000000"/></a:gs>)", true},
        {R"(<a:gs pos="100001"><a:srgbClr val="000000"/></a:gs>)", false},
        {R"(<a:gs pos="-1%"><a:srgbClr val="000000"/></a:gs>)", false},
        {R"(<a:gs pos="inf"><a:srgbClr val="000000"/></a:gs>)", false},
        {R"(<a:gs pos="1e999"><a:srgbClr val="000000"/></a:gs>)", false},
        {R"(<a:gs pos=" 5"><a:srgbClr val="000000"/></a:gs>)", false},
        {R"(<a:gs><a:srgbClr val="000000"/></a:gs>)", false},
        {R"(<a:gs pos="50000"/>)", false},
        {R"(<a:gs pos="50000"><a:srgbClr/></a:gs>)", false},
    };
    for (const StopCase& testCase : cases) {
        SCOPED_TRACE(testCase.stop);
        const PPTXReader reader = deckReader();
        const Node properties =
            xml(std::string("<p:spPr><a:gradFill><a:gsLst>") + testCase.stop + "</a:gsLst></a:gradFill></p:spPr>");
        const auto error = slideErrorOf([&] { readFill(reader, properties, slidePart); });
        if (testCase.accepted) {
            EXPECT_EQ(error, std::nullopt);
        } else {
            // One message covers a bad position and a missing colour alike, and it names the slide
            // part, not the stop.
            EXPECT_EQ(error, SlideError::corruptedPackage("不正なgradient stop: ppt/slides/slide1.xml"));
        }
    }
}

TEST(FillReading, AHugeStopListIsReadToItsEndAndItsLastBadStopStillFails) {
    std::string stops;
    // With 20000 stops, a reader that capped the list would fail the size check below. The bad
    // stop is appended after all the good ones, so the error can appear only if the whole list is
    // checked.
    for (int index = 0; index < 20000; ++index) stops += R"(<a:gs pos="50%"><a:srgbClr val="000000"/></a:gs>)";
    const PPTXReader reader = deckReader();
    const Node good = xml("<p:spPr><a:gradFill><a:gsLst>" + stops + "</a:gsLst></a:gradFill></p:spPr>");
    EXPECT_EQ(gradientOf(readFill(reader, good, slidePart)).stops.size(), 20000u);
    const Node bad = xml("<p:spPr><a:gradFill><a:gsLst>" + stops +
                         R"(<a:gs pos="nan"><a:srgbClr val="000000"/></a:gs>)" + "</a:gsLst></a:gradFill></p:spPr>");
    EXPECT_EQ(slideErrorOf([&] { readFill(reader, bad, slidePart); }),
              SlideError::corruptedPackage("不正なgradient stop: ppt/slides/slide1.xml"));
}

TEST(FillReading, AGradientWithoutStopsIsKeptAndReported) {
    // The stop list is empty, holds just a gs from the PresentationML namespace, or is missing.
    // The foreign gs is not counted as a stop, and although it has no colour it does not raise the
    // bad stop error.
    for (const char* snippet : {"<p:spPr><a:gradFill><a:gsLst/></a:gradFill></p:spPr>",
                                "<p:spPr><a:gradFill><a:gsLst><p:gs pos=\"0\"/></a:gsLst></a:gradFill></p:spPr>",
                                "<p:spPr><a:gradFill/></p:spPr>"}) {
        SCOPED_TRACE(snippet);
        const PPTXReader reader = deckReader();
        EXPECT_TRUE(gradientOf(readFill(reader, xml(snippet), slidePart)).stops.empty());
        EXPECT_EQ(warningTexts(reader),
                  std::vector<std::string>{"gradFill: gradientの直接stopが省略されています。継承で補いません"});
    }
}

TEST(FillReading, AGradientAngleMustBeAFiniteNumber) {
    const PPTXReader reader = deckReader();
    // Hexadecimal text and values that overflow to infinity are refused along with plain words.
    // These gradients have no stops, which by itself only warns, so the error must come from the
    // angle. A missing ang is no error and leaves the angle unset, as the check after the loop
    // shows.
    for (const char* angle : {"inf", "-inf", "nan", "1e999", "0x10", "ninety"}) {
        SCOPED_TRACE(angle);
        const Node properties =
            xml(std::string("<p:spPr><a:gradFill><a:lin ang=\"") + angle + "\"/></a:gradFill></p:spPr>");
        EXPECT_EQ(slideErrorOf([&] { readFill(reader, properties, slidePart); }),
                  SlideError::corruptedPackage("不正な数値 ang: ppt/slides/slide1.xml"));
    }
    const auto lin = readFill(reader, xml(R"(<p:spPr><a:gradFill><a:lin/></a:gradFill></p:spPr>)"), slidePart);
    EXPECT_EQ(gradientOf(lin).angle, std::nullopt);
    EXPECT_EQ(gradientOf(lin).scaled, std::nullopt);
}

TEST(FillReading, ACancelledTaskStopsBeforeTheNextGradientStop) {
    const PPTXReader reader = deckReader();
    const Node properties = xml(
        R"(<p:spPr><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="000000"/></a:gs></a:gsLst></a:gradFill></p:spPr>)");
    // The token is cancelled before the scope makes it current, so the outcome does not depend on
    // timing. The gradient is well formed, which leaves cancellation as the one reason to throw.
    Platform::CancellationToken token;
    token.cancel();
    Platform::CancellationScope scope(token);
    EXPECT_THROW(readFill(reader, properties, slidePart), Platform::CancellationError);
}

TEST(FillReading, APictureFillNamesItsImagePartWithCropAndTiling) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "Strict" : "transitional");
        const PPTXReader reader = deckReader(strict);
        const Node properties = xml(R"(<p:bgPr><a:blipFill rotWithShape="0"><a:blip r:embed="rId1"/>)"
                                    R"(<a:srcRect l="10%" r="-5000"/><a:tile/></a:blipFill></p:bgPr>)",
                                    strict);
        // The relationship id rId1 is resolved to a part name, with no external target. In the
        // crop, l="10%" becomes 0.1 and r="-5000" becomes -0.05, since plain numbers are in
        // thousandths of a percent; negative edges are allowed, and edges not written stay nullopt
        // rather than 0. The a:tile element turns tiling on.
        const PictureFill expected{CanonicalText(slidePart),
                                   PartReference{"rId1", CanonicalText("ppt/media/image1.png"), std::nullopt},
                                   ImageCrop{std::nullopt, 0.1, std::nullopt, -0.05},
                                   true,
                                   false,
                                   properties->child("blipFill")->xml()};
        EXPECT_EQ(readFill(reader, properties, slidePart), Fill::picture(expected));
        EXPECT_EQ(warningTexts(reader), noWarnings());
    }
}

TEST(FillReading, APictureFillWithoutAReferenceIsKeptAndReported) {
    // One snippet has no blip at all, the other a blip without r:embed or r:link. Both count as a
    // reference left out, which is reported but does not fail the read.
    for (const char* snippet : {"<p:spPr><a:blipFill><a:stretch/></a:blipFill></p:spPr>",
                                "<p:spPr><a:blipFill><a:blip/></a:blipFill></p:spPr>"}) {
        SCOPED_TRACE(snippet);
        const PPTXReader reader = deckReader();
        const std::optional<Fill> fill = readFill(reader, xml(snippet), slidePart);
        // The fill is held in a named variable because pictureOf returns a reference into it that
        // the checks below still use.
        const PictureFill& picture = pictureOf(fill);
        EXPECT_EQ(picture.image, std::nullopt);
        EXPECT_FALSE(picture.isTiled);
        EXPECT_EQ(picture.crop, std::nullopt);
        EXPECT_EQ(warningTexts(reader),
                  std::vector<std::string>{"blipFill: 画像塗りの直接参照が省略されています。継承で補いません"});
    }
}

TEST(FillReading, APictureFillMustNameAnImageRelationship) {
    const PPTXReader reader = deckReader();
    // An r:embed that is written but empty is an error, unlike one that is absent, which only
    // warns. The message ends with the id as written, so for the empty one nothing follows the
    // colon.
    for (const char* reference : {"rId2", "rId9", ""}) {
        SCOPED_TRACE(reference);
        const Node properties =
            xml(std::string(R"(<p:spPr><a:blipFill><a:blip r:embed=")") + reference + R"("/></a:blipFill></p:spPr>)");
        EXPECT_EQ(slideErrorOf([&] { readFill(reader, properties, slidePart); }),
                  SlideError::invalidRelationship(slidePart, std::string("型または参照先が不正: ") + reference));
    }
}

TEST(FillReading, AnExternalPictureIsNamedButNotFetched) {
    ZIPWriter::Parts parts = minimalDeck();
    // Replaces the slide's relationships part, so rId3 is the one entry the slide has. The
    // External mode puts the target in the last field of the reference and leaves the part name
    // unset.
    parts["ppt/slides/_rels/slide1.xml.rels"] = bytesOf(relationshipsXML(
        relationshipEntry("rId3", std::string(NS::r) + "/image", "https://example.com/a.png", "External")));
    const PPTXReader reader = readerOver(parts);
    const Node properties = xml(R"(<p:spPr><a:blipFill><a:blip r:link="rId3"/></a:blipFill></p:spPr>)");
    EXPECT_EQ(pictureOf(readFill(reader, properties, slidePart)).image,
              (PartReference{"rId3", std::nullopt, CanonicalText("https://example.com/a.png")}));
    EXPECT_EQ(warningTexts(reader),
              std::vector<std::string>{"unsupportedContent blipFill: 外部画像塗りは取得しません"});
}

TEST(FillReading, APictureFillCropEdgeThatIsNoNumberFailsTheRead) {
    const PPTXReader reader = deckReader();
    // The picture reference is valid, so the error can come only from the crop edge. A crop edge
    // that is present but not a number fails the read instead of being treated as missing.
    const Node properties =
        xml(R"(<p:spPr><a:blipFill><a:blip r:embed="rId1"/><a:srcRect t="top"/></a:blipFill></p:spPr>)");
    EXPECT_EQ(slideErrorOf([&] { readFill(reader, properties, slidePart); }),
              SlideError::corruptedPackage("不正な画像crop: ppt/slides/slide1.xml"));
}

}  // namespace
}  // namespace SlidePPTX
