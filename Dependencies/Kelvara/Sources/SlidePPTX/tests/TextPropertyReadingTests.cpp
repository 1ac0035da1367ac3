/*
 * Checks the readers for single text properties: readTextStyle, readParagraphStyle, readSpacing
 * and readListStyle. Each gets a small fragment and returns typed values in points, factors or
 * enums, with an absent value where the markup has none or none that can be used. Markup that the
 * model can't hold ends up as warnings on the reader, so the tests compare the exact warning lines
 * next to the values. readListStyle combines the paragraph and text styles of each level, so its
 * test also shows the order in which their warnings arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SlideCore/MarkupNode.hpp>
#include <SlidePPTX/PPTXReader.hpp>

#include "TextPropertyReading.hpp"
#include "TextReaderFixture.hpp"

namespace SlidePPTX {
namespace {

using namespace SlideCore;
using namespace SlidePPTX::Testing;

using Lines = std::vector<std::string>;

TEST(TextPropertyReading, RunPropertiesInBothConformanceClasses) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "transitional");
        const PPTXReader reader = linkedDeckReader(strict);
        // The strict flag is passed to the fragment as well as to the deck, so both belong to the
        // same conformance class.
        const Node properties = MarkupNode::fragment(
            R"(<a:rPr lang="ja-JP" sz="1800" b="1" i="off" u="sng" kern="1200" spc="-50" dirty="0" smtClean="0">)"
            R"(<a:latin typeface="Yu Gothic"/><a:ea typeface="游ゴシック"/><a:cs typeface="Noto Sans Arabic"/>)"
            R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:highlight><a:srgbClr val="FFFF00"/></a:highlight>)"
            R"(<a:hlinkClick r:id="rId2"/></a:rPr>)",
            strict);

        const TextStyle style = readTextStyle(reader, properties, slidePart);

        EXPECT_EQ(style.font.family, CanonicalText("Yu Gothic"));
        EXPECT_EQ(style.font.eastAsianFamily, CanonicalText("游ゴシック"));
        EXPECT_EQ(style.font.complexScriptFamily, CanonicalText("Noto Sans Arabic"));
        // 1800 hundredths of a point / 100 = 18.
        EXPECT_EQ(style.font.size, 18.0);
        EXPECT_TRUE(style.font.supplementalFamilies.empty());
        EXPECT_EQ(style.bold, true);
        // "off" is read as false and stays distinct from an absent attribute.
        EXPECT_EQ(style.italic, false);
        EXPECT_EQ(style.underline, true);
        EXPECT_EQ(style.language, CanonicalText("ja-JP"));
        // The color comes from the solidFill child, which is therefore missing from the warnings.
        EXPECT_EQ(style.color, Color::rgb("FF0000"));
        // Attributes are reported before child elements. dirty and smtClean are dropped quietly,
        // and so is hlinkClick, because links are handled where the runs of a text body are read.
        EXPECT_EQ(warningLines(reader), (Lines{
                                            "uninterpretedFormatting kern 未対応の文字属性を原本で保持します",
                                            "uninterpretedFormatting spc 未対応の文字属性を原本で保持します",
                                            "uninterpretedFormatting highlight 未対応の要素を原本に保持します",
                                        }));
        // Each warning names the part that was passed in, so it can be traced back to its slide.
        EXPECT_EQ(reader.warnings->result().front().part, CanonicalText(slidePart));
    }
}

// Callers may pass the result of a failed lookup straight on: a null node is valid input for these
// four readers. The two style readers answer with an empty style and the other two with no value.
TEST(TextPropertyReading, AbsentPropertiesGiveTheEmptyStylesQuietly) {
    const PPTXReader reader = linkedDeckReader();
    EXPECT_EQ(readTextStyle(reader, nullptr, slidePart), TextStyle());
    EXPECT_EQ(readParagraphStyle(reader, nullptr, slidePart), ParagraphStyle());
    EXPECT_EQ(readSpacing(reader, nullptr, slidePart), std::nullopt);
    EXPECT_EQ(readListStyle(reader, nullptr, slidePart), std::nullopt);
    EXPECT_TRUE(reader.warnings->result().empty());
}

TEST(TextPropertyReading, TruthAndUnderlineValues) {
    struct Case {
        std::string attributes;
        std::optional<bool> bold, underline;
        Lines warnings;
    };
    // For bold, "0", "false" and "off" mean false, and another word such as "yes" means true.
    // Merge flags of table cells are stricter and do not accept "yes". An underline other than
    // "none" is read as true, and a kind other than "sng" also gives a warning, since a bool can't
    // hold it.
    const std::vector<Case> cases = {
        {R"(b="1")", true, std::nullopt, {}},
        {R"(b="true")", true, std::nullopt, {}},
        {R"(b="yes")", true, std::nullopt, {}},
        {R"(b="")", true, std::nullopt, {}},
        {R"(b="0")", false, std::nullopt, {}},
        {R"(b="false")", false, std::nullopt, {}},
        {R"(b="off")", false, std::nullopt, {}},
        {R"(u="none")", std::nullopt, false, {}},
        {R"(u="sng")", std::nullopt, true, {}},
        {R"(u="dbl")", std::nullopt, true, {"uninterpretedFormatting rPr 下線の種類を原本で保持します"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const PPTXReader reader = linkedDeckReader();
        const TextStyle style = readTextStyle(reader, MarkupNode::fragment("<a:rPr " + c.attributes + "/>"), slidePart);
        // Both values are checked in each case, so an attribute that sets one must leave the other
        // absent.
        EXPECT_EQ(style.bold, c.bold);
        EXPECT_EQ(style.underline, c.underline);
        EXPECT_EQ(warningLines(reader), c.warnings);
    }
}

TEST(TextPropertyReading, SizesAreFiniteOrAbsent) {
    // The warning names the element and not the sz attribute.
    const std::string dropped = "uninterpretedFormatting defRPr 未対応の要素を原本に保持します";
    struct Case {
        std::string size;
        std::optional<double> points;
        Lines warnings;
    };
    // Two kinds of bad size are told apart. Text that is read as a number but is not finite, such
    // as "nan" or the overflowing "1e999", is dropped with a warning. Text that is no number, such
    // as "large" or a value with a leading space, is dropped quietly. A usable size may have a
    // fraction: 1050 / 100 = 10.5.
    const std::vector<Case> cases = {
        {"1800", 18.0, {}},
        {"1050", 10.5, {}},
        {"inf", std::nullopt, {dropped}},
        {"-INF", std::nullopt, {dropped}},
        {"nan", std::nullopt, {dropped}},
        {"1e999", std::nullopt, {dropped}},
        {"large", std::nullopt, {}},
        {" 1800", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const PPTXReader reader = linkedDeckReader();
        const TextStyle style =
            readTextStyle(reader, MarkupNode::fragment(R"(<a:defRPr sz=")" + c.size + R"("/>)"), slidePart);
        EXPECT_EQ(style.font.size, c.points);
        EXPECT_EQ(warningLines(reader), c.warnings);
    }
}

TEST(TextPropertyReading, ParagraphAlignmentLevelAndMargins) {
    const PPTXReader reader = linkedDeckReader();
    const ParagraphStyle style = readParagraphStyle(
        reader, MarkupNode::fragment(R"(<a:pPr algn="just" lvl="2" marL="457200" indent="-228600"/>)"), slidePart);
    EXPECT_EQ(style.alignment, TextAlignment::justified);
    EXPECT_EQ(style.level, 2);
    // 457200 / 12700 = 36 points.
    EXPECT_EQ(style.leftMargin, 36.0);
    // Negative indents are kept: -228600 / 12700 = -18, a hanging first line.
    EXPECT_EQ(style.indent, -18.0);

    // Unknown names leave the alignment absent, and the match is case-sensitive, so "CTR" is not
    // center. The loop variable is a std::string because two string literals can't be joined with
    // +.
    for (const std::string alignment : {"dist", "thaiDist", "CTR"}) {
        const ParagraphStyle other =
            readParagraphStyle(reader, MarkupNode::fragment(R"(<a:pPr algn=")" + alignment + R"("/>)"), slidePart);
        EXPECT_EQ(other.alignment, std::nullopt) << alignment;
    }
    // Numbers that are not finite, or integers out of range, are not read.
    const ParagraphStyle unusable = readParagraphStyle(
        reader, MarkupNode::fragment(R"(<a:pPr lvl="99999999999999999999" marL="inf" indent="1e400"/>)"), slidePart);
    // Comparing with a new style shows that no field was set, not even to zero.
    EXPECT_EQ(unusable, ParagraphStyle());
    // This covers the unknown alignments above too. Unlike a size that is not finite, these values
    // are dropped without a warning.
    EXPECT_TRUE(reader.warnings->result().empty());
}

TEST(TextPropertyReading, SpacingValues) {
    const std::string unresolved = "間隔の値または単位が未解決です TXT-009";
    struct Case {
        std::string xml;
        std::optional<TextSpacing> value;
        Lines warnings;
    };
    // Plain percentages are in thousandths of a percent: 150000 / 100000 = 1.5. With a percent
    // sign the number is divided by 100, so "120%" is 1.2. Points are in hundredths: 1200 / 100 =
    // 12. When the points can't be read, the percentage next to them is used, and no warning is
    // given. The warning appears when neither child yields a finite value, and it names the
    // spacing element and not the child.
    const std::vector<Case> cases = {
        {R"(<a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)", TextSpacing::percentage(1.5), {}},
        {R"(<a:lnSpc><a:spcPct val="120%"/></a:lnSpc>)", TextSpacing::percentage(1.2), {}},
        {R"(<a:lnSpc><a:spcPts val="1200"/></a:lnSpc>)", TextSpacing::points(12), {}},
        {R"(<a:spcBef><a:spcPts val="x"/><a:spcPct val="50000"/></a:spcBef>)", TextSpacing::percentage(0.5), {}},
        {"<a:lnSpc/>", std::nullopt, {"uninterpretedFormatting lnSpc " + unresolved}},
        {R"(<a:spcAft><a:spcPct/></a:spcAft>)", std::nullopt, {"uninterpretedFormatting spcAft " + unresolved}},
        {R"(<a:spcBef><a:spcPts val="1e999"/></a:spcBef>)",
         std::nullopt,
         {"uninterpretedFormatting spcBef " + unresolved}},
        {R"(<a:lnSpc><a:spcPct val="inf%"/></a:lnSpc>)", std::nullopt, {"uninterpretedFormatting lnSpc " + unresolved}},
        {R"(<a:lnSpc><a:spcPct val="%"/></a:lnSpc>)", std::nullopt, {"uninterpretedFormatting lnSpc " + unresolved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const PPTXReader reader = linkedDeckReader();
        EXPECT_EQ(readSpacing(reader, MarkupNode::fragment(c.xml), slidePart), c.value);
        EXPECT_EQ(warningLines(reader), c.warnings);
    }
}

// Spacing is held twice: as a typed value with its unit, and as a plain number that has a fixed
// meaning. The plain number may be set only when the unit fits that meaning.
TEST(TextPropertyReading, PlainSpacingsFollowTheirTypedUnits) {
    const PPTXReader reader = linkedDeckReader();
    const ParagraphStyle percentages = readParagraphStyle(
        reader,
        MarkupNode::fragment(
            R"(<a:pPr><a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)"
            R"(<a:spcBef><a:spcPct val="50000"/></a:spcBef><a:spcAft><a:spcPct val="10%"/></a:spcAft></a:pPr>)"),
        slidePart);
    // Plain line spacing is a factor, so a percentage fills it: 150000 / 100000 = 1.5.
    EXPECT_EQ(percentages.lineSpacing, 1.5);
    EXPECT_EQ(percentages.spaceBeforeValue, TextSpacing::percentage(0.5));
    // Plain space before and after are in points. A percentage has no such number, so it is found
    // in the typed value alone.
    EXPECT_EQ(percentages.spaceBefore, std::nullopt);
    EXPECT_EQ(percentages.spaceAfter, std::nullopt);

    const ParagraphStyle points = readParagraphStyle(
        reader,
        MarkupNode::fragment(
            R"(<a:pPr><a:lnSpc><a:spcPts val="1200"/></a:lnSpc>)"
            R"(<a:spcBef><a:spcPts val="600"/></a:spcBef><a:spcAft><a:spcPts val="300"/></a:spcAft></a:pPr>)"),
        slidePart);
    EXPECT_EQ(points.lineSpacingValue, TextSpacing::points(12));
    // The reverse of the case above: line spacing in points must not be mistaken for a factor of
    // 12.
    EXPECT_EQ(points.lineSpacing, std::nullopt);
    // 600 / 100 = 6 points, and likewise 300 / 100 = 3 below.
    EXPECT_EQ(points.spaceBefore, 6.0);
    EXPECT_EQ(points.spaceAfter, 3.0);
}

TEST(TextPropertyReading, BulletsFirstMatchWins) {
    struct Case {
        std::string children;
        std::optional<Bullet> bullet;
    };
    // The match goes by kind of bullet and not by place in the markup: buNone wins although buChar
    // stands before it. An element without its needed attribute is passed over, so an empty buChar
    // lets buAutoNum apply. Numbering needs a type, while a missing or unreadable startAt becomes
    // 1.
    const std::vector<Case> cases = {
        {R"(<a:buChar char="•"/><a:buNone/>)", Bullet::none()},
        {R"(<a:buChar char="※"/>)", Bullet::character("※")},
        {R"(<a:buChar/><a:buAutoNum type="arabicPeriod"/>)", Bullet::numbered("arabicPeriod", 1)},
        {R"(<a:buAutoNum type="circleNumDbPlain" startAt="3"/>)", Bullet::numbered("circleNumDbPlain", 3)},
        {R"(<a:buAutoNum type="arabicPeriod" startAt="three"/>)", Bullet::numbered("arabicPeriod", 1)},
        {R"(<a:buAutoNum startAt="3"/>)", std::nullopt},
        {R"(<a:buChar/>)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        const PPTXReader reader = linkedDeckReader();
        const ParagraphStyle style =
            readParagraphStyle(reader, MarkupNode::fragment("<a:pPr>" + c.children + "</a:pPr>"), slidePart);
        EXPECT_EQ(style.bullet, c.bullet);
        // A bullet element that can't be used is dropped without a warning.
        EXPECT_TRUE(reader.warnings->result().empty());
    }
}

TEST(TextPropertyReading, UnreadParagraphPropertiesAreReported) {
    const PPTXReader reader = linkedDeckReader();
    const ParagraphStyle style = readParagraphStyle(
        reader,
        MarkupNode::fragment(R"(<a:pPr marR="0" rtl="0" marL="0"><a:buFont typeface="Arial"/><a:buSzPct val="100000"/>)"
                             R"(<a:buChar char="•"/><a:tabLst/><a:defRPr sz="1200"/></a:pPr>)"),
        slidePart);
    EXPECT_EQ(style.bullet, Bullet::character("•"));
    // Children come first and attributes after them, each in markup order. An attribute is
    // reported even when its value is "0". marL and buChar are modelled and so are not listed, and
    // defRPr gives no warning here either, since it belongs to the default text style.
    EXPECT_EQ(warningLines(reader), (Lines{
                                        "uninterpretedFormatting buFont 未対応の要素を原本に保持します",
                                        "uninterpretedFormatting buSzPct 未対応の要素を原本に保持します",
                                        "uninterpretedFormatting tabLst 未対応の要素を原本に保持します",
                                        "uninterpretedFormatting marR 段落属性を原本に保持します",
                                        "uninterpretedFormatting rtl 段落属性を原本に保持します",
                                    }));
}

TEST(TextPropertyReading, ListStyleLevelsAndWarningOrder) {
    const PPTXReader reader = linkedDeckReader();
    const auto style = readListStyle(
        reader,
        MarkupNode::fragment(R"(<a:lstStyle><a:defPPr rtl="0"/><a:extLst/>)"
                             R"(<a:lvl2pPr marL="914400" fontAlgn="base"><a:defRPr sz="2400" kern="0"/></a:lvl2pPr>)"
                             R"(<a:lvl1pPr algn="ctr"/><a:lvl10pPr/></a:lstStyle>)"),
        slidePart);
    ASSERT_TRUE(style.has_value());
    // Two levels and not three: lvl10pPr is not a known level and is reported as an unknown child.
    ASSERT_EQ(style->levels.size(), 2u);
    // Level keys start at zero, so lvl1pPr is found under 0 and lvl2pPr under 1, whatever their
    // order in the markup.
    EXPECT_EQ(style->levels.at(0).paragraph.alignment, TextAlignment::center);
    // 914400 / 12700 = 72 points.
    EXPECT_EQ(style->levels.at(1).paragraph.leftMargin, 72.0);
    EXPECT_EQ(style->levels.at(1).text.font.size, 24.0);
    // defPPr makes a default style present even though its one attribute, rtl, can't be modelled.
    ASSERT_TRUE(style->defaultStyle.has_value());
    EXPECT_EQ(style->defaultStyle->text, TextStyle());
    // Levels in order, then unknown children, then the default level.
    EXPECT_EQ(warningLines(reader), (Lines{
                                        "uninterpretedFormatting fontAlgn 段落属性を原本に保持します",
                                        "uninterpretedFormatting kern 未対応の文字属性を原本で保持します",
                                        "uninterpretedFormatting extLst 未対応の要素を原本に保持します",
                                        "uninterpretedFormatting lvl10pPr 未対応の要素を原本に保持します",
                                        "uninterpretedFormatting rtl 段落属性を原本に保持します",
                                    }));

    // The reader can be used again here because its warnings have already been compared.
    const auto onlySecond =
        readListStyle(reader, MarkupNode::fragment("<a:lstStyle><a:lvl2pPr/></a:lstStyle>"), slidePart);
    ASSERT_TRUE(onlySecond.has_value());
    EXPECT_EQ(onlySecond->defaultStyle, std::nullopt);
    ASSERT_EQ(onlySecond->levels.size(), 1u);
    // Levels are stored sparsely: level two keeps its key of 1 and does not move up when level one
    // is missing.
    EXPECT_TRUE(onlySecond->levels.contains(1));
    // An empty element gives an empty style, while a null node gives no value. readTextBody
    // removes this difference by treating both as no list style.
    EXPECT_EQ(readListStyle(reader, MarkupNode::fragment("<a:lstStyle/>"), slidePart), TextListStyle());
}

}  // namespace
}  // namespace SlidePPTX
