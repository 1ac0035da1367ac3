// Office line metrics from the OS/2 table, paragraph styles from layout
// paragraphs, and the largest font size of a line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <Orvessa/PresentationRendering/FontCatalog.hpp>
#include <Orvessa/PresentationRendering/OfficeFontMetrics.hpp>
#include <Orvessa/PresentationRendering/ParagraphStyle.hpp>
#include <Orvessa/PresentationRendering/TextFrame.hpp>

#include "TestFonts.hpp"

namespace Orvessa::PresentationRendering {
namespace {

using PresentationModel::LayoutParagraph;
using PresentationModel::LayoutSpacing;

// Turns OS/2 table values into line metrics, fits them to a single-spaced line, and turns
// paragraph settings into a style. The metrics tests build table bytes with OS2 or open installed
// fonts, pass them to officeMetrics, and compare through expectMetrics, which accepts either known
// numbers or an exact message. The three message builders keep apart a table that cannot be read,
// one whose values cannot be used, and a variable font. The paragraph tests need no fonts and
// check paragraphStyle directly.
std::string unreadable(const std::string& name = "P") {
    return "フォント " + name + " のOS/2行高指標を取得できないため、Core Textの行送りで近似します。";
}
// For a table that is long enough to read but whose values, units per em or size cannot give a
// line height.
std::string invalid(const std::string& name = "P") {
    return "フォント " + name + " のOS/2行高指標が不正なため、Core Textの行送りで近似します。";
}
std::string variableFont(const std::string& name = "P") {
    return "可変フォント " + name + " の行高指標は未対応のため、Core Textの行送りで近似します。";
}

// Writes a table holding only the fields that matter here, at their fixed offsets, with zeros
// elsewhere. The member order is part of its use: cases such as {4, typoFlag, 800, -200, 100,
// 1000, 300, 96} fill it by position, from version to length.
struct OS2 {
    std::uint16_t version = 0;
    // The low byte of the big-endian flags field at offset 62, which is why it is written at 63.
    // The high byte stays zero.
    std::uint8_t fsSelectionLow = 0;
    std::int16_t typoAscender = 0;
    std::int16_t typoDescender = 0;
    std::int16_t typoLineGap = 0;
    std::uint16_t winAscent = 0;
    std::uint16_t winDescent = 0;
    // 78 bytes end just after winDescent, the last field read, which fills bytes 76 and 77.
    std::size_t length = 78;

    std::vector<std::uint8_t> bytes() const {
        // The buffer starts with at least 78 bytes, so the writes below stay inside it even when a
        // case asks for a shorter table.
        std::vector<std::uint8_t> data(std::max<std::size_t>(length, 78));
        // Font tables are big-endian, so the high byte goes first: 1854 is stored as 07 3E.
        auto put = [&](std::size_t offset, std::uint16_t value) {
            data[offset] = static_cast<std::uint8_t>(value >> 8);
            data[offset + 1] = static_cast<std::uint8_t>(value);
        };
        put(0, version);
        data[63] = fsSelectionLow;
        // The cast keeps the bits of a negative value: -200 is stored as FF38.
        put(68, static_cast<std::uint16_t>(typoAscender));
        put(70, static_cast<std::uint16_t>(typoDescender));
        put(72, static_cast<std::uint16_t>(typoLineGap));
        put(74, winAscent);
        put(76, winDescent);
        // Cuts the table down to the length asked for, even to nothing, so a short table loses its
        // last fields as a damaged font would.
        data.resize(length);
        return data;
    }
};

OfficeFontMetrics known(double ascent, double descent, double leading) {
    return {OfficeLineMetrics{ascent, descent, leading}};
}
OfficeFontMetrics unavailable(const std::string& message) {
    return {OfficeFontMetrics::Unavailable{message}};
}

// Known metrics are compared with a small tolerance because they come from scaled floating-point
// values. An unavailable result must match exactly, message included.
void expectMetrics(const OfficeFontMetrics& actual, const OfficeFontMetrics& expected) {
    if (const auto* metrics = expected.known()) {
        // Stops before the null result is used below. It leaves only this helper, so the caller's
        // loop still goes on to its next case.
        ASSERT_NE(actual.known(), nullptr) << actual.unavailable()->message;
        EXPECT_NEAR(actual.known()->ascent, metrics->ascent, 1e-9);
        EXPECT_NEAR(actual.known()->descent, metrics->descent, 1e-9);
        EXPECT_NEAR(actual.known()->leading, metrics->leading, 1e-9);
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST(OfficeFontMetrics, ReadsTheMetricsTheTableVersionAndFlagChoose) {
    // Bit 7 of the flags asks for the typographic metrics; it counts only from table version 4.
    const std::uint8_t typoFlag = 0x80;
    struct Case {
        const char* name;
        OS2 table;
        bool variable;
        unsigned unitsPerEm;
        double size;
        OfficeFontMetrics expected;
    };
    // Each value is scaled by size / unitsPerEm: 1854 units at 20 points and 1000 units per em
    // give 37.08, and a typographic ascender of 800 at 2000 units per em gives 8. Windows metrics
    // have no gap, so their leading is 0. The 77-byte table lacks just the last byte of
    // winDescent, which is enough to make it unreadable.
    const std::vector<Case> cases{
        {"Windows metrics at 20 points",
         {.winAscent = 1854, .winDescent = 434},
         false,
         1000,
         20,
         known(37.08, 8.68, 0)},
        {"exactly 78 bytes is read", {.winAscent = 1000, .winDescent = 0}, false, 1000, 10, known(10, 0, 0)},
        {"77 bytes is not",
         {.winAscent = 1000, .winDescent = 200, .length = 77},
         false,
         1000,
         10,
         unavailable(unreadable())},
        {"no table", {.length = 0}, false, 1000, 10, unavailable(unreadable())},
        {"version 4 with the flag uses typographic metrics",
         {4, typoFlag, 800, -200, 100, 1000, 300, 96},
         false,
         2000,
         20,
         known(8, 2, 1)},
        {"version 3 with the flag still uses Windows metrics",
         {3, typoFlag, 800, -200, 100, 1000, 300, 96},
         false,
         1000,
         10,
         known(10, 3, 0)},
        {"version 4 without the flag uses Windows metrics",
         {4, 0x40, 800, -200, 100, 1000, 300, 96},
         false,
         1000,
         10,
         known(10, 3, 0)},
        {"a typographic descender of -200 is a descent of 200",
         {4, typoFlag, 800, -200, 0, 1, 1, 96},
         false,
         1000,
         1000,
         known(800, 200, 0)},
        {"a positive typographic descender is invalid",
         {4, typoFlag, 800, 200, 0, 1000, 300, 96},
         false,
         1000,
         10,
         unavailable(invalid())},
        {"a negative gap is invalid",
         {4, typoFlag, 800, -200, -1, 1000, 300, 96},
         false,
         1000,
         10,
         unavailable(invalid())},
        {"a zero ascent is invalid", {.winAscent = 0, .winDescent = 300}, false, 1000, 10, unavailable(invalid())},
        {"no units per em", {.winAscent = 1000, .winDescent = 300}, false, 0, 10, unavailable(invalid())},
        {"a size that is no number",
         {.winAscent = 1000, .winDescent = 300},
         false,
         1000,
         std::numeric_limits<double>::quiet_NaN(),
         unavailable(invalid())},
        {"a zero size", {.winAscent = 1000, .winDescent = 300}, false, 1000, 0, unavailable(invalid())},
        {"a variable font even with a valid table",
         {.winAscent = 1000, .winDescent = 300},
         true,
         1000,
         10,
         unavailable(variableFont())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> os2 = c.table.bytes();
        expectMetrics(officeMetrics("P", c.variable, os2, c.unitsPerEm, c.size), c.expected);
    }
}

TEST(OfficeFontMetrics, ReadsTheTablesOfInstalledFonts) {
    TestFonts::run("", {}, 0);  // the tests' font configuration
    struct Case {
        const char* family;
        double size;
        OfficeFontMetrics expected;
    };
    // The messages name the font's PostScript name, not the family it was looked up by.
    const std::vector<Case> cases{
        {"Tavolin OS2 Short", 10, unavailable(unreadable("TavolinOS2Short-Regular"))},
        {"Tavolin OS2 Windows", 20, known(37.08, 8.68, 0)},
        {"Tavolin OS2 Version3 Typo", 10, known(9, 3, 0)},
        {"Tavolin OS2 Version4 Typo", 10, known(7.5, 2.5, 1)},
        {"Tavolin OS2 Positive Descender", 10, unavailable(invalid("TavolinOS2PositiveDescender-Regular"))},
        {"Tavolin OS2 Variable", 10, unavailable(variableFont("TavolinOS2Variable-Regular"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        std::optional<Font> font = FontCatalog::fontNamed(c.family, c.size);
        ASSERT_TRUE(font.has_value());
        expectMetrics(officeMetrics(*font), c.expected);
    }
}

TEST(OfficeFontMetrics, StandInsMeasureAsTheFamilyTheyStandInFor) {
    // Malgun Gothic's own metrics are 2229 up and 495 down in 2048 units: at
    // 20.48 pt, 22.29 and 4.95. Its Debian stand-in is taller.
    const OfficeFontMetrics malgun = known(22.29, 4.95, 0);
    for (const std::string name : {"Malgun Gothic", "맑은 고딕"}) {
        SCOPED_TRACE(name);
        std::optional<Font> font = FontCatalog::fontNamed(name, 20.48);
        ASSERT_TRUE(font.has_value());
        // The font remembers the name as it was asked for, in either spelling.
        EXPECT_EQ(font->standsInFor(), name);
        expectMetrics(officeMetrics(*font), malgun);
        // The link to the replaced family must survive a change of size and of traits. At half the
        // size the metrics halve, to 11.145 and 2.475.
        expectMetrics(officeMetrics(font->withSize(10.24)), known(11.145, 2.475, 0));
        std::optional<Font> bold = FontCatalog::withTraits(*font, {.bold = true});
        ASSERT_TRUE(bold.has_value());
        expectMetrics(officeMetrics(*bold), malgun);
    }
    // The same face asked for by its own name stands in for nothing and keeps its own metrics.
    std::optional<Font> own = FontCatalog::fontNamed("Noto Sans CJK KR", 20.48);
    std::optional<Font> unlisted = FontCatalog::fontNamed("Gulim", 20.48);
    ASSERT_TRUE(own.has_value() && unlisted.has_value());
    EXPECT_TRUE(own->standsInFor().empty());
    // Gulim gets this face too, but measures as the face itself, not as Malgun Gothic: sharing a
    // face does not mean sharing replacement metrics.
    EXPECT_EQ(unlisted->postScriptName(), own->postScriptName());
    EXPECT_NE(officeMetrics(*own), malgun);
    EXPECT_EQ(officeMetrics(*unlisted), officeMetrics(*own));
}

TEST(OfficeFontMetrics, SetsASingleSpacedLineAtOnePointTwoTimesTheSize) {
    struct Case {
        const char* name;
        OfficeLineMetrics face;
        OfficeLineMetrics line;
    };
    // At 20 points the line is 24 high.
    const std::vector<Case> cases{
        {"a short face shares the room left equally", {18.1, 4.24, 0.66}, {18.93, 5.07, 0}},
        {"a tall face gives up the excess equally", {21.77, 4.83, 0}, {20.47, 3.53, 0}},
        {"a face that tall above its baseline keeps no depth", {30, 1, 0}, {24, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The face's own leading is left out of the sum. For the short face 18.1 + 4.24 = 22.34
        // leaves 1.66, so each side gains 0.83. The tall face is 2.6 over and loses 1.3 on each
        // side. The last is 7 over, and taking 3.5 from a descent of 1 would go below zero, so the
        // descent stops at 0 and the ascent takes all 24.
        expectMetrics({singleSpacedLine(c.face, 20)}, {c.line});
    }
}

LayoutParagraph paragraphWith(std::string alignment, double leftMargin, double indent) {
    LayoutParagraph paragraph;
    paragraph.alignment = std::move(alignment);
    paragraph.leftMargin = leftMargin;
    paragraph.indent = indent;
    return paragraph;
}

TEST(ParagraphStyle, AlignsOnlyCentredRightAndJustified) {
    // Distributed text and an empty value both fall back to left.
    const std::vector<std::pair<std::string, TextAlignment>> cases{
        {"ctr", TextAlignment::centered}, {"r", TextAlignment::right},   {"just", TextAlignment::justified},
        {"l", TextAlignment::left},       {"dist", TextAlignment::left}, {"", TextAlignment::left},
    };
    for (const auto& [value, alignment] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(paragraphStyle(paragraphWith(value, 0, 0), true, 0, 0, {}).alignment, alignment);
    }
}

TEST(ParagraphStyle, KeepsIndentsAtZeroOrMore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double margin, indent, firstLine, head;
    };
    // The head indent is the margin, and the first line is margin plus indent, each raised to zero
    // only at the end. A margin of -10 with an indent of 5 therefore gives a first line of 0, not
    // 5, and -10 with 25 gives 15. A margin that is no number makes both zero.
    for (const Case& c :
         std::vector<Case>{{10, 5, 15, 10}, {-10, 25, 15, 0}, {-10, 5, 0, 0}, {20, -30, 0, 20}, {nan, 5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.margin << " " << c.indent);
        ParagraphStyle style = paragraphStyle(paragraphWith("l", c.margin, c.indent), true, 0, 0, {});
        EXPECT_EQ(style.firstLineHeadIndent, c.firstLine);
        EXPECT_EQ(style.headIndent, c.head);
    }
}

TEST(ParagraphStyle, TurnsSpacingValuesIntoSettings) {
    LayoutParagraph paragraph;
    paragraph.spaceBefore = 7;
    paragraph.spaceAfter = 9;
    paragraph.lineSpacing = 1.2;
    // With no typed spacing values the plain numbers are used as they are, and the sizes 24 and 30
    // have no effect. The false argument turns wrapping off.
    ParagraphStyle plain = paragraphStyle(paragraph, false, 24, 30, {});
    EXPECT_EQ(plain.lineBreakMode, LineBreakMode::clipping);
    EXPECT_EQ(plain.paragraphSpacingBefore, 7);
    EXPECT_EQ(plain.paragraphSpacing, 9);
    EXPECT_EQ(plain.lineHeightMultiple, 1.2);
    EXPECT_FALSE(plain.minimumLineHeight || plain.maximumLineHeight || plain.lineSpacingAdjustment);

    // Typed values take the place of the plain numbers, which stay set. A percentage before the
    // paragraph is taken of the first size and one after it of the second: half of 24 is 12 and
    // half of 30 is 15. For line spacing the percentage becomes the height multiple.
    paragraph.spaceBeforeValue = LayoutSpacing::percentage(0.5);
    paragraph.spaceAfterValue = LayoutSpacing::percentage(0.5);
    paragraph.lineSpacingValue = LayoutSpacing::percentage(1.5);
    ParagraphStyle percentages = paragraphStyle(paragraph, true, 24, 30, -2.5);
    EXPECT_EQ(percentages.lineBreakMode, LineBreakMode::wordWrapping);
    EXPECT_EQ(percentages.paragraphSpacingBefore, 12);
    EXPECT_EQ(percentages.paragraphSpacing, 15);
    EXPECT_EQ(percentages.lineHeightMultiple, 1.5);
    // The adjustment is passed through unchanged, negative values included.
    EXPECT_EQ(percentages.lineSpacingAdjustment, -2.5);

    paragraph.spaceBeforeValue = LayoutSpacing::points(4);
    paragraph.spaceAfterValue = LayoutSpacing::points(6);
    paragraph.lineSpacingValue = LayoutSpacing::points(18);
    ParagraphStyle points = paragraphStyle(paragraph, true, 24, 30, {});
    EXPECT_EQ(points.paragraphSpacingBefore, 4);
    EXPECT_EQ(points.paragraphSpacing, 6);
    // Spacing in points fixes the line height by setting the minimum and maximum to the same
    // value. No multiple may remain, though the paragraph still has its plain 1.2.
    EXPECT_EQ(points.minimumLineHeight, 18);
    EXPECT_EQ(points.maximumLineHeight, 18);
    EXPECT_FALSE(points.lineHeightMultiple);
}

TEST(LargestFontSize, IsZeroWithoutALineOrRuns) {
    // A missing line and a line without runs both give zero, so a caller need not check for either
    // first.
    EXPECT_EQ(largestFontSize(nullptr), 0);
    TextLine empty;
    EXPECT_EQ(largestFontSize(&empty), 0);
}

}  // namespace
}  // namespace Orvessa::PresentationRendering
